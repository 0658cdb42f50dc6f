/*
 * Drives the chat room's file rows end to end against the fixture's fake chat backend and checks
 * the labels, icons, progress bars, stored files and viewers they produce. The fixture helpers
 * find a file row by its file name among the visible table cells, ordered top to bottom, so
 * repeated names are told apart by position. Most tests push a file from the backend, tap its row
 * to download it, then compare the row's status text, the message's local path and the bytes on
 * disk under Documents. Status texts are compared as the Chinese labels the cells show: 已下载
 * downloaded, 未下载 not downloaded, 下载中 downloading, 已上传 uploaded, 上传中 uploading, 上传失败 upload
 * failed.
 */
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QSet>

#include "ChatRoomFixture.h"
#include "chat/cells/KFChatRoomCellFactory.h"
#include "chat/cells/KFChatRoomFileCell.h"
#include "chat/cells/KFChatRoomShowFileController.h"
#include "chat/cells/KFTransferProgress.h"
#include "chat/files/KFFileTabbarView.h"
#include "chat/files/KFFileTableCell.h"
#include "chat/files/KFPickedDocViewController.h"
#include "chat/files/KFPickedOtherViewController.h"
#include "chat/files/KFProfileManager.h"
#include "platform/Home.h"
#include "platform/StretchableImageView.h"
#include "services/FileDownloadTool.h"
#include "support/ResourceLimits.h"
#include "support/Toasts.h"

namespace {
// Bytes that differ from place to place, so a piece out of order shows.
QByteArray pattern(int size) {
    // The multiplier 7 is odd, so bytes repeat only every 256; the i / 251 term shifts that, e.g.
    // byte 0 is 0 and byte 256 is (1792 + 1) & 0xff = 1, where without it both would be 0.
    QByteArray data(size, '\0');
    for (int i = 0; i < size; ++i) data[i] = char((i * 7 + i / 251) & 0xff);
    return data;
}

// Every file under Documents, relative to it.
QStringList documentFiles() {
    QStringList files;
    // Hidden files are included so a partial or temporary file left by a failed download still
    // shows up when two listings are compared.
    QDirIterator it(Home::documents(), QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext()) files.append(QDir(Home::documents()).relativeFilePath(it.next()));
    // Sorted so two listings taken at different times compare equal whenever they hold the same
    // files, whatever order the iterator walks.
    files.sort();
    return files;
}
}  // namespace

class ChatFileCellTest : public ChatRoomFixture {
protected:
    // Only rows the table has laid out are seen, so a message scrolled out of view has no row
    // here; sorting by y gives top-to-bottom order, which is message order in the room.
    QList<KFChatRoomFileCell*> fileCells() const {
        QList<KFChatRoomFileCell*> found;
        for (TableCell* cell : room->chatTableView()->visibleCells())
            if (auto* typed = qobject_cast<KFChatRoomFileCell*>(cell)) found.append(typed);
        std::sort(found.begin(), found.end(), [](auto* a, auto* b) { return a->y() < b->y(); });
        return found;
    }
    // Returns the top-most row with that file name, or nullptr when none is visible; callers that
    // may meet repeated names use rowsOf instead.
    KFChatRoomFileCell* rowOf(const QString& name) const {
        for (KFChatRoomFileCell* cell : fileCells())
            if (cell->message().fileName == name) return cell;
        return nullptr;
    }
    QString stateOf(const QString& name) const {
        KFChatRoomFileCell* cell = rowOf(name);
        // An empty string when the row is missing, so a wait on a status text simply keeps polling
        // until the row appears.
        return cell ? cell->status()->text() : QString();
    }
    // A received file whose row shows.
    KFChatRoomFileCell* receiveFile(const QString& name, const QByteArray& data) {
        chat->pushFile(name, data);
        // EXPECT rather than ASSERT, because a helper that returns a value cannot use ASSERT; on
        // timeout it returns nullptr and the caller's own ASSERT_NE stops the test.
        EXPECT_TRUE(ui::waitUntil([&] { return rowOf(name) != nullptr; }));
        return rowOf(name);
    }
    // The rows of the files named `name`, top to bottom.
    QList<KFChatRoomFileCell*> rowsOf(const QString& name) const {
        QList<KFChatRoomFileCell*> rows;
        for (KFChatRoomFileCell* cell : fileCells())
            if (cell->message().fileName == name) rows.append(cell);
        return rows;
    }
    // One more received file of a name that `shown` rows show already.
    void receiveAnother(const QString& name, const QByteArray& data, int shown) {
        chat->pushFile(name, data);
        // Waiting for exactly one more row than before is what proves the new message arrived,
        // since rowOf would already find the older row of the same name.
        ASSERT_TRUE(ui::waitUntil([&] { return rowsOf(name).size() == shown + 1; }));
    }
    QString stateOfRow(const QString& name, int row) const {
        const auto rows = rowsOf(name);
        // Out-of-range row numbers read as an empty state rather than failing, so a wait keeps
        // polling while the table is still adding rows.
        return row < rows.size() ? rows[row]->status()->text() : QString();
    }
    // Taps the row and waits for its download to end.
    void download(const QString& name, int row) {
        ui::tapOnWindow(rowsOf(name).value(row)->chatBackgroudImage());
        // A successful download ends at 已下载; a failure would leave the wait to time out and the
        // assertion to stop the test.
        ASSERT_TRUE(ui::waitUntil([&] { return stateOfRow(name, row) == "已下载"; }));
    }
    // Taps a row with a local copy: the path its viewer opens.
    QString openedBy(KFChatRoomFileCell* row) {
        ui::tapOnWindow(row->chatBackgroudImage());
        ViewController* root = window->rootViewController();
        // The viewer is presented from the window's root controller, not pushed on the room's
        // navigation stack, so that is where it is looked for.
        EXPECT_TRUE(ui::waitUntil([&] { return root->presentedViewController() != nullptr; }));
        auto* viewer = qobject_cast<KFChatRoomShowFileController*>(root->presentedViewController());
        // Anything presented that is not a file viewer yields an empty path, which fails the
        // caller's comparison.
        if (!viewer) return QString();
        const QString path = viewer->filePath();
        viewer->backAction();
        // Waiting for the viewer to close keeps the next tap from landing while it is still on
        // screen.
        EXPECT_TRUE(ui::waitUntil([&] { return root->presentedViewController() == nullptr; }));
        return path;
    }
    static QByteArray storedAt(const QString& relativePath) {
        QFile file(Home::documents() + "/" + relativePath);
        // An unreadable or missing file yields an empty array, which fails any comparison against
        // the patterned content.
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }
    // The kit and the room made anew on the same home, as at the next start of the app.
    void restart() {
        // Popping the room releases it; the wait until room reads null makes sure it is gone
        // before the kit is reset under it.
        nav->popViewController(false);
        ASSERT_TRUE(ui::waitUntil([&] { return room.isNull(); }));
        // The kit singleton is dropped and rebuilt by the next sign-in, reading the same Documents
        // home and message store as before.
        ChatKit::resetForTesting();
        ASSERT_TRUE(signIn());
        openRoom();
    }
};

