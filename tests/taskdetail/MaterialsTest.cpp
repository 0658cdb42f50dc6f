#include <QDir>
#include <QFile>
#include <QPlainTextEdit>

#include "platform/ActivityViewController.h"
#include "platform/DocumentInteractionController.h"
#include "platform/Home.h"
#include "platform/Keyboard.h"
#include "services/KRPhotoBrower.h"
#include "support/TestImages.h"
#include "taskdetail/DetailFixture.h"
#include "taskdetail/FileCell.h"
#include "taskdetail/FileDataManager.h"

class MaterialsTest : public DetailFixture {
protected:
    void SetUp() override {
        DetailFixture::SetUp();
        backend->route("/files/*", [](const backend::Request& request) {
            // Checked first, so "missing" answers 404 whatever else the path holds.
            if (request.path.endsWith("missing")) return backend::Response::notFound();
            if (request.path.endsWith(".png"))
                return backend::Response::bytes(testImages::pngBytes(QSize(40, 40), Qt::red),
                                                "image/png");
            return backend::Response::bytes("file body", "application/octet-stream");
        });
    }
    OrderDetailViewController* openWith(const QJsonArray& attachments) {
        QJsonObject info = description();
        info.insert("busiAttachment", attachments);
        OrderDetailViewController* detail = open(marketTask(), info);
        EXPECT_TRUE(tapText("资料下载"));
        // Index 1 is the materials tab.
        EXPECT_TRUE(ui::waitUntil([&] { return detail->selectIndex() == 1; }));
        scrollPastHeader(detail);
        return detail;
    }
    // Taps the download button of the attachment row named `name`.
    void tapDownload(const QString& name) {
        FileCell* row = nullptr;
        ASSERT_TRUE(ui::waitUntil([&] {
            for (FileCell* cell : window->findChildren<FileCell*>())
                if (ui::isShown(cell) && cell->fileTitleLabel()->text() == name) row = cell;
            return row != nullptr;
        }));
        ui::tap(row->checkButton());
    }
    int gets(const QString& path) { return int(backend->requests(path).size()); }
    // The attachment url is also the key under which FileDataManager stores the row.
    QString url(const QString& file) { return backend->baseUrl() + "files/" + file; }
};

TEST_F(MaterialsTest, AMaterialIsDownloadedOnceOpenedFromItsCopyAndFetchedAgainWhenTheCopyIsGone) {
    openWith({QJsonObject{{"title", "说明.pdf"}, {"url", url("guide.pdf")}}});
    tapDownload("说明.pdf");
    ASSERT_TRUE(ui::waitUntil([&] {
        // Done once one GET has arrived and the stored row reads "YES".
        return gets("/files/guide.pdf") == 1 &&
               !FileDataManager::fetchFileWithUrl(url("guide.pdf")).isEmpty() &&
               FileDataManager::fetchFileWithUrl(url("guide.pdf")).first().isDownload == "YES";
    }));
    const FileModel row = FileDataManager::fetchFileWithUrl(url("guide.pdf")).first();
    // filePath is relative to the caches folder and ends in "_" plus the title.
    const QString copy = Home::caches() + "/" + row.filePath;
    EXPECT_TRUE(row.filePath.endsWith("_说明.pdf"));
    EXPECT_TRUE(QFile::exists(copy));

    // Again, and from another screen: the copy opens without a download.
    navigation->popToRootViewController(false);
    openWith({QJsonObject{{"title", "说明.pdf"}, {"url", url("guide.pdf")}}});
    tapDownload("说明.pdf");
    ui::processEvents();
    // Opening again, from another detail, neither fetches again nor adds a second row.
    EXPECT_EQ(gets("/files/guide.pdf"), 1);
    EXPECT_EQ(FileDataManager::fetchFileWithUrl(url("guide.pdf")).size(), 1);

    // The copy went: the flag alone doesn't count.
    ASSERT_TRUE(QFile::remove(copy));
    tapDownload("说明.pdf");
    ASSERT_TRUE(ui::waitUntil([&] { return gets("/files/guide.pdf") == 2; }));
    ASSERT_TRUE(ui::waitUntil([&] {
        const auto rows = FileDataManager::fetchFileWithUrl(url("guide.pdf"));
        return rows.size() == 1 && rows.first().filePath != row.filePath &&
               QFile::exists(Home::caches() + "/" + rows.first().filePath);
    }));
}

