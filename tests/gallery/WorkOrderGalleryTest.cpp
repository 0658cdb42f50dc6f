
#include "mytasks/Multiselect.h"
#include "platform/ViewController.h"
#include "platform/Window.h"
#include "support/AppTest.h"
#include "support/Gallery.h"

class WorkOrderGalleryTest : public AppTest {
protected:
    void SetUp() override {
        AppTest::SetUp();
        window = makeWindow();
        screen = new ViewController();
        window->setRootViewController(screen);
        screen->view()->setStyleSheet("background-color: #f0f0f0;");
    }
    Window* window = nullptr;
    ViewController* screen = nullptr;
};

TEST_F(WorkOrderGalleryTest, OptionList) {
    for (bool multiple : {false, true}) {
        auto* panel = new Multiselect(
            QRect(0, 0, window->width() - 80, 200), {"超市", "便利店", "药店", "母婴店", "其他"},
            multiple, multiple ? QList<qint64>{2, 0} : QList<qint64>{1}, screen->view());
        panel->appearance().setRadius(5);
        panel->show();
        EXPECT_FALSE(saveToGallery(window, multiple ? "workorder_option_list_multiple"
                                                    : "workorder_option_list_single")
                         .isEmpty());
        panel->hidden();
    }
}