TEST_F(ChatFileCellTest, StatesFollowTheDirectionAndTheRecord) {
    struct Case {
        // direction "0" is a message the user sent and "1" one received; bar says whether the
        // progress track and fill are shown.
        QString direction, sendStatus, downloadState, state;
        bool bar;
    };
    // Empty fields count as finished: an empty sendStatus reads as uploading, while an empty
    // downloadState reads as downloaded. Only the in-progress states show the bar.
    const Case cases[] = {
        {"0", "0", "", "已上传", false},  {"0", "1", "", "上传失败", false},
        {"0", "2", "", "上传中", true},   {"0", "", "", "上传中", true},
        {"1", "0", "2", "下载中", true},  {"1", "0", "1", "未下载", false},
        {"1", "0", "0", "已下载", false}, {"1", "0", "", "已下载", false},
    };
    // A single cell from the factory is reused for every case, so setData must reset everything
    // the previous case set.
    std::unique_ptr<KFChatRoomBaseCell> base(KFChatRoomCellFactory::createCellWithClassName(
        "KFChatRoomFileCell", ChatMessage(), IndexPath{0, 0}));
    auto* cell = qobject_cast<KFChatRoomFileCell*>(base.get());
    ASSERT_NE(cell, nullptr);
    for (const Case& c : cases) {
        ChatMessage m;
        m.id = "m1";
        m.kind = ChatMessageKind::kFile;
        m.direction = c.direction;
        m.sendStatus = c.sendStatus;
        m.downloadState = c.downloadState;
        m.text = "报告.pdf";
        cell->setData(m);
        const QString what = c.direction + "/" + c.sendStatus + "/" + c.downloadState;
        EXPECT_EQ(cell->status()->text(), c.state) << qPrintable(what);
        EXPECT_EQ(cell->trackTintColor()->isVisibleTo(cell), c.bar) << qPrintable(what);
        EXPECT_EQ(cell->progressTintColor()->isVisibleTo(cell), c.bar) << qPrintable(what);
        // Without a name the text stands in; without a size "0 K".
        EXPECT_EQ(cell->fileName()->text(), "报告.pdf");
        EXPECT_EQ(cell->fileSize()->text(), "0 K");
        // Sent rows place the bar at x 10 and received rows at x 15; the bar is 180 wide at y 94
        // and 3 high.
        const int left = c.direction == "0" ? 10 : 15;
        EXPECT_EQ(cell->trackTintColor()->geometry(), QRect(left, 94, 180, 3));
        // Fill width is the fraction times the track width: 0.5 gives 90 and 1.0 gives 180.
        cell->setProgress(0.5f);
        EXPECT_EQ(cell->progressTintColor()->geometry(), QRect(left, 94, 90, 3));
        cell->setProgress(1.0f);
        EXPECT_EQ(cell->progressTintColor()->width(), 180);
    }
}

