#include <QApplication>
#include <QFont>
#include <QThreadPool>

#include "app/AppDelegate.h"
#include "app/AppIdentity.h"
#include "app/ScreenRegistry.h"
#include "platform/Application.h"
#include "platform/FirstFrameProbe.h"
#include "platform/FontConfiguration.h"
#include "platform/Home.h"
#include "platform/HomeLock.h"
#include "platform/StartRefusal.h"
#include "platform/WaitAtQuit.h"
#include "shell/WebEngine.h"

#if defined(__SANITIZE_ADDRESS__)
// The sanitized program (the ci preset) can be walked by hand: the web engine's prebuilt
// library frees some of its objects through a base type of another size, as leaving a web
// page does; that one report is off, as it is for the tests. Every other finding stops it.
extern "C" const char* __asan_default_options() {
    return "new_delete_type_mismatch=0";
}
#endif

int main(int argc, char** argv) {
    // Before the first text: the app's fonts are found through its own configuration.
    FontConfiguration::install();
    // The web engine is loaded when the first web page opens; what it needs of the process
    // is set now.
    WebEngine::prepareProcess();
    QApplication app(argc, argv);
    // Every window the person sees, a refusal to start included, bears the app's name.
    AppIdentity::install();
    // The shared workers (texts laid out, pictures made, files read) end with the event loop.
    waitAtQuit(QThreadPool::globalInstance());
    // One process at a time on a home: a second start leaves the home to the first, once the
    // person has read why.
    const HomeLock home(Home::path());
    if (!home.isHeld()) {
        showStartRefusal(home.refusal());
        QApplication::exec();
        return 1;
    }
    QApplication::setFont(QFont("WenQuanYi Micro Hei"));
    FirstFrameProbe::installIfAsked();
    ScreenRegistry::registerScreens();
    AppDelegate delegate;
    Application::shared().setDelegate(&delegate);
    Application::shared().launch();
    Application::shared().followWindowSystem();
    const int code = QApplication::exec();
    // Work still running past the wait at quit would use what the delegate and the
    // application take with them: the process then ends here, its lock with it.
    leaveIfWorkGoesOn(code);
    return code;
}
