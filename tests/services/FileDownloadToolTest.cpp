#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QThread>

#include "platform/Home.h"
#include "services/FileDownloadTool.h"
#include "support/AppTest.h"
#include "support/RawAnswerServer.h"

using backend::Request;
using backend::Response;

namespace {
// What the completion reported: how often it ran, whether it succeeded after the call had
// returned, the saved name, and whether it ran on the GUI thread.
struct DownloadResult {
    int calls = 0;
    bool ok = false;
    QString name;
    bool onGuiThread = false;
};

class FileDownloadToolTest : public AppTest {
protected:
    void SetUp() override {
        AppTest::SetUp();
        // The lambda reads `served` when each request arrives, so a test that assigns `served`
        // changes the answer to its next download.
        backend->route("/files/*", [this](const Request&) { return served; });
    }

    DownloadResult download(const QString& url, const QString& name) {
        DownloadResult result;
        // Stays false while downloadFileFromURL is still running, so a completion called from
        // inside that call can be told apart.
        bool returned = false;
        FileDownloadTool::sharedInstance()->downloadFileFromURL(
            url, name, [&](bool ok, const QString& saved) {
                ++result.calls;
                // A success reported before the call returned counts as a failure, so the tool
                // must finish asynchronously.
                result.ok = ok && returned;
                result.name = saved;
                result.onGuiThread = QThread::currentThread() == qApp->thread();
            });
        returned = true;
        // The task may be null, for example when an address is refused before any request starts.
        // Its URL is checked only when a task exists.
        if (auto* task = FileDownloadTool::sharedInstance()->downloadTask()) {
            EXPECT_EQ(task->url(), QUrl(url));
        }
        // The address goes into the failure message so a timeout in a loop shows which case hung.
        EXPECT_TRUE(ui::waitUntil([&] { return result.calls > 0; }, 10000)) << url.toStdString();
        // One more round of events lets a late second completion run, so the count check below can
        // catch it.
        ui::processEvents();
        EXPECT_EQ(result.calls, 1) << url.toStdString();
        EXPECT_TRUE(result.onGuiThread);
        return result;
    }

    QString files() const { return backend->baseUrl() + "files/"; }

    // Every file under the home folder apart from the preferences.
    QStringList filesInHome() const {
        QStringList found;
        // Hidden files are included, so a name starting with '.' is still found. Subdirectories
        // are searched, so a file that escaped caches but stayed under home is counted.
        QDirIterator it(homePath(), QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString path = it.next();
            // Anything whose path starts with the preferences path is skipped, whether it is the
            // file itself or a folder below it.
            if (!path.startsWith(Home::preferences())) found.append(path);
        }
        return found;
    }

