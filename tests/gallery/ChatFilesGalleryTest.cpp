/*
 * Gallery tests for the chat file screens. StartScreenAndEachPicker writes three documents under
 * the profile u, and four pictures plus a video into the photo album. It then pushes the file
 * start screen and the document, photo and video pickers in turn, waiting for each list to fill
 * before its picture. FileViewer writes an HTML file into Documents and presents the file viewer
 * on it. It waits until the embedded web engine has loaded the page and shows its title.
 */
#include <QDir>
#include <QFile>

#include "chat/cells/KFChatRoomShowFileController.h"
#include "chat/files/KFFileCollectionCell.h"
#include "chat/files/KFFileManagerController.h"
#include "chat/files/KFFileTableCell.h"
#include "chat/files/KFItemCollectionCell.h"
#include "chat/files/KFPickedDocViewController.h"
#include "chat/files/KFPickedPhotoViewController.h"
#include "chat/files/KFPickedVideoViewController.h"
#include "chat/files/KFProfileManager.h"
#include "chat/files/KFVideoTableCell.h"
#include "kits/PhotoAlbum.h"
#include "platform/Home.h"
#include "platform/ImageView.h"
#include "platform/NavigationController.h"
#include "platform/Window.h"
#include "shell/LocalFileView.h"
#include "shell/VTNavigationController.h"
#include "support/AppTest.h"
#include "support/EngineViews.h"
#include "support/Gallery.h"
#include "support/TestImages.h"

class ChatFilesGalleryTest : public AppTest {
protected:
    // Makes the parent folders first, since QFile does not create them; the file closes when it
    // goes out of scope.
    void write(const QString& path, const QByteArray& bytes) {
        QDir().mkpath(QFileInfo(path).path());
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }
    // Returns a new window's navigation stack, whose root is a bare view controller, for the test
    // to push screens onto.
    NavigationController* stack() {
        // The app's navigation bars have the look that a tab's stack gives them when it is
        // first made, also when no other test of the run made one before.
        VTNavigationController::setupTheme();
        Window* window = makeWindow();
        auto* navigation = new NavigationController(new ViewController());
        window->setRootViewController(navigation);
        return navigation;
    }
};

TEST_F(ChatFilesGalleryTest, StartScreenAndEachPicker) {
    KFProfileManager::sharedInstance().loadProfile("u");
    write(Home::documents() + "/u/Doc/Plan.xlsx", QByteArray(20480, 'x'));
    write(Home::documents() + "/u/Doc/Report.docx", QByteArray(2 * 1048576, 'x'));
    write(Home::documents() + "/u/Doc/notes.txt", "notes");
    const QColor colours[] = {Qt::red, Qt::blue, QColor("#20DA9B"), QColor("#FF7403")};
    // Writes IMG_0000 to IMG_0003, each an 80x60 PNG of one colour, so the tiles differ in the
    // picture.
    for (int i = 0; i < 4; ++i)
        write(PhotoAlbum::path() + QString("/IMG_000%1.PNG").arg(i),
              testImages::pngBytes(QSize(80, 60), colours[i]));
    write(PhotoAlbum::path() + "/clip.mp4", QByteArray(700000, '\0'));

    NavigationController* navigation = stack();
    auto* start = new KFFileManagerController();
    navigation->pushViewController(start, false);
    ASSERT_TRUE(ui::waitUntil(
        [&] { return start->view()->findChildren<KFItemCollectionCell*>().size() == 5; }));
    EXPECT_FALSE(saveToGallery(navigation->view()->window(), "chat_file_start").isEmpty());

    auto* doc = new KFPickedDocViewController();
    navigation->pushViewController(doc, false);
    ASSERT_TRUE(
        ui::waitUntil([&] { return doc->view()->findChildren<KFFileTableCell*>().size() >= 3; }));
    // Picks the first document, so the picture shows a picked row.
    doc->pickItemAtIndex(0);
    EXPECT_FALSE(saveToGallery(navigation->view()->window(), "chat_file_doc_picker").isEmpty());

    auto* photos = new KFPickedPhotoViewController();
    navigation->pushViewController(photos, false);
    // Waits until at least four tiles exist and each has a loaded image, so no tile is pictured
    // blank.
    ASSERT_TRUE(ui::waitUntil([&] {
        const auto tiles = photos->view()->findChildren<KFFileCollectionCell*>();
        return tiles.size() >= 4 &&
               std::all_of(tiles.begin(), tiles.end(), [](const KFFileCollectionCell* tile) {
                   return !tile->photoImageView()->image().isNull();
               });
    }));
    photos->pickItemAtIndex(1);
    EXPECT_FALSE(saveToGallery(navigation->view()->window(), "chat_file_photo_picker").isEmpty());

    auto* videos = new KFPickedVideoViewController();
    navigation->pushViewController(videos, false);
    // At least one row is expected, for clip.mp4.
    ASSERT_TRUE(ui::waitUntil(
        [&] { return videos->view()->findChildren<KFVideoTableCell*>().size() >= 1; }));
    EXPECT_FALSE(saveToGallery(navigation->view()->window(), "chat_file_video_picker").isEmpty());
}

TEST_F(ChatFilesGalleryTest, FileViewer) {
    write(Home::documents() + "/notes.html",
          "<html><head><title>notes</title></head><body><h2>会议纪要</h2>"
          "<p>The file as it lies in Documents.</p></body></html>");
    Window* window = makeWindow();
    auto* root = new ViewController();
    window->setRootViewController(root);
    auto* viewer = new KFChatRoomShowFileController();
    // The name is given relative to Documents, where notes.html was written.
    viewer->setFilePath("notes.html");
    root->presentViewController(viewer, false);
    // The engine view may be null until the viewer builds it. The title notes comes from the
    // page's title element. The longer timeout of 20000 leaves the web engine time to start and
    // load.
    ASSERT_TRUE(ui::waitUntil(
        [&] {
            QWebEngineView* engine = engineViews::viewOf(viewer->webView());
            return engine && !engine->page()->isLoading() && engine->title() == "notes";
        },
        20000));
    EXPECT_FALSE(saveToGallery(window, "chat_file_viewer").isEmpty());
}
