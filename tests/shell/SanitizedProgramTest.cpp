#include <gtest/gtest.h>

#include <QProcess>
#include <QRegularExpression>

#include "platform/FirstFrameProbe.h"
#include "support/AppTest.h"

class SanitizedProgramTest : public AppTest {};

// The sanitized program, as someone walks it by hand, does not stop when a web page is left:
// the web engine's prebuilt library frees some objects through a base type of another size,
// a report the program keeps switched off (as the tests do); every other report stays on.
TEST_F(SanitizedProgramTest, TheWebEnginesMismatchedDeletesAreNotReported) {
#if !defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "not a sanitized build";
#endif
    QProcess program;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("QT_QPA_PLATFORM", "offscreen");
    environment.insert("VANTIRO_HOME", homePath());
    environment.insert(FirstFrameProbe::kVariable, "1");
    // The sanitizer tells the value of each of its options as the program starts.
    environment.insert("ASAN_OPTIONS", environment.value("ASAN_OPTIONS") +
                                           QStringLiteral(":detect_leaks=0:help=1"));
    program.setProcessEnvironment(environment);
    program.start(VANTIRO_PROGRAM, QStringList());
    ASSERT_TRUE(ui::waitUntil([&] { return program.state() == QProcess::NotRunning; }, 60000));
    const QString said = QString::fromLocal8Bit(program.readAllStandardError());
    const auto valueOf = [&](const QString& option) {
        const QRegularExpression told(option + R"(\s*\n\s*- [^\n]*\(Current Value: (\w+)\))");
        return told.match(said).captured(1);
    };
    EXPECT_EQ(valueOf("new_delete_type_mismatch").toStdString(), "false");
    EXPECT_EQ(valueOf("alloc_dealloc_mismatch").toStdString(), "true");
    EXPECT_EQ(program.exitCode(), 0);
}