TEST_F(ChatFileCellTest, IconsByExtension) {
    // Matching is case-sensitive and on the bare extension: "PDF", "txt" and an empty extension
    // all fall back to the zip icon, while docx, pptx, mp4, jpeg and png share an icon with a
    // related type.
    const QList<std::pair<QString, QString>> cases{
        {"pdf", "pdf"}, {"docx", "doc"},  {"xls", "xls"}, {"pptx", "ppt"},
        {"mp4", "mov"}, {"jpeg", "bmp"},  {"png", "bmp"}, {"rar", "rar"},
        {"wav", "wav"}, {"text", "text"}, {"wmv", "wmv"}, {"wma", "wma"},
        {"mp3", "mp3"}, {"txt", "zip"},   {"", "zip"},    {"PDF", "zip"}};
    for (const auto& [extension, key] : cases)
        EXPECT_EQ(KFChatRoomFileCell::matchImageWithFileNameExtension(extension),
                  "custom_file_" + key)
            << qPrintable(extension);
}

// A small file sent by an agent never reads as empty in its row.
TEST_F(ChatFileCellTest, ASmallReceivedFileReadsAtLeastOneKilobyte) {
    openRoom();
    KFChatRoomFileCell* row = receiveFile("说明.pdf", pattern(300));
    ASSERT_NE(row, nullptr);
    // 300 bytes show as "1 KB" rather than 0, unlike the standalone cell above, whose message had
    // no size at all and read "0 K".
    EXPECT_EQ(row->fileSize()->text(), "1 KB");
}

TEST_F(ChatFileCellTest, AReceivedFileDownloadsOnTapIntoTheUsersFolderAndThenOpens) {
    // Loading profile "42" makes downloads land under the folder 42 in Documents; without a
    // profile the stored paths differ.
    ASSERT_TRUE(KFProfileManager::sharedInstance().loadProfile("42"));
    openRoom();
    const QByteArray data = pattern(300 * 1024);
    KFChatRoomFileCell* row = receiveFile("季度报告.PDF", data);
    ASSERT_NE(row, nullptr);
    EXPECT_EQ(row->status()->text(), "未下载");
    EXPECT_EQ(row->fileSize()->text(), "300 KB");
    EXPECT_FALSE(row->trackTintColor()->isVisibleTo(row));
    const QString id = row->message().id;
    QList<float> shown;
    // The room is the connection's context, so the lambda is disconnected when the room is
    // destroyed and never writes to the dead local list.
    QObject::connect(&KFTransferProgress::shared(), &KFTransferProgress::changed, room,
                     [&](const QString& changed, float fraction) {
                         // Only this message's fractions are kept, so progress of other transfers
                         // cannot satisfy the checks below.
                         if (changed == id) shown.append(fraction);
                     });

    ui::tapOnWindow(row->chatBackgroudImage());
    ASSERT_TRUE(ui::waitUntil([&] { return stateOf("季度报告.PDF") == "已下载"; }));
    // An upper-case .PDF name is stored under Other, and the message's localPath records the path
    // relative to Documents.
    const QString path = "42/Other/季度报告.PDF";
    QFile stored(Home::documents() + "/" + path);
    ASSERT_TRUE(stored.open(QIODevice::ReadOnly));
    EXPECT_EQ(stored.readAll(), data);
    EXPECT_EQ(ChatKit::sharedInstance()->newestMessages(1).value(0).localPath, path);
    // The bar moved through the parts and went back to empty at the end.
    ASSERT_TRUE(ui::waitUntil([&] { return !shown.isEmpty() && shown.last() == 0.0f; }));
    EXPECT_TRUE(std::any_of(shown.begin(), shown.end(), [](float f) { return f > 0 && f < 1; }));
    // Exactly one download request: the tap fetched the file once.
    EXPECT_EQ(chat->count("download"), 1);

    // Now the tap opens the local copy.
    ui::tapOnWindow(rowOf("季度报告.PDF")->chatBackgroudImage());
    ViewController* root = window->rootViewController();
    ASSERT_TRUE(ui::waitUntil([&] { return root->presentedViewController() != nullptr; }));
    auto* viewer = qobject_cast<KFChatRoomShowFileController*>(root->presentedViewController());
    ASSERT_NE(viewer, nullptr);
    EXPECT_EQ(viewer->filePath(), path);
    // Still one request after the second tap, proving the viewer opened the stored copy and
    // nothing was fetched again.
    EXPECT_EQ(chat->count("download"), 1);
    viewer->backAction();
    ASSERT_TRUE(ui::waitUntil([&] { return root->presentedViewController() == nullptr; }));
}

