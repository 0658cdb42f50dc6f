#pragma once
#include <QBuffer>
#include <QDir>
#include <QImage>
#include <QLabel>
#include <QPixmap>
#include <QPushButton>
#include <memory>

#include "kits/PhotoAlbum.h"
#include "platform/Animations.h"
#include "platform/Home.h"
#include "platform/Window.h"
#include "support/AppTest.h"
#include "support/ClockedAnimations.h"
#include "support/TestImages.h"

// A window with picture views on it, as the screens that open the browsers have, and a
// back end that serves pictures.
class PhotoBrowserFixture : public AppTest {
protected:
    void SetUp() override {
        AppTest::SetUp();
        window = makeWindow();
        screen = new QWidget(window);
        screen->setGeometry(window->rect());
        screen->show();
    }
    void TearDown() override {
        clock.reset();
        Animations::setEnabled(false);
        AppTest::TearDown();
    }

    // Turns animations on, running on a clock that only the test moves.
    void animateOnClock() { clock = std::make_unique<ClockedAnimations>(); }

    static QImage picture(const QSize& size, const QColor& color) {
        QImage image(size, QImage::Format_RGB32);
        image.fill(color);
        return image;
    }
    static QByteArray png(const QImage& image) { return testImages::pngBytes(image); }
    // An image view of the screen at `frame` (in the screen's coordinates) showing a picture.
    QLabel* sourceView(const QRect& frame, const QSize& pictureSize = QSize(),
                       const QColor& color = Qt::red) {
        auto* view = new QLabel(screen);
        view->setGeometry(frame);
        if (pictureSize.isValid()) view->setPixmap(QPixmap::fromImage(picture(pictureSize, color)));
        view->show();
        return view;
    }
    // Serves the picture under /images/<name> and gives its address.
    QString serve(const QString& name, const QByteArray& bytes,
                  const QByteArray& type = "image/png") {
        backend->route("/images/" + name, [bytes, type](const backend::Request&) {
            return backend::Response::bytes(bytes, type);
        });
        return backend->baseUrl() + "images/" + name;
    }
    QWidget* flyingView() const { return window->findChild<QWidget*>("KRPhotoBrowerFlyingImage"); }
    QStringList albumPictures() const { return PhotoAlbum::pictures(); }
    QPushButton* button(const QString& title) const {
        return qobject_cast<QPushButton*>(ui::findByText(window, title));
    }

    Window* window = nullptr;
    QWidget* screen = nullptr;
    std::unique_ptr<ClockedAnimations> clock;
};
