#include <QApplication>
#include <QFont>

#include "app/AppDelegate.h"
#include "app/ScreenRegistry.h"
#include "platform/Application.h"
#include "platform/FirstFrameProbe.h"

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QApplication::setFont(QFont("WenQuanYi Micro Hei"));
    FirstFrameProbe::installIfAsked();
    ScreenRegistry::registerScreens();
    AppDelegate delegate;
    Application::shared().setDelegate(&delegate);
    Application::shared().launch();
    Application::shared().followWindowSystem();
    return app.exec();
}