TEST_F(MaterialsTest, EachKindOfFileOpensItsOwnWayAndNamesStayInsideTheCaches) {
    struct Case {
        const char* name;
        const char* file;
        const char* opens;  // "picture", "document", "sheet"
    };
    // Kinds follow the last extension, case-insensitively: ".PNG" is a picture and
    // "a.b.report.pdf" a document, while a title with parent-directory segments or none opens the
    // sheet.
    const Case cases[] = {{"海报.PNG", "poster.png", "picture"},
                          {"a.b.report.pdf", "report.pdf", "document"},
                          {"../../etc/passwd", "passwd", "sheet"},
                          {"dir/清单.xlsx", "list.xlsx", "document"},
                          {"noextension", "plain", "sheet"}};
    QJsonArray attachments;
    for (const Case& c : cases)
        attachments.append(QJsonObject{{"title", c.name}, {"url", url(c.file)}});
    OrderDetailViewController* detail = openWith(attachments);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        tapDownload(c.name);
        ASSERT_TRUE(ui::waitUntil([&] { return gets(QString("/files/") + c.file) == 1; }));
        const QString opens = c.opens;
        if (opens == "picture") {
            ASSERT_TRUE(
                ui::waitUntil([&] { return window->findChild<KRPhotoBrower*>() != nullptr; }));
            // Each opened viewer is removed, so the next case's findChild cannot see an earlier
            // one.
            delete window->findChild<KRPhotoBrower*>();
        } else if (opens == "document") {
            ASSERT_TRUE(ui::waitUntil([&] {
                auto* preview = detail->findChild<DocumentInteractionController*>();
                return preview && preview->previewController();
            }));
            EXPECT_EQ(detail->findChild<DocumentInteractionController*>()->name(), c.name);
            detail->dismissViewController(false);
            delete detail->findChild<DocumentInteractionController*>();
        } else {
            ASSERT_TRUE(ui::waitUntil([&] {
                return qobject_cast<ActivityViewController*>(detail->presentedViewController());
            }));
            auto* sheet = qobject_cast<ActivityViewController*>(detail->presentedViewController());
            // The sheet excludes two activity types.
            EXPECT_EQ(sheet->excludedActivityTypes().size(), 2);
            detail->dismissViewController(false);
        }
        const auto rows = FileDataManager::fetchFileWithUrl(url(c.file));
        ASSERT_EQ(rows.size(), 1);
        // No stored filePath keeps a '/', so segments of a title never become folders.
        EXPECT_FALSE(rows.first().filePath.contains('/'));
        ui::processEvents();
    }
    // Nothing was written outside the caches folder.
    EXPECT_FALSE(QFile::exists(Home::path() + "/etc"));
    EXPECT_FALSE(QDir(Home::caches() + "/dir").exists());
}

// A document is read, not written: a finger on its text, to scroll or to select, brings up no
// keyboard over its lower half.
TEST_F(MaterialsTest, ATappedDocumentTextBringsUpNoKeyboard) {
    openWith({QJsonObject{{"title", "任务说明.txt"}, {"url", url("guide.txt")}}});
    tapDownload("任务说明.txt");
    QPlainTextEdit* text = nullptr;
    ASSERT_TRUE(ui::waitUntil([&] {
        text = window->findChild<QPlainTextEdit*>("documentText");
        return text && ui::isShown(text) && text->toPlainText() == "file body";
    }));
    // Counts keyboard will-show notifications only from here on, after the text has loaded.
    NotificationRecorder keyboard({Keyboard::kWillShowNotification});
    ui::tapInWindow(window, ui::frameInWindow(text).center());
    // A drag of 80 px upward from the centre, after the tap.
    ui::drag(text, text->rect().center(), text->rect().center() - QPoint(0, 80));
    ui::processEvents();
    EXPECT_EQ(keyboard.count(Keyboard::kWillShowNotification), 0);
    EXPECT_EQ(Keyboard::visibleStandIn(), nullptr);
}

TEST_F(MaterialsTest, AFailedDownloadSaysSoAndStoresNothing) {
    openWith({QJsonObject{{"title", "丢失.doc"}, {"url", url("missing")}}});
    tapDownload("丢失.doc");
    // A 404 shows the failure toast and leaves a row marked "NO"; the next tap fetches again,
    // making two GETs.
    ASSERT_TRUE(ui::waitUntil([] { return ui::toasts().contains("下载失败,请重试"); }));
    const auto rows = FileDataManager::fetchFileWithUrl(url("missing"));
    ASSERT_EQ(rows.size(), 1);
    EXPECT_EQ(rows.first().isDownload, "NO");
    tapDownload("丢失.doc");
    ASSERT_TRUE(ui::waitUntil([&] { return gets("/files/missing") == 2; }));
}

TEST_F(MaterialsTest, TheStoreKeepsOneRowPerAddressWithBoundValues) {
    // Before any save there is no table, and fetching from the absent table gives an empty list.
    EXPECT_FALSE(FileDataManager::isThereFilesTable());
    EXPECT_TRUE(FileDataManager::fetchFileWithUrl("u").isEmpty());
    FileModel model;
    // The quotes and SQL text in the URL and name must come back unchanged.
    model.fileURL = "http://x/'; DROP TABLE FilesTable; --";
    model.fileName = "a\"b'.txt";
    model.isDownload = "NO";
    model.filePath = "";
    ASSERT_TRUE(FileDataManager::saveFileDataModel(model));
    EXPECT_TRUE(FileDataManager::isThereFilesTable());
    // Saving the same URL again adds a second row; updateFile then changes both.
    ASSERT_TRUE(FileDataManager::saveFileDataModel(model));
    model.isDownload = "YES";
    model.filePath = "1_a.txt";
    EXPECT_TRUE(FileDataManager::updateFile(model));
    const auto rows = FileDataManager::fetchFileWithUrl(model.fileURL);
    ASSERT_EQ(rows.size(), 2);
    for (const FileModel& row : rows) {
        EXPECT_EQ(row.fileName, "a\"b'.txt");
        EXPECT_EQ(row.isDownload, "YES");
        EXPECT_EQ(row.filePath, "1_a.txt");
    }
    FileModel noUrl;
    // A model without a URL is refused; updating a URL with no row still reports success.
    EXPECT_FALSE(FileDataManager::saveFileDataModel(noUrl));
    FileModel other;
    other.fileURL = "elsewhere";
    EXPECT_TRUE(FileDataManager::updateFile(other));
    EXPECT_TRUE(FileDataManager::deleteFilesTable());
    // After the table is dropped, fetching returns nothing.
    EXPECT_TRUE(FileDataManager::fetchFileWithUrl(model.fileURL).isEmpty());
}