TEST_F(ChatFileCellTest, ADownloadCutHalfWayKeepsNothingAndCanBeTriedAgain) {
    openRoom();
    // The listing before the file arrives is the baseline; after the failed download the tree must
    // equal it, so no partial file is left.
    const QStringList before = documentFiles();
    receiveFile("大文件.zip", pattern(400 * 1024));
    // From here the fake backend cuts the download part way, as a dropped connection would.
    chat->setFault(backend::ChatService::Fault::DropDownload);
    ui::tapOnWindow(rowOf("大文件.zip")->chatBackgroudImage());
    ASSERT_TRUE(ui::waitUntil([&] { return chat->count("download") == 1; }));
    // Waiting first for the request and then for the state makes sure the failure was handled, not
    // just that no download had started yet.
    ASSERT_TRUE(ui::waitUntil([&] { return stateOf("大文件.zip") == "未下载"; }));
    EXPECT_EQ(documentFiles(), before);
    EXPECT_TRUE(ChatKit::sharedInstance()->newestMessages(1).value(0).localPath.isEmpty());
    // The progress fill is back to zero width after the failure.
    EXPECT_EQ(rowOf("大文件.zip")->progressTintColor()->width(), 0);
    // Signed in again, a new tap fetches the whole file.
    chat->setFault(backend::ChatService::Fault::None);
    // The fault is cleared before signing in again, so the retry runs against a working backend
    // and must fetch the whole file.
    ASSERT_TRUE(signIn());
    ui::tapOnWindow(rowOf("大文件.zip")->chatBackgroudImage());
    ASSERT_TRUE(ui::waitUntil([&] { return stateOf("大文件.zip") == "已下载"; }));
    QFile stored(Home::documents() + "/" + rowOf("大文件.zip")->message().localPath);
    ASSERT_TRUE(stored.open(QIODevice::ReadOnly));
    EXPECT_EQ(stored.readAll(), pattern(400 * 1024));
}

TEST_F(ChatFileCellTest, NamesFromOutsideStayOneFileInsideTheUsersFolder) {
    ASSERT_TRUE(KFProfileManager::sharedInstance().loadProfile("42"));
    openRoom();
    // The path a traversing name would reach one level above Documents; it must never be created.
    const QString outside = QDir::cleanPath(Home::documents() + "/../escaped.txt");
    // Parent traversal with forward slashes, with backslashes, and an absolute path.
    for (const QString& name : {QString("../../escaped.txt"), QString("..\\..\\escaped.txt"),
                                QString("/etc/escaped.txt")}) {
        chat->pushFile(name, "data");
        ASSERT_TRUE(ui::waitUntil([&] { return rowOf(name) != nullptr; })) << qPrintable(name);
        ui::tapOnWindow(rowOf(name)->chatBackgroudImage());
        ASSERT_TRUE(ui::waitUntil([&] { return stateOf(name) == "已下载"; })) << qPrintable(name);
        const QString local = rowOf(name)->message().localPath;
        EXPECT_TRUE(local.startsWith("42/")) << qPrintable(local);
        EXPECT_EQ(local.count('/'), 2) << qPrintable(local);
        EXPECT_TRUE(QFile::exists(Home::documents() + "/" + local)) << qPrintable(local);
    }
    EXPECT_FALSE(QFile::exists(outside));
    EXPECT_FALSE(QFile::exists("/etc/escaped.txt"));
}

// A name longer than a file name can be is shortened, keeping its extension, and the
// download lands under it.
TEST_F(ChatFileCellTest, AReceivedFileWithANameOverAFileSystemsLimitStillDownloads) {
    ASSERT_TRUE(KFProfileManager::sharedInstance().loadProfile("42"));
    openRoom();
    // 120 three-byte characters plus ".pdf" make 364 bytes, over the 255-byte file-name limit
    // checked below.
    const QString name = QString(120, QChar(0x62A5)) + ".pdf";  // 364 bytes of UTF-8
    receiveFile(name, pattern(1000));
    ui::tapOnWindow(rowOf(name)->chatBackgroudImage());
    ASSERT_TRUE(ui::waitUntil([&] { return stateOf(name) == "已下载"; }));
    const QString local = rowOf(name)->message().localPath;
    EXPECT_TRUE(local.startsWith("42/Other/")) << qPrintable(local);
    EXPECT_TRUE(local.endsWith(".pdf")) << qPrintable(local);
    // The limit is measured on the UTF-8 bytes of the last path component, not on characters.
    EXPECT_LE(QFileInfo(local).fileName().toUtf8().size(), 255);
    QFile stored(Home::documents() + "/" + local);
    ASSERT_TRUE(stored.open(QIODevice::ReadOnly));
    EXPECT_EQ(stored.readAll(), pattern(1000));
}

