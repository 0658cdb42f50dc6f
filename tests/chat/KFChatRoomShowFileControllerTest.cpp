/*
 * Tests the chat file viewer with a bare root controller, presenting it over that root and closing
 * it with its back button. The first test checks that a page written into Documents loads with its
 * own title, while its script leaves that title alone and its remote image is never requested. The
 * second checks that a path climbing out of Documents, or naming no file, never shows the outside
 * page.
 */
#include <gtest/gtest.h>

#include <QFile>
#include <QPushButton>

#include "chat/cells/KFChatRoomShowFileController.h"
#include "platform/Home.h"
#include "platform/Window.h"
#include "shell/LocalFileView.h"
#include "support/AppTest.h"
#include "support/EngineViews.h"
#include "support/TestImages.h"

namespace {
class KFChatRoomShowFileControllerTest : public AppTest {
protected:
    void SetUp() override {
        AppTest::SetUp();
        window = makeWindow();
        root = new ViewController();
        window->setRootViewController(root);
    }
    // The path is set before presenting, so the viewer has it when it first shows. EXPECT rather
    // than ASSERT is used because gtest's ASSERT macros only work in functions returning void.
    KFChatRoomShowFileController* open(const QString& path) {
        auto* viewer = new KFChatRoomShowFileController();
        viewer->setFilePath(path);
        root->presentViewController(viewer, false);
        EXPECT_TRUE(ui::waitUntil([&] { return ui::isShown(viewer->webView()); }));
        return viewer;
    }
    Window* window = nullptr;
    ViewController* root = nullptr;
};

TEST_F(KFChatRoomShowFileControllerTest, ShowsTheLocalCopyWithoutScriptsOrRemoteContent) {
    // The route answers with a red PNG, so any fetch of the page's image would be logged. The
    // empty request list checked at the end is what proves remote content stayed blocked.
    backend->route("/remote.png",
                   [](const backend::Request&) { return testImages::pngResponse(Qt::red); });
    QFile file(Home::documents() + "/page.html");
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // The script would rename the page to "script ran", so a title still reading "local" after
    // loading shows that no script ran.
    file.write(QString("<html><head><title>local</title></head><body>hello"
                       "<img src=\"%1remote.png\">"
                       "<script>document.title = 'script ran';</script></body></html>")
                   .arg(backend->baseUrl())
                   .toUtf8());
    file.close();
    KFChatRoomShowFileController* viewer = open("page.html");
    // The view starts 64 below the top and fills the rest of a 375 by 667 area, giving a height of
    // 667 − 64 = 603.
    EXPECT_EQ(viewer->webView()->geometry(), QRect(0, 64, 375, 667 - 64));
    QWebEngineView* engine = engineViews::viewOf(viewer->webView());
    ASSERT_NE(engine, nullptr);
    ASSERT_TRUE(ui::waitUntil(
        [&] { return !engine->page()->isLoading() && engine->title() == "local"; }, 20000));
    // Events are pumped once more after loading, so a late script would have its chance before the
    // title is read again.
    ui::processEvents();
    EXPECT_EQ(engine->title(), "local");
    EXPECT_TRUE(backend->requests("/remote.png").isEmpty());

    ui::tap(viewer->backButton());
    EXPECT_TRUE(ui::waitUntil([&] { return root->presentedViewController() == nullptr; }));
}

TEST_F(KFChatRoomShowFileControllerTest, APathLeavingDocumentsOrMissingShowsAnEmptyPageThatCloses) {
    QFile outside(homePath() + "/secret.html");
    ASSERT_TRUE(outside.open(QIODevice::WriteOnly));
    outside.write("<html><head><title>secret</title></head></html>");
    outside.close();
    // ASSERT on the close keeps a viewer that stays presented from piling the next iteration on
    // top of it.
    for (const char* path : {"../secret.html", "missing.html"}) {
        KFChatRoomShowFileController* viewer = open(path);
        ui::processEvents();
        QWebEngineView* engine = engineViews::viewOf(viewer->webView());
        ASSERT_NE(engine, nullptr);
        EXPECT_NE(engine->title(), "secret") << path;
        ui::tap(viewer->backButton());
        ASSERT_TRUE(ui::waitUntil([&] { return root->presentedViewController() == nullptr; }));
    }
}
}  // namespace
