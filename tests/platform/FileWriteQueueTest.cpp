#include <QDir>
#include <QFile>

#include "platform/CredentialStore.h"
#include "platform/FileWriteQueue.h"
#include "support/AppTest.h"
#include "support/ResourceLimits.h"

namespace {
QByteArray onDisk(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}
}  // namespace

class FileWriteQueueTest : public AppTest {
protected:
    FileWriteQueue& queue() { return FileWriteQueue::shared(); }
};

TEST_F(FileWriteQueueTest, WritesAreReadBackAtOnceAndReachTheDiskInTheOrderAsked) {
    const QString path = homePath() + "/made/later/state.json";
    EXPECT_FALSE(queue().read(path));
    for (int i = 0; i < 50; ++i) queue().write(path, QByteArray::number(i).repeated(1000));
    // Done only once the GUI thread hears of it.
    EXPECT_FALSE(queue().isIdle());
    EXPECT_EQ(queue().read(path), QByteArray("49").repeated(1000));
    ASSERT_TRUE(ui::waitUntil([&] { return queue().isIdle(); }));
    EXPECT_EQ(onDisk(path), QByteArray("49").repeated(1000));
    EXPECT_EQ(queue().read(path), QByteArray("49").repeated(1000));
    // Only the file itself is left in its folder (no temporary copies).
    EXPECT_EQ(QDir(homePath() + "/made/later").entryList(QDir::Files), QStringList{"state.json"});
}

TEST_F(FileWriteQueueTest, AFailedWriteLeavesNothingToRead) {
    QFile blocker(homePath() + "/blocker");
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    const QString path = homePath() + "/blocker/state.json";
    queue().write(path, "x");
    ASSERT_TRUE(ui::waitUntil([&] { return queue().isIdle(); }));
    EXPECT_FALSE(queue().read(path));
}

TEST_F(FileWriteQueueTest, WritesAskedBeforeAResetAreOnDiskAfterIt) {
    const QString first = homePath() + "/a";
    const QString second = homePath() + "/b";
    queue().write(first, "one");
    queue().write(second, "two");
    FileWriteQueue::resetForTesting();
    EXPECT_EQ(onDisk(first), "one");
    EXPECT_EQ(onDisk(second), "two");
    EXPECT_EQ(queue().read(second), QByteArray("two"));
}

// On a full disk (files of the process held to 64 bytes) a stored file that cannot be written
// whole stays as it was: the preferences written through the queue and the stored password.
TEST_F(FileWriteQueueTest, AWriteTheDiskCannotTakeLeavesTheFileAsItWas) {
    const QString path = homePath() + "/state.json";
    queue().write(path, "kept");
    CredentialStore::setPasswordDigest("0123456789abcdef");
    ASSERT_TRUE(ui::waitUntil([&] { return queue().isIdle(); }));
    {
        const FileSizeLimit fullDisk(64);
        queue().write(path, QByteArray(4096, 'x'));
        ASSERT_TRUE(ui::waitUntil([&] { return queue().isIdle(); }));
        CredentialStore::setPasswordDigest(QString(4096, 'f'));
    }
    EXPECT_EQ(onDisk(path), "kept");
    EXPECT_EQ(CredentialStore::passwordDigest(), "0123456789abcdef");
    EXPECT_EQ(QDir(homePath()).entryList(QDir::Files), QStringList{"state.json"});
}