// Names over the limit that share their start are each shortened their own way: every
// download lands in a file of its own, and none takes the place of another.
TEST_F(ChatFileCellTest, LongNamesSharingTheirStartDownloadIntoFilesOfTheirOwn) {
    ASSERT_TRUE(KFProfileManager::sharedInstance().loadProfile("42"));
    openRoom();
    // The three names are 249, 253 and 255 bytes and share their first 245, so shortening by plain
    // cutting could give all three the same name.
    const QString start(245, 'r');
    const QString names[] = {start + ".pdf", start + "2222.pdf", start + "333333.pdf"};
    QStringList locals;
    for (int i = 0; i < 3; ++i) {
        const QString& name = names[i];
        SCOPED_TRACE(name.toUtf8().size());
        // Each file gets different content, 1000, 1001 and 1002 bytes, so a later download
        // overwriting an earlier one shows in the comparison below.
        receiveFile(name, pattern(1000 + i));
        ui::tapOnWindow(rowOf(name)->chatBackgroudImage());
        ASSERT_TRUE(ui::waitUntil([&] { return stateOf(name) == "已下载"; }));
        const QString local = rowOf(name)->message().localPath;
        EXPECT_TRUE(local.startsWith("42/Other/")) << qPrintable(local);
        EXPECT_TRUE(local.endsWith(".pdf")) << qPrintable(local);
        EXPECT_LE(QFileInfo(local).fileName().toUtf8().size(), FileDownloadTool::kMaxNameBytes);
        locals.append(local);
    }
    for (int i = 0; i < 3; ++i) {
        QFile stored(Home::documents() + "/" + locals[i]);
        ASSERT_TRUE(stored.open(QIODevice::ReadOnly)) << qPrintable(locals[i]);
        EXPECT_EQ(stored.readAll(), pattern(1000 + i)) << qPrintable(locals[i]);
    }
    // Exactly three files under 42/Other: no download replaced another and none left an extra file
    // behind.
    EXPECT_EQ(documentFiles().filter("42/Other/").size(), 3);
}

// A picked file the kit refuses makes no row: the room says why.
TEST_F(ChatFileCellTest, APickedFileThatCannotBeSentMakesNoRowAndTheRoomSaysWhy) {
    ASSERT_TRUE(KFProfileManager::sharedInstance().loadProfile("42"));
    const QString folder = Home::documents() + "/42/Doc/";
    QFile big(folder + "big.doc");
    ASSERT_TRUE(big.open(QIODevice::WriteOnly));
    // One byte over the kit's maximum file size, the smallest size it must refuse.
    ASSERT_TRUE(big.resize(ChatKit::kMaxFileBytes + 1));
    big.close();
    QFile gone(folder + "gone.txt");
    ASSERT_TRUE(gone.open(QIODevice::WriteOnly));
    gone.write("soon gone");
    gone.close();
    openRoom();
    struct Case {
        QString name;
        bool removedBeforeDone;
        QString told;
    } cases[] = {{"big.doc", false, "文件超过10M，无法发送"},
                 {"gone.txt", true, "文件不存在，无法发送"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name.toStdString());
        // Clearing earlier toasts makes the contains check below see only the message of this
        // case.
        ui::forgetToasts();
        auto* picker = new KFPickedDocViewController();
        nav->pushViewController(picker, false);
        KFFileTableCell* row = nullptr;
        ASSERT_TRUE(ui::waitUntil([&] {
            for (auto* cell : picker->view()->findChildren<KFFileTableCell*>())
                if (ui::isShown(cell) && cell->fileName()->text() == c.name) row = cell;
            return row != nullptr;
        }));
        ui::tap(row);
        // The file is removed after it is picked but before Done, so the check must happen when
        // sending, not when picking.
        if (c.removedBeforeDone) {
            ASSERT_TRUE(QFile::remove(folder + c.name));
        }
        ui::tap(picker->tabbarView()->doneButton());
        // Done returns to the room, where the refusal is reported as a toast.
        ASSERT_TRUE(ui::waitUntil([&] { return nav->topViewController() == room; }));
        ASSERT_TRUE(ui::waitUntil([&] { return ui::toasts().contains(c.told); }));
        // Pending events are run before counting rows, so a row added by a late send would be
        // seen.
        ui::processEvents();
        EXPECT_EQ(rows(), 0);
        // No message was stored either, not just no row shown.
        EXPECT_TRUE(ChatKit::sharedInstance()->newestMessages(1).isEmpty());
    }
}