    Response served = Response::bytes("%PDF-1.4 material", "application/pdf");
};

TEST_F(FileDownloadToolTest, SavesTheBodyInTheCachesFolderUnderAStampedName) {
    const QString names[] = {"报告 第1版.pdf", "notes.txt"};
    for (const QString& name : names) {
        const DownloadResult result = download(files() + "material.pdf", name);
        ASSERT_TRUE(result.ok);
        // The saved name must be 17 digits, an underscore, then the given name unchanged. For
        // "notes.txt" that is 17 digits followed by "_notes.txt".
        EXPECT_TRUE(QRegularExpression("^\\d{17}_" + QRegularExpression::escape(name) + "$")
                        .match(result.name)
                        .hasMatch())
            << result.name.toStdString();
        QFile file(Home::caches() + "/" + result.name);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        EXPECT_EQ(file.readAll(), "%PDF-1.4 material");
        // None of the user, group or other execute bits may be set on the saved file.
        EXPECT_FALSE(QFileInfo(file).permissions() &
                     (QFile::ExeUser | QFile::ExeGroup | QFile::ExeOther));
    }
}

TEST_F(FileDownloadToolTest, SameAddressTwiceGivesTwoFiles) {
    auto* tool = FileDownloadTool::sharedInstance();
    // Two calls for the same name must already differ, so two downloads started in the same
    // instant cannot overwrite each other.
    EXPECT_NE(tool->fileName("a.pdf"), tool->fileName("a.pdf"));
    const DownloadResult first = download(files() + "a.pdf", "a.pdf");
    const DownloadResult second = download(files() + "a.pdf", "a.pdf");
    ASSERT_TRUE(first.ok && second.ok);
    EXPECT_NE(first.name, second.name);
    // Exactly two files on disk shows the second download did not replace the first.
    EXPECT_EQ(filesInHome().size(), 2);
}

TEST_F(FileDownloadToolTest, NamesFromOutsideStayInsideTheCachesFolder) {
    // Parent references, a slash path, a bare "..", backslashes, an embedded NUL and an empty name
    // each still have to produce a plain file in caches.
    const QString names[] = {"../../../evil.txt",
                             "a/b/../c.txt",
                             "..",
                             "\\..\\x.txt",
                             QString("a") + QChar(0) + "b",
                             ""};
    for (const QString& name : names) {
        const DownloadResult result = download(files() + "x", name);
        ASSERT_TRUE(result.ok) << name.toStdString();
        // A saved name with no '/' cannot point into a subfolder or up out of caches.
        EXPECT_FALSE(result.name.contains('/')) << result.name.toStdString();
        EXPECT_TRUE(QFileInfo::exists(Home::caches() + "/" + result.name));
    }
    const QStringList found = filesInHome();
    // One file for each of the six names, so no two sanitised names collided.
    EXPECT_EQ(found.size(), std::size(names));
    for (const QString& path : found)
        EXPECT_EQ(QFileInfo(path).absolutePath(), QDir(Home::caches()).absolutePath())
            << path.toStdString();
}

TEST_F(FileDownloadToolTest, LongNamesAreShortenedToTheFileSystemsLimitKeepingTheExtension) {
    struct Case {
        QString name;
        QString extension;  // what the saved name ends with
    };
    // Lengths in UTF-8: 242 bytes, 405 bytes, 600 + 5 bytes (each 报 is 3 bytes), and 150 ASCII
    // bytes plus 60 multi-byte characters. In the last case the extension itself is overlong, so
    // only its final ten 'd's are expected to survive.
    const Case cases[] = {
        {QString(238, 'a') + ".pdf", ".pdf"},
        {QString(400, 'b') + ".docx", ".docx"},
        {QString(200, QChar(u'报')) + ".xlsx", ".xlsx"},
        {QString(150, 'c') + QString::fromUtf8("\xF0\x9F\x98\x80").repeated(60) + ".txt", ".txt"},
        {"report." + QString(300, 'd'), QString(10, 'd')},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name.left(20).toStdString());
        const DownloadResult result = download(files() + "material.pdf", c.name);
        ASSERT_TRUE(result.ok);
        // The saved name, stamp included, may take at most 255 - 7 = 248 bytes in UTF-8.
        EXPECT_LE(result.name.toUtf8().size(), 255 - 7);
        EXPECT_TRUE(result.name.endsWith(c.extension)) << result.name.toStdString();
        // Whole characters only: the name reads back as it was written.
        EXPECT_EQ(QString::fromUtf8(result.name.toUtf8()), result.name);
        EXPECT_FALSE(result.name.contains(QChar::ReplacementCharacter));
        QFile file(Home::caches() + "/" + result.name);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        EXPECT_EQ(file.readAll(), "%PDF-1.4 material");
    }
}

// Each address must reach the server decoded exactly once. An existing escape arrives as its
// character, raw spaces and CJK are escaped once on the way out, and a bare '%' with no hex digits
// after it arrives as it is.
TEST_F(FileDownloadToolTest, EscapesAnAddressOnlyOnce) {
    struct Case {
        QString address;
        QString pathSeen;
    } cases[] = {
        {"files/a%20b.pdf", "/files/a b.pdf"},
        {"files/报告 1.pdf", "/files/报告 1.pdf"},
        {"files/%E6%8A%A5.pdf", "/files/报.pdf"},
        {"files/100%.pdf", "/files/100%.pdf"},
    };
    for (const Case& c : cases) {
        // The log is cleared so requests() holds only this download's traffic. Exactly one request
        // means no retry and no second, re-escaped fetch.
        backend->clearLog();
        ASSERT_TRUE(download(backend->baseUrl() + c.address, "f.pdf").ok)
            << c.address.toStdString();
        ASSERT_EQ(backend->requests().size(), 1);
        EXPECT_EQ(backend->requests()[0].path, c.pathSeen) << c.address.toStdString();
    }
}

