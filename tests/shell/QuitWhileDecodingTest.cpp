#include <gtest/gtest.h>

#include <QProcess>
#include <QTemporaryDir>

#include "platform/FirstFrameProbe.h"
#include "shell/SignedInHome.h"
#include "support/AppTest.h"
#include "support/DemoWorld.h"

namespace {
// A large picture drawn from many lines of text: decoding it keeps a worker in the painter
// and the fonts for a good while.
backend::Response slowMarketPicture() {
    QString svg = QStringLiteral(
        "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"1600\" height=\"1600\">"
        "<rect width=\"1600\" height=\"1600\" fill=\"#3a7bd5\"/>");
    for (int line = 0; line < 1200; ++line)
        svg += QString(
                   "<text x=\"%1\" y=\"%2\" fill=\"white\" font-size=\"%3\">"
                   "任务大厅活动 %4 接单派单</text>")
                   .arg(line % 7 * 20)
                   .arg(16 + line % 400 * 4)
                   .arg(14 + line % 9 * 3)
                   .arg(line);
    svg += "</svg>";
    return backend::Response::bytes(svg.toUtf8(), "image/svg+xml");
}

bool isMarketPicture(const backend::Request& request) {
    return request.path.startsWith("/market/") && request.path.endsWith(".svg");
}
}  // namespace

class QuitWhileDecodingTest : public AppTest {
protected:
    void SetUp() override {
        AppTest::SetUp();
        demoWorld::serve(world_, *backend, worldData_.path());
        // Every picture of the market is slow to decode; the market's list of tasks waits
        // until its pictures have been sent, so that they are decoding as its first row shows.
        backend->route("/market/*", [this](const backend::Request& request) {
            return isMarketPicture(request) ? slowMarketPicture() : world_.answer(request);
        });
        backend->onApi("MobileBusi/recommendList", [this](const backend::Request& request) {
            backend::Response answer = world_.answer(request);
            answer.held = true;
            return answer;
        });
    }

    int picturesSent() const {
        int sent = 0;
        for (const backend::Request& request : backend->requests())
            sent += isMarketPicture(request);
        return sent;
    }

    backend::Server world_;
    QTemporaryDir worldData_;
};

// A signed-in user's start that ends (the first row of the market drawn, the program quits)
// while the market's pictures are still decoding ends cleanly: the workers have stopped
// before the application goes.
TEST_F(QuitWhileDecodingTest, QuittingWhilePicturesDecodeEndsCleanly) {
    storeSignedInHome();
    QProcess program;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("QT_QPA_PLATFORM", "offscreen");
    environment.insert("VANTIRO_HOME", homePath());
    environment.insert("VANTIRO_NO_ANIMATIONS", "1");
    environment.insert(FirstFrameProbe::kVariable, "HomeOrderCell");
    // Only how the program ends counts here, not what the leak checker makes of it.
    environment.insert("ASAN_OPTIONS",
                       environment.value("ASAN_OPTIONS") + QStringLiteral(":detect_leaks=0"));
    program.setProcessEnvironment(environment);
    program.start(VANTIRO_PROGRAM, QStringList());

    ASSERT_TRUE(
        ui::waitUntil([&] { return picturesSent() >= 4 && backend->heldCount() > 0; }, 60000))
        << "pictures sent: " << picturesSent();
    backend->releaseHeld();
    ASSERT_TRUE(ui::waitUntil([&] { return program.state() == QProcess::NotRunning; }, 60000));

    const QString said = QString::fromLocal8Bit(program.readAllStandardError());
    EXPECT_EQ(program.exitStatus(), QProcess::NormalExit) << said.toStdString();
    EXPECT_EQ(program.exitCode(), 0) << said.toStdString();
    // A worker still drawing as the application goes trips over what went with it; under
    // the sanitizer, the fault is told while the process may still end with 0.
    for (const char* fault : {"destroying locked mutex", "AddressSanitizer"})
        EXPECT_FALSE(said.contains(fault)) << said.toStdString();
    EXPECT_TRUE(program.readAllStandardOutput().startsWith("first-frame "));
}