TEST_F(ChatFileCellTest, ProgressShowsOnItsOwnMessagesRowOnlyAlsoAfterRowsAreReused) {
    openRoom();
    receiveFile("a.doc", "a");
    receiveFile("b.doc", "b");
    const QString a = rowOf("a.doc")->message().id;
    // A download of a shows as under way (the state the kit keeps while it runs).
    KFTransferProgress::shared().setFraction(a, 0.5f);
    EXPECT_EQ(rowOf("a.doc")->progressTintColor()->width(), 90);
    EXPECT_EQ(rowOf("b.doc")->progressTintColor()->width(), 0);
    // The table lays its rows out anew: each row keeps its own message's progress.
    room->chatTableView()->reloadData();
    ui::processEvents();
    EXPECT_EQ(rowOf("a.doc")->progressTintColor()->width(), 90);
    EXPECT_EQ(rowOf("b.doc")->progressTintColor()->width(), 0);
    // Setting the fraction back to 0 empties the fill, as at the end of a download.
    KFTransferProgress::shared().setFraction(a, 0.0f);
    EXPECT_EQ(rowOf("a.doc")->progressTintColor()->width(), 0);
}

TEST_F(ChatFileCellTest, AnOwnFileIsSentWithItsProgressAndOpensFromItsRow) {
    openRoom();
    // The picked file sits in Documents/Picked, and the send call below gets its path relative to
    // Documents.
    QDir().mkpath(Home::documents() + "/Picked");
    QFile file(Home::documents() + "/Picked/清单.xlsx");
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(pattern(2048));
    file.close();
    QList<float> shown;
    QObject::connect(&KFTransferProgress::shared(), &KFTransferProgress::changed, room,
                     [&](const QString&, float fraction) { shown.append(fraction); });
    // The arguments are the shown name, the size text and the path relative to Documents.
    room->sendFileMessageWithName("清单.xlsx", "2 KB", "Picked/清单.xlsx");
    ASSERT_TRUE(ui::waitUntil([&] { return stateOf("清单.xlsx") == "已上传"; }));
    const auto sent = chat->frames("send");
    ASSERT_EQ(sent.size(), 1);
    EXPECT_EQ(sent[0].value("fileName").toString(), "清单.xlsx");
    // The send frame carries the file content base64-encoded; it must decode to the exact bytes
    // written above.
    EXPECT_EQ(QByteArray::fromBase64(sent[0].value("data").toString().toLatin1()), pattern(2048));
    // The upload reports a fraction of 1.0 before the test moves on.
    ASSERT_TRUE(ui::waitUntil([&] { return shown.contains(1.0f); }));
    EXPECT_EQ(rowOf("清单.xlsx")->fileImageView()->image().isNull(), false);

    ui::tapOnWindow(rowOf("清单.xlsx")->chatBackgroudImage());
    ViewController* root = window->rootViewController();
    ASSERT_TRUE(ui::waitUntil([&] { return root->presentedViewController() != nullptr; }));
    auto* viewer = qobject_cast<KFChatRoomShowFileController*>(root->presentedViewController());
    ASSERT_NE(viewer, nullptr);
    EXPECT_EQ(viewer->filePath(), "Picked/清单.xlsx");
    // No download request: a sent file opens from the path it was sent from.
    EXPECT_EQ(chat->count("download"), 0);
    viewer->backAction();
    ASSERT_TRUE(ui::waitUntil([&] { return root->presentedViewController() == nullptr; }));
}

TEST_F(ChatFileCellTest, AReceivedVoiceMessageIsKeptInDocumentsUnderItsText) {
    openRoom();
    // The "ID3" prefix gives the payload the start of an MP3 file; the rest is the test pattern.
    const QByteArray mp3 = QByteArray("ID3") + pattern(5000);
    chat->pushVoice(mp3, 4);
    ASSERT_TRUE(ui::waitUntil([&] {
        const auto list = ChatKit::sharedInstance()->newestMessages(1);
        // The store is polled until its newest message's text names an .mp3 file, which is when
        // the voice was saved.
        return !list.isEmpty() && list[0].text.endsWith(".mp3");
    }));
    const ChatMessage voice = ChatKit::sharedInstance()->newestMessages(1)[0];
    EXPECT_EQ(voice.kind, ChatMessageKind::kVoice);
    // The length is kept as the string "4", as given to pushVoice.
    EXPECT_EQ(voice.voiceLength, "4");
    // The text is a bare file name with no folder, and the file sits directly in Documents.
    EXPECT_FALSE(voice.text.contains('/'));
    QFile stored(Home::documents() + "/" + voice.text);
    ASSERT_TRUE(stored.open(QIODevice::ReadOnly));
    EXPECT_EQ(stored.readAll(), mp3);
}

