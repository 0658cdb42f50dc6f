#include <QImage>
#include <QPainter>

#include "mytasks/PickPhotoViewController.h"
#include "platform/Window.h"
#include "support/AppTest.h"
#include "support/Gallery.h"

class MyTasksGalleryTest : public AppTest {};

TEST_F(MyTasksGalleryTest, ProofPhotoWithItsWatermark) {
    QImage shop(1200, 1600, QImage::Format_RGB32);
    shop.fill(QColor("#6b8caf"));
    QPainter painter(&shop);
    painter.fillRect(150, 300, 900, 700, QColor("#f3e2c7"));
    painter.fillRect(450, 650, 300, 350, QColor("#8a5a3c"));
    painter.end();

    Window* window = makeWindow();
    auto* form = new ViewController();
    window->setRootViewController(form);
    auto* screen = new PickPhotoViewController();
    screen->setImage(
        PickPhotoViewController::addText(shop, "2024-12-31 23:59\n深圳市南山区科技园科苑路15号"));
    form->presentViewController(screen, false);
    ui::processEvents();
    EXPECT_FALSE(saveToGallery(window, "mytasks_proof_photo").isEmpty());
}
