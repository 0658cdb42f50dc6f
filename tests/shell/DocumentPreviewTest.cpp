/*
 * Tests how preview screens show files stored in the caches folder. Each test writes bytes into
 * the cache with writeCache, pushes a PreviewViewController or DocucmentViewController onto a
 * navigation stack rooted at an Opener, and drains events. It then inspects the DocumentView
 * inside the preview and pops back. Text files are expected to be shown from a decoded copy under
 * textCopyFolder while the cached bytes stay unchanged. Pictures are shown as pictures, and any
 * file that cannot be shown gets a note naming it.
 */
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QStringEncoder>

#include "platform/DocumentInteractionController.h"
#include "platform/DocumentView.h"
#include "platform/Home.h"
#include "platform/NavigationController.h"
#include "platform/Window.h"
#include "services/TextPreviewCopy.h"
#include "shell/CustomNaviBar.h"
#include "shell/DocucmentViewController.h"
#include "shell/PreviewViewController.h"
#include "support/AppTest.h"

namespace {
// Encodes with Qt's GB18030 codec, so the first text case gives the preview bytes that are not
// UTF-8 and expects the same Chinese string back.
QByteArray gb18030(const QString& text) {
    QStringEncoder encoder("GB18030");
    return encoder.encode(text);
}

// WriteOnly truncates any earlier file of that name, so a case written again starts from exactly
// these bytes.
void writeCache(const QString& name, const QByteArray& bytes) {
    QFile file(Home::caches() + "/" + name);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

// Returns an empty array when the file cannot be opened, so an empty expected value also matches a
// file that does not exist.
QByteArray readCache(const QString& name) {
    QFile file(Home::caches() + "/" + name);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// A screen that only pushes the previews.
class Opener : public ViewController {};

// Each test gets a fresh window whose root is a navigation stack with the Opener at the bottom, so
// popping a preview always returns to the Opener.
class DocumentPreviewTest : public AppTest {
protected:
    void SetUp() override {
        AppTest::SetUp();
        window = makeWindow();
        opener = new Opener();
        navigation = new NavigationController(opener);
        window->setRootViewController(navigation);
        // Lets the window lay out and show the root before any preview is pushed.
        ui::processEvents();
    }

    // Pushes without animation and drains events, so the preview has loaded its file by the time
    // the caller inspects it.
    PreviewViewController* preview(const QString& name) {
        auto* screen = new PreviewViewController();
        screen->setFileName(name);
        navigation->pushViewController(screen, false);
        ui::processEvents();
        return screen;
    }

    Window* window = nullptr;
    Opener* opener = nullptr;
    NavigationController* navigation = nullptr;
};

// Only the part after the last dot counts, in any case: "a.txt.bak" ends in bak and is not text,
// while a bare "txt" with no dot is.
TEST_F(DocumentPreviewTest, TextFilesAreKnownByTheirLastExtension) {
    struct Case {
        const char* name;
        bool text;
    } cases[] = {{"notes.txt", true},  {"NOTES.TXT", true}, {"txt", true},
                 {"a.txt.bak", false}, {"a.Txt", true},     {"a.pdf", false}};
    for (const Case& c : cases)
        EXPECT_EQ(TextPreviewCopy::isTextFileName(c.name), c.text) << c.name;
}

TEST_F(DocumentPreviewTest, TextIsShownFromAConvertedCopyAndTheStoredFileIsKept) {
    const QString chinese = QStringLiteral("任务说明：请在门店拍照。");
    // The UTF-8 case puts a NUL after "cut", and the shown text is expected to stop there, so
    // "hidden" never reaches the view.
    struct Case {
        const char* name;
        QByteArray bytes;
        QString shown;
    } cases[] = {
        {"gb.txt", gb18030(chinese), chinese},
        {"utf8.TXT", QString("第一行\n").toUtf8() + QByteArray("cut", 3) + '\0' + "hidden",
         QStringLiteral("第一行\ncut")},
        {"empty.txt", QByteArray(), QString()},
        {"txt", QByteArray("plain"), "plain"},
    };
    for (const Case& c : cases) {
        writeCache(c.name, c.bytes);
        // Each file is opened twice, so the result must not depend on whether an earlier opening
        // already made a copy.
        for (int opening = 0; opening < 2; ++opening) {
            PreviewViewController* screen = preview(c.name);
            ASSERT_TRUE(screen->qlpreView()) << c.name;
            DocumentView* document = screen->qlpreView()->documentView();
            EXPECT_TRUE(ui::isShown(document)) << c.name;
            EXPECT_EQ(document->kind(), DocumentView::Kind::Text) << c.name;
            EXPECT_EQ(document->text(), c.shown) << c.name;
            EXPECT_EQ(readCache(c.name), c.bytes) << c.name;
            // The text is read from the copy folder rather than from the cache, which is why the
            // stored file can stay byte for byte the same.
            EXPECT_TRUE(document->path().startsWith(PreviewViewController::textCopyFolder()));
            navigation->popViewController(false);
            ui::processEvents();
        }
    }
}

TEST_F(DocumentPreviewTest, UndecodableTextIsShownUnchanged) {
    // The explicit length keeps every byte. The assert confirms decode rejects them before the
    // test relies on the fallback.
    const QByteArray bytes("\xff\xfe\xff\x80\x81 odd", 8);
    ASSERT_FALSE(TextPreviewCopy::decode(bytes));
    writeCache("odd.txt", bytes);
    PreviewViewController* screen = preview("odd.txt");
    // When decoding fails, the preview points at the cached file itself instead of at a copy.
    EXPECT_EQ(screen->qlpreView()->documentView()->path(), Home::caches() + "/odd.txt");
    EXPECT_EQ(readCache("odd.txt"), bytes);
}

TEST_F(DocumentPreviewTest, ScreenHasItsTitleViewerFrameAndBackButton) {
    writeCache("报告.txt", "x");
    PreviewViewController* screen = preview("报告.txt");
    EXPECT_EQ(screen->customNavBar()->titleLabel()->text(), "报告.txt");
    // The viewer fills the default 375x667 window below a 64-pixel bar: y is 64 and the height is
    // 667 - 64 = 603.
    EXPECT_EQ(screen->qlpreView()->view()->geometry(), QRect(0, 64, 375, 667 - 64));
    EXPECT_EQ(screen->numberOfPreviewItemsInPreviewController(), 1);
    // The back control is found by object name, and the wait covers a pop that finishes after the
    // tap returns.
    ui::tap(ui::findByName<QPushButton>(screen->view(), "backTapArea"));
    ASSERT_TRUE(ui::waitUntil([&] { return navigation->topViewController() == opener; }));
}

TEST_F(DocumentPreviewTest, BrokenMissingAndPlainFilesShowANoteWithoutHarm) {
    QImage picture(40, 30, QImage::Format_RGB32);
    picture.fill(Qt::red);
    picture.save(Home::caches() + "/photo.jpg", "JPG");
    // broken.jpg has a picture extension but content that is not a picture, and zero.pdf is empty.
    writeCache("broken.jpg", "\xff\xd8 not a picture");
    writeCache("zero.pdf", QByteArray());
    struct Case {
        const char* name;
        DocumentView::Kind kind;
    } cases[] = {{"photo.jpg", DocumentView::Kind::Picture},
                 {"broken.jpg", DocumentView::Kind::Unsupported},
                 {"zero.pdf", DocumentView::Kind::Unsupported},
                 {"missing.doc", DocumentView::Kind::Unsupported},
                 {"../../escape.txt", DocumentView::Kind::Unsupported}};
    for (const Case& c : cases) {
        PreviewViewController* screen = preview(c.name);
        DocumentView* document = screen->qlpreView()->documentView();
        EXPECT_EQ(document->kind(), c.kind) << c.name;
        // Every case, including the one whose name climbs with "../", must give a path string that
        // begins with the cache folder.
        EXPECT_TRUE(document->path().startsWith(Home::caches() + "/")) << c.name;
        if (c.kind == DocumentView::Kind::Unsupported) {
            // The note is the file name, a blank line, then the fixed message, all in one element
            // found by its full text.
            EXPECT_TRUE(ui::findByText(
                document, QFileInfo(document->path()).fileName() + "\n\n无法预览此文件"))
                << c.name;
        }
        navigation->popViewController(false);
        ui::processEvents();
    }
}

// The screen hides the navigation bar and draws its own title without a back button. The only way
// out is the preview's "完成" button, which must pop back to the Opener and leave a stack of one.
TEST_F(DocumentPreviewTest, DocumentPreviewShowsAtOnceAndItsEndClosesTheScreen) {
    writeCache("20240102030405006_须知.txt", "请阅读");
    auto* screen = new DocucmentViewController();
    screen->setDocumentTitle("须知");
    screen->setLocalFileName("20240102030405006_须知.txt");
    navigation->pushViewController(screen, true);
    ui::processEvents();

    EXPECT_TRUE(navigation->isNavigationBarHidden());
    EXPECT_EQ(screen->customNavBar()->titleLabel()->text(), "须知");
    EXPECT_FALSE(screen->customNavBar()->backButton());
    ASSERT_TRUE(screen->documentController());
    ViewController* shown = screen->documentController()->previewController();
    ASSERT_TRUE(shown);
    EXPECT_TRUE(ui::isShown(shown->view()));
    // The embedded preview covers the whole screen view, not just an area below a bar.
    EXPECT_EQ(shown->view()->geometry(), screen->view()->rect());
    EXPECT_TRUE(ui::findByText(shown->view(), "须知"));
    auto* document = shown->view()->findChild<DocumentView*>();
    ASSERT_TRUE(document);
    EXPECT_EQ(document->text(), "请阅读");

    ui::tap(ui::findByText(shown->view(), "完成"));
    ASSERT_TRUE(ui::waitUntil([&] { return navigation->topViewController() == opener; }));
    EXPECT_EQ(navigation->viewControllers().size(), 1);
}
}  // namespace