// An agent sends a file and later a corrected one of the same name: the second lands beside
// the first, each row opens the content it received, also in the room of the next start, and
// the file list shows every one of them by its name.
TEST_F(ChatFileCellTest, FilesOfOneNameEachKeepTheContentTheyReceivedAlsoAfterARestart) {
    ASSERT_TRUE(KFProfileManager::sharedInstance().loadProfile("42"));
    openRoom();
    const QString name = "报价单.pdf";
    const QByteArray sent[] = {pattern(1000), pattern(2000), pattern(3000)};
    // The first file keeps the plain name and the next ones get (1) and (2) before the extension.
    const QString paths[] = {"42/Other/报价单.pdf", "42/Other/报价单(1).pdf",
                             "42/Other/报价单(2).pdf"};
    receiveFile(name, sent[0]);
    download(name, 0);
    receiveAnother(name, sent[1], 1);
    download(name, 1);
    // The restart falls between the second and third files, so the third name must be chosen from
    // what is already stored, not from a count kept in memory.
    restart();
    // After the restart both earlier rows must come back from the store before the third file
    // arrives.
    ASSERT_TRUE(ui::waitUntil([&] { return rowsOf(name).size() == 2; }));
    receiveAnother(name, sent[2], 2);
    download(name, 2);
    EXPECT_EQ(chat->count("download"), 3);

    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(openedBy(rowsOf(name).value(i)), paths[i]);
        EXPECT_EQ(storedAt(paths[i]), sent[i]);
    }
    // Still three requests: opening each row used its stored copy.
    EXPECT_EQ(chat->count("download"), 3);

    auto* picker = new KFPickedOtherViewController();
    nav->pushViewController(picker, false);
    QStringList listed;
    ASSERT_TRUE(ui::waitUntil([&] {
        listed.clear();
        for (auto* cell : picker->view()->findChildren<KFFileTableCell*>())
            if (ui::isShown(cell)) listed.append(cell->fileName()->text());
        listed.sort();
        // Polled until exactly three files are shown, then compared sorted, so listing order does
        // not matter.
        return listed.size() == 3;
    }));
    EXPECT_EQ(listed, (QStringList{"报价单(1).pdf", "报价单(2).pdf", "报价单.pdf"}));
}

// The disk fills while a second file of one name is written beside the first: its row shows
// 未下载 and leaves nothing in the folder, the first file and its row stay as they were, and
// once there is room a tap keeps the second beside the first.
TEST_F(ChatFileCellTest, ASecondFileOfOneNameThatFindsTheDiskFullLeavesTheFirstAsItWas) {
    ASSERT_TRUE(KFProfileManager::sharedInstance().loadProfile("42"));
    openRoom();
    const QString name = "报价单.pdf";
    const QByteArray first = pattern(1000);
    const QByteArray second = pattern(600 * 1024);
    receiveFile(name, first);
    download(name, 0);
    receiveAnother(name, second, 1);
    // Snapshot of the folder before the failing write; it must be unchanged afterwards.
    const QStringList before = QDir(Home::documents() + "/42/Other").entryList(QDir::Files);
    {
        // While this guard lives, writes are held to 256 KB, less than the 600 KB second file, so
        // its download fails part way; leaving the block lifts the limit.
        const FileSizeLimit full(256 * 1024);
        ui::tapOnWindow(rowsOf(name).value(1)->chatBackgroudImage());
        // A longer timeout than usual, since the failure only shows after enough of the file has
        // been written.
        ASSERT_TRUE(ui::waitUntil([&] { return stateOfRow(name, 1) == "未下载"; }, 10000));
    }
    EXPECT_EQ(QDir(Home::documents() + "/42/Other").entryList(QDir::Files), before);
    EXPECT_EQ(storedAt("42/Other/报价单.pdf"), first);
    // The first row still opens the first file: the failure did not take its name or its stored
    // path.
    EXPECT_EQ(openedBy(rowsOf(name).value(0)), "42/Other/报价单.pdf");

    // With room again, the second file gets the (1) name beside the first, not the plain name.
    download(name, 1);
    EXPECT_EQ(openedBy(rowsOf(name).value(1)), "42/Other/报价单(1).pdf");
    EXPECT_EQ(storedAt("42/Other/报价单(1).pdf"), second);
    EXPECT_EQ(storedAt("42/Other/报价单.pdf"), first);
}

