#include <gtest/gtest.h>

#include <QApplication>
#include <QFont>

#include "platform/Animations.h"
#include "platform/FontConfiguration.h"
#include "platform/MediaEngine.h"
#include "shell/WebEngine.h"
#include "support/Toasts.h"

namespace {
// Every test starts with no toast told.
class ToastsPerTest : public ::testing::EmptyTestEventListener {
    void OnTestStart(const ::testing::TestInfo&) override { ui::forgetToasts(); }
};
}  // namespace

// Qt's own allocations at exit make leak reports noise, and the web engine's prebuilt
// library frees some objects through a base type; other sanitizer findings stop the run.
extern "C" const char* __asan_default_options() {
    return "detect_leaks=0:new_delete_type_mismatch=0";
}
extern "C" const char* __ubsan_default_options() {
    return "print_stacktrace=1";
}

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM",
            qgetenv("QT_QPA_PLATFORM").isEmpty() ? "offscreen" : qgetenv("QT_QPA_PLATFORM"));
    // The web engine runs offscreen without its sandbox.
    if (qEnvironmentVariableIsEmpty("QTWEBENGINE_DISABLE_SANDBOX"))
        qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
    if (qEnvironmentVariableIsEmpty("QTWEBENGINE_CHROMIUM_FLAGS"))
        qputenv("QTWEBENGINE_CHROMIUM_FLAGS", "--no-sandbox --disable-gpu");
    // The web engine, loaded after the application is made, shares its GL contexts.
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    // The texts are drawn as the app draws them.
    FontConfiguration::install();
    QApplication app(argc, argv);
    WebEngine::setLibraryPathForTesting(QStringLiteral(VANTIRO_WEBENGINE_LIBRARY));
    MediaEngine::setLibraryPathForTesting(QStringLiteral(VANTIRO_MEDIA_LIBRARY));
    QApplication::setFont(QFont("WenQuanYi Micro Hei"));
    Animations::setEnabled(false);
    ::testing::InitGoogleTest(&argc, argv);
    ui::recordToasts();
    ::testing::UnitTest::GetInstance()->listeners().Append(new ToastsPerTest);
    return RUN_ALL_TESTS();
}
