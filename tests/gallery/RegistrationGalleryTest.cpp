#include <QLineEdit>
#include <QTest>

#include "platform/Keyboard.h"
#include "platform/NavigationController.h"
#include "platform/Window.h"
#include "registration/InputView.h"
#include "registration/RegistViewController.h"
#include "shell/RootViewController.h"
#include "support/AppTest.h"
#include "support/Gallery.h"

namespace {
const QSize kSizes[] = {{320, 480}, {320, 568}, {375, 667}, {414, 736}};

QString sizeName(const QSize& size) {
    return QString("%1x%2").arg(size.width()).arg(size.height());
}
}  // namespace

class RegistrationGalleryTest : public AppTest {
protected:
    RegistViewController* show(Window* window, qint64 step, const QString& telephone) {
        auto* navigation = new NavigationController(new RootViewController());
        window->setRootViewController(navigation);
        auto* screen = new RegistViewController();
        screen->setCurrentStepIndex(step);
        screen->setTelephone(telephone);
        navigation->pushViewController(screen, false);
        ui::processEvents();
        return screen;
    }
};

TEST_F(RegistrationGalleryTest, AccountCreationSteps) {
    backend->replyEnvelope("Frame/SendMessage", 0);
    for (const QSize& size : kSizes) {
        Window* window = makeWindow(size);
        show(window, 0, QString());
        EXPECT_FALSE(saveToGallery(window, "registration_step0_" + sizeName(size)).isEmpty());

        RegistViewController* typed = show(window, 0, QString());
        QTest::keyClicks(typed->inputView()->textField(), "12345678901");
        Keyboard::postWillShow();
        ui::processEvents();
        EXPECT_FALSE(
            saveToGallery(window, "registration_step0_typing_" + sizeName(size)).isEmpty());

        typed->inputView()->changeResultLable(false, "该手机号已经注册,点击登录", true);
        Keyboard::postWillHide();
        ui::processEvents();
        EXPECT_FALSE(
            saveToGallery(window, "registration_step0_registered_" + sizeName(size)).isEmpty());

        show(window, 1, "13800138000");
        ASSERT_TRUE(ui::waitForRequestsToFinish());
        EXPECT_FALSE(saveToGallery(window, "registration_step1_" + sizeName(size)).isEmpty());
    }
}