// Two files of one name downloading at once never pick the same place: each row ends with
// the content it received, the second beside the first, within what a file name can hold.
TEST_F(ChatFileCellTest, DownloadsOfOneNameAtOnceEachLandInAFileOfTheirOwn) {
    const QString longName = QString(120, QChar(0x62A5)) + ".pdf";  // 364 bytes of UTF-8
    const struct {
        QString name;
        // For the long name, the shortened form is not known to the test, so only length,
        // extension and content are checked.
        QString besideName;  // empty: the name shortened, unknown here
    } cases[] = {{"报价单.pdf", "报价单(1).pdf"}, {longName, ""}};
    openRoom();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name.toStdString());
        const QString& name = c.name;
        receiveFile(name, pattern(1000));
        receiveAnother(name, pattern(2000), 1);
        // Download answers are held back, so both requests are in flight before either file is
        // written.
        chat->holdAnswers("download");
        const int asked = chat->count("download");
        ui::tapOnWindow(rowsOf(name)[0]->chatBackgroudImage());
        ASSERT_TRUE(ui::waitUntil([&] { return stateOfRow(name, 0) == "下载中"; }));
        ui::tapOnWindow(rowsOf(name)[1]->chatBackgroudImage());
        // Two new requests seen together proves the second tap started its own download while the
        // first was still waiting.
        ASSERT_TRUE(ui::waitUntil([&] { return chat->count("download") == asked + 2; }));
        ASSERT_TRUE(ui::waitUntil([&] { return stateOfRow(name, 1) == "下载中"; }));
        // Both answers go out now, so both files are placed at nearly the same time.
        chat->releaseHeld();
        ASSERT_TRUE(ui::waitUntil(
            [&] { return stateOfRow(name, 0) == "已下载" && stateOfRow(name, 1) == "已下载"; }));
        const QString first = rowsOf(name)[0]->message().localPath;
        const QString second = rowsOf(name)[1]->message().localPath;
        EXPECT_NE(first, second);
        for (const QString& local : {first, second}) {
            EXPECT_TRUE(local.endsWith(".pdf")) << qPrintable(local);
            EXPECT_LE(local.toUtf8().size(), FileDownloadTool::kMaxNameBytes) << qPrintable(local);
        }
        if (!c.besideName.isEmpty()) {
            const QString fitted = KFProfileManager::sharedInstance().checkFileExtension(name);
            // Compared as sets, because which row takes the plain name and which the (1) name may
            // depend on the order the answers finish.
            EXPECT_EQ(QSet<QString>({first, second}), QSet<QString>({fitted, c.besideName}));
        }
        // Each row's path holds its own content: row 0 received 1000 bytes and row 1 received
        // 2000.
        EXPECT_EQ(storedAt(first), pattern(1000));
        EXPECT_EQ(storedAt(second), pattern(2000));
    }
}

// The app ends while a file downloads (killed: its kit never tears down). At the next start
// the row shows the file not downloaded, and a tap fetches it.
TEST_F(ChatFileCellTest, ADownloadCutByTheAppsEndShowsNotDownloadedAtTheNextStart) {
    openRoom();
    const QString name = "合同.docx";
    const QByteArray data = pattern(5000);
    receiveFile(name, data);
    // The answer is held so the download stays under way while the store is copied.
    chat->holdAnswers("download");
    ui::tapOnWindow(rowOf(name)->chatBackgroudImage());
    ASSERT_TRUE(ui::waitUntil([&] { return stateOf(name) == "下载中"; }));
    // The store as the ended app leaves it on disk.
    const QString storePath = ChatKit::sharedInstance()->storePath();
    QByteArray leftOnDisk;
    {
        // The store is copied only while it is held and free, so the copy is not taken in the
        // middle of a write; if it is busy, holding is tried again until it succeeds.
        ChatMessageStore::Hold hold = ChatKit::sharedInstance()->holdStoreIfFree();
        ASSERT_TRUE(ui::waitUntil([&] {
            if (!hold.held()) hold = ChatKit::sharedInstance()->holdStoreIfFree();
            return hold.held();
        }));
        QFile file(storePath);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        // This copy records the message as downloading, as a killed app would leave it.
        leftOnDisk = file.readAll();
    }
    nav->popViewController(false);
    ASSERT_TRUE(ui::waitUntil([&] { return room.isNull(); }));
    // The kit is reset before the held answer is released, so that answer reaches no running kit
    // and cannot finish the download.
    ChatKit::resetForTesting();
    chat->releaseHeld();
    QFile file(storePath);
    // The saved bytes are written back over whatever the torn-down kit wrote, restoring the store
    // as the ended app left it.
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    ASSERT_EQ(file.write(leftOnDisk), leftOnDisk.size());
    file.close();

    ASSERT_TRUE(signIn());
    openRoom();
    ASSERT_TRUE(ui::waitUntil([&] { return rowOf(name) != nullptr; }));
    // At the next start a download left under way reads as not downloaded, with no bar shown.
    EXPECT_EQ(stateOf(name), "未下载");
    EXPECT_FALSE(rowOf(name)->trackTintColor()->isVisibleTo(rowOf(name)));
    ui::tapOnWindow(rowOf(name)->chatBackgroudImage());
    ASSERT_TRUE(ui::waitUntil([&] { return stateOf(name) == "已下载"; }));
    // A new tap fetches the whole file, and the stored bytes match what was sent.
    EXPECT_EQ(storedAt(rowOf(name)->message().localPath), data);
}
