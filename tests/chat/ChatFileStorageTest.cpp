/*
 * Checks KFProfileManager and KFFileManager against real files under Home::documents(). It covers
 * where a name lands by extension with and without a loaded user, the folders and last-login file
 * a profile load writes, listing files of a kind with their size texts, and path handling that
 * keeps operations inside Documents. The fixture's writeFile makes files of a given size, with
 * paths relative to Documents.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QJsonObject>

#include "chat/files/KFFileManager.h"
#include "chat/files/KFProfileManager.h"
#include "platform/Home.h"
#include "support/AppTest.h"

namespace {
class ChatFileStorageTest : public AppTest {
protected:
    KFProfileManager& profiles() { return KFProfileManager::sharedInstance(); }
    // Sizes the file with resize, so a 5000000-byte file needs no data buffer.
    void writeFile(const QString& relativePath, qint64 size) {
        const QString path = Home::documents() + "/" + relativePath;
        QDir().mkpath(QFileInfo(path).path());
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        ASSERT_TRUE(file.resize(size));
    }
};

TEST_F(ChatFileStorageTest, KindsByExtensionWithAndWithoutAChatUser) {
    struct Case {
        const char* name;
        const char* withoutUser;
        const char* withUser;
    } cases[] = {
        {"Report.DOCX", "Report.DOCX", "u/Doc/Report.DOCX"},
        {"a.jpeg", "a.jpeg", "u/Image/a.jpeg"},
        {"b.caf", "b.caf", "u/Audio/b.caf"},
        {"c.rmvb", "c.rmvb", "u/Video/c.rmvb"},
        {"d.pdf", "d.pdf", "u/Other/d.pdf"},
        {"README", "README", "u/Other/README"},
        {"notes.text", "notes.text", "u/Doc/notes.text"},
        // Names from outside become one component inside the folder.
        {"report.final/notes", "report.final_notes", "u/Other/report.final_notes"},
        {"../../etc/passwd", ".._.._etc_passwd", "u/Other/.._.._etc_passwd"},
        {"..", "_", "u/Other/_"},
        {"a\\b.txt", "a_b.txt", "u/Doc/a_b.txt"},
        {"", "_", "u/Other/_"},
    };
    // Without a user each name comes back only made into a single component, with no folder.
    for (const Case& c : cases)
        EXPECT_EQ(profiles().checkFileExtension(QString::fromUtf8(c.name)), c.withoutUser)
            << c.name;
    // Kinds 0 to 4 all list nothing while no user is loaded.
    for (int kind = 0; kind <= 4; ++kind)
        EXPECT_TRUE(profiles().getFilesAttributes(kind).isEmpty());

    EXPECT_TRUE(profiles().loadProfile("u"));
    // With user u the folder follows the extension regardless of case; .text is Doc, .pdf and
    // names without an extension are Other; slashes, backslashes and dots next to them become
    // underscores, and a bare ".." or an empty name becomes "_".
    for (const Case& c : cases)
        EXPECT_EQ(profiles().checkFileExtension(QString::fromUtf8(c.name)), c.withUser) << c.name;
    // An embedded NUL character also becomes an underscore.
    EXPECT_EQ(profiles().checkFileExtension(QString("x") + QChar(0) + ".png"), "u/Image/x_.png");
}

TEST_F(ChatFileStorageTest, LoadingAProfileMakesOwnerOnlyFoldersAndKeepsNoPassword) {
    EXPECT_TRUE(profiles().loadProfile("1001"));
    for (const char* folder : {"1001", "1001/Doc", "1001/Image", "1001/Audio", "1001/Video",
                               "1001/Other", "1001/SendVideo"}) {
        const QFileInfo info(Home::documents() + "/" + folder);
        EXPECT_TRUE(info.isDir()) << folder;
        // Group read and other read and execute bits must all be clear on each folder.
        EXPECT_EQ(info.permissions() & (QFile::ReadGroup | QFile::ReadOther | QFile::ExeOther),
                  QFile::Permissions())
            << folder;
    }
    QFile lastLogin(Home::documents() + "/lastlogin.plist");
    ASSERT_TRUE(lastLogin.open(QIODevice::ReadOnly));
    const QByteArray content = lastLogin.readAll();
    EXPECT_TRUE(content.contains("1001"));
    // The last-login file names the user but holds no "PASSWORD" entry.
    EXPECT_FALSE(content.contains("PASSWORD"));
    EXPECT_EQ(profiles().currentUser(), "1001");

    // A second user switches every reader at once; the first user's files stay.
    writeFile("1001/Doc/a.txt", 10);
    // Switching to 1002 empties the Doc list; switching back to 1001 finds a.txt again, so files
    // stay.
    EXPECT_TRUE(profiles().loadProfile("1002"));
    EXPECT_TRUE(profiles().getFilesAttributes(0).isEmpty());
    EXPECT_TRUE(profiles().loadProfile("1001"));
    EXPECT_EQ(profiles().getFilesAttributes(0).size(), 1);

    // A user name that would leave Documents stays one folder inside it.
    EXPECT_TRUE(profiles().loadProfile("../evil"));
    EXPECT_TRUE(QFileInfo(Home::documents() + "/.._evil/Doc").isDir());
    EXPECT_FALSE(QFileInfo::exists(homePath() + "/evil"));
}

TEST_F(ChatFileStorageTest, ListsFilesOfAKindWithSizeTextsButNoFolders) {
    profiles().loadProfile("u");
    writeFile("u/Doc/small.txt", 400);
    // A file in a subfolder is listed by its relative name x/y.txt; the folder itself gets no row.
    writeFile("u/Doc/x/y.txt", 1048575);
    writeFile("u/Doc/big.doc", 1048576);
    writeFile("u/Doc/empty.txt", 0);
    writeFile("u/Audio/a.mp3", 5000000);
    QMap<QString, QString> sizes;
    QMap<QString, QString> paths;
    for (const KFFileModel& file : profiles().getFilesAttributes(KFProfileManager::Doc)) {
        sizes[file.fileName] = file.fileSize;
        paths[file.fileName] = file.filePath;
        EXPECT_EQ(file.fileDate.size(), 11) << file.fileDate.toStdString();
    }
    EXPECT_EQ(sizes, (QMap<QString, QString>{{"small.txt", "1 KB"},
                                             {"x/y.txt", "1024 KB"},
                                             {"big.doc", "1 MB"},
                                             {"empty.txt", "0 KB"}}));
    EXPECT_EQ(paths["x/y.txt"], "u/Doc/x/y.txt");
    const QList<KFFileModel> audio = profiles().getFilesAttributes(KFProfileManager::Audio);
    ASSERT_EQ(audio.size(), 1);
    EXPECT_EQ(audio[0].fileSize, "5 MB");
    // Kinds outside the range, 7 and -1, give empty lists.
    EXPECT_TRUE(profiles().getFilesAttributes(7).isEmpty());
    EXPECT_TRUE(profiles().getFilesAttributes(-1).isEmpty());
}

// Below 1048576 bytes the text is bytes / 1024 rounded, at least 1 KB when nonzero; from there it
// is MB, e.g. 5000000 gives 4.77 rounded to 5, and 2^50 bytes give 2^30 MB with no larger unit.
TEST_F(ChatFileStorageTest, SizeTextsAtTheirThresholds) {
    struct Case {
        qint64 bytes;
        const char* text;
    } cases[] = {{0, "0 KB"},
                 // A file with anything in it never reads as empty.
                 {1, "1 KB"},
                 {400, "1 KB"},
                 {1000, "1 KB"},
                 {1048575, "1024 KB"},
                 {1048576, "1 MB"},
                 {5000000, "5 MB"},
                 {qint64(1) << 50, "1073741824 MB"}};
    for (const Case& c : cases) EXPECT_EQ(KFProfileManager::sizeText(c.bytes), c.text) << c.bytes;
}

TEST_F(ChatFileStorageTest, AStrayOrBrokenSignInFileMeansNoUser) {
    // Not JSON, not an object, a name that is no string and an empty name each mean no current
    // user.
    for (const QByteArray& content :
         {QByteArray("not json"), QByteArray("[1,2]"), QByteArray("{\"LASTLOGIN_NAME\": 5}"),
          QByteArray("{\"LASTLOGIN_NAME\": \"\"}")}) {
        QFile file(Home::documents() + "/lastlogin.plist");
        // Truncate makes each content replace the previous one whole.
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(content);
        file.close();
        EXPECT_EQ(profiles().currentUser(), "") << content.constData();
        // With no user, names get no folder prefix.
        EXPECT_EQ(profiles().checkFileExtension("a.txt"), "a.txt");
    }
}

TEST_F(ChatFileStorageTest, FileManagerStaysInsideDocuments) {
    // The first create succeeds; creating the same folder again returns false.
    EXPECT_TRUE(KFFileManager::createFolder("a/b"));
    EXPECT_FALSE(KFFileManager::createFolder("a/b"));
    EXPECT_FALSE(KFFileManager::createFolder("../outside"));
    EXPECT_FALSE(QFileInfo::exists(homePath() + "/outside"));
    // "a/../../x" resolves outside Documents, so fullPath is empty, as it is for empty input.
    EXPECT_TRUE(KFFileManager::fullPath("a/../../x").isEmpty());
    EXPECT_TRUE(KFFileManager::fullPath("").isEmpty());
    // Empty for a missing folder; otherwise the names directly inside, here only "b".
    EXPECT_FALSE(KFFileManager::getFileNames("missing"));
    EXPECT_EQ(KFFileManager::getFileNames("a").value(), QStringList{"b"});
    // Paths that leave Documents are refused for both writing and reading.
    EXPECT_TRUE(KFFileManager::writeDictionary(QJsonObject(), "../x.plist").isEmpty());
    EXPECT_FALSE(KFFileManager::readDictionary("../x.plist"));
    EXPECT_FALSE(KFFileManager::getFileAttributes("missing"));
}
}  // namespace
