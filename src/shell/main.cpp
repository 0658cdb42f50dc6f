/*
 * Sets the app-wide font, registers the screens before the delegate exists, hands the delegate to
 * the shared application, launches it and runs the event loop.
 */
#include <QApplication>
#include <QFont>

#include "platform/Application.h"
#include "shell/AppDelegate.h"
#include "shell/ScreenRegistry.h"

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QApplication::setFont(QFont("WenQuanYi Micro Hei"));
    ScreenRegistry::registerScreens();
    AppDelegate delegate;
    Application::shared().setDelegate(&delegate);
    Application::shared().launch();
    return app.exec();
}