TEST_F(FileDownloadToolTest, FailuresGiveNoAndLeaveNoFile) {
    // A default Response with dropConnection set closes the connection instead of answering.
    Response dropped;
    dropped.dropConnection = true;
    struct Case {
        const char* name;
        Response response;
        QString address;
    } cases[] = {
        {"not found", Response::notFound(), {}},
        {"server error", Response::bytes("oops", "text/plain", 500), {}},
        {"dropped", dropped, {}},
        {"unreachable", {}, "http://127.0.0.1:1/files/a.pdf"},
        {"local file", {}, "file:///etc/passwd"},
        {"other scheme", {}, "ftp://127.0.0.1/a.pdf"},
        {"empty address", {}, ""},
        {"no host", {}, "http:///a.pdf"},
    };
    for (const Case& c : cases) {
        // For the cases with their own address this response is set but never requested.
        served = c.response;
        const DownloadResult result =
            download(c.address.isNull() ? files() + "a.pdf" : c.address, "a.pdf");
        EXPECT_FALSE(result.ok) << c.name;
        EXPECT_EQ(result.name, "") << c.name;
    }
    // Not even a partial file may remain after any of the eight failures.
    EXPECT_TRUE(filesInHome().isEmpty()) << filesInHome().join(", ").toStdString();
}

TEST_F(FileDownloadToolTest, EmptyAndLargeBodiesAreSavedWhole) {
    // 12 * 1024 * 1024 = 12,582,912 bytes of 'z'. The other body is empty, which must still give a
    // zero-length file and success.
    const QByteArray large(12 * 1024 * 1024, 'z');
    const QByteArray bodies[] = {QByteArray(), large};
    for (const QByteArray& body : bodies) {
        served = Response::bytes(body, "application/octet-stream");
        const DownloadResult result = download(files() + "big.bin", "big.bin");
        ASSERT_TRUE(result.ok) << body.size();
        EXPECT_EQ(QFileInfo(Home::caches() + "/" + result.name).size(), body.size());
    }
}

// A material may be larger than an API answer, but not without end: a body over the
// download's own bound fails the download, by its declared length before any of it comes,
// or as a stream that never ends arrives, and leaves no file behind.
TEST_F(FileDownloadToolTest, ABodyOverTheBoundFailsAndLeavesNoFile) {
    FileDownloadTool* tool = FileDownloadTool::sharedInstance();
    // The bound must lie above 8 MiB.
    EXPECT_GT(FileDownloadTool::kMaxFileBytes, qint64(8) * 1024 * 1024);

    // The header declares kMaxFileBytes + 1 body bytes, then the body is only dripped out slowly.
    RawAnswerServer promise("HTTP/1.1 200 OK\r\nContent-Type: application/pdf\r\nContent-Length: " +
                                QByteArray::number(FileDownloadTool::kMaxFileBytes + 1) +
                                "\r\n\r\n",
                            RawAnswerServer::Drip, 1000);
    const DownloadResult declared = download(promise.baseUrl() + "big.pdf", "big.pdf");
    EXPECT_FALSE(declared.ok);
    EXPECT_EQ(declared.name, "");
    // Fewer than 5 body bytes had been written when the download failed, so the declared length
    // alone must reject it.
    EXPECT_LT(promise.bodyBytesWritten(), 5);

    // The shared instance keeps this 4 MiB bound for the rest of the test, including the final
    // whole-body download.
    tool->setMaxFileBytesForTesting(4 * 1024 * 1024);
    // A chunked body that never ends has no declared length, so only the bytes counted while
    // arriving can stop it.
    RawAnswerServer stream(
        "HTTP/1.1 200 OK\r\nContent-Type: video/mp4\r\nTransfer-Encoding: chunked\r\n\r\n",
        RawAnswerServer::Endless);
    const DownloadResult endless = download(stream.baseUrl() + "clip.mp4", "clip.mp4");
    EXPECT_FALSE(endless.ok);
    EXPECT_EQ(endless.name, "");
    // The client must close the connection. Under 64 MiB written shows it stopped reading soon
    // after passing the 4 MiB bound.
    ASSERT_TRUE(ui::waitUntil([&] { return stream.clientHungUp(); }));
    EXPECT_LT(stream.bodyBytesWritten(), 64 * 1024 * 1024);
    EXPECT_TRUE(filesInHome().isEmpty()) << filesInHome().join(", ").toStdString();

    // Up to the bound the body is saved whole.
    served = Response::bytes(QByteArray(4 * 1024 * 1024, 'm'), "application/octet-stream");
    const DownloadResult whole = download(files() + "whole.bin", "whole.bin");
    ASSERT_TRUE(whole.ok);
    EXPECT_EQ(QFileInfo(Home::caches() + "/" + whole.name).size(), 4 * 1024 * 1024);
}
}  // namespace
