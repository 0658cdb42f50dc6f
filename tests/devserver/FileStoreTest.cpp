// The back ends' file store on its own: what it does with a file it finds damaged, a read
// that fails and a write that cannot be finished.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QTemporaryDir>

#include "backend/FileStore.h"
#include "support/ResourceLimits.h"
#include "support/WarningRecorder.h"

namespace {
// A file as an earlier program or a kill may have left it.
struct FoundDamaged {
    const char* what;
    QByteArray bytes;
};

QByteArray contentsOf(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}
}  // namespace

// A file that is there but does not read whole is no missing file: it is kept aside next to
// it with what it held, reported, and the reader starts from an empty value, never from its
// first (demo) value; only a file that never was gets that.
TEST(FileStoreTest, AFileThatDoesNotReadWholeIsKeptAsideAndNotTakenForMissing) {
    const FoundDamaged damages[] = {
        {"empty", QByteArray()},
        {"cut short", R"({"10001": {"feeMoney": 868)"},
        {"another kind of value", "[1, 2]"},
        {"not JSON", QByteArray("\0\0\0\0", 4)},
    };
    for (const FoundDamaged& damage : damages) {
        SCOPED_TRACE(damage.what);
        QTemporaryDir folder;
        ASSERT_TRUE(folder.isValid());
        const backend::FileStore files(folder.path());
        ASSERT_TRUE(files.write("wallet.json", damage.bytes));
        const WarningRecorder warnings;
        bool firstMade = false;
        const QJsonObject read = files.readObject("wallet.json", [&firstMade] {
            firstMade = true;
            return QJsonObject{{"10001", "demo"}};
        });
        EXPECT_TRUE(read.isEmpty());
        EXPECT_FALSE(firstMade);
        EXPECT_EQ(QJsonDocument::fromJson(contentsOf(files.pathOf("wallet.json"))).object(),
                  QJsonObject());
        const QStringList aside =
            QDir(folder.path()).entryList({"wallet.json.unreadable-*"}, QDir::Files);
        ASSERT_EQ(aside.size(), 1);
        EXPECT_EQ(contentsOf(folder.path() + '/' + aside.first()), damage.bytes);
        const QStringList reported = WarningRecorder::containing(files.pathOf("wallet.json"));
        ASSERT_EQ(reported.size(), 1);
        EXPECT_TRUE(reported.first().contains(aside.first())) << qPrintable(reported.first());

        // From now on the file reads whole, as its empty value.
        EXPECT_TRUE(files.readObject("wallet.json",
                                     [] {
                                         return QJsonObject{{"x", 1}};
                                     })
                        .isEmpty());
    }

    QTemporaryDir folder;
    const backend::FileStore files(folder.path());
    EXPECT_EQ(files.readArray("users.json", [] { return QJsonArray{"demo"}; }), QJsonArray{"demo"});
    EXPECT_EQ(QJsonDocument::fromJson(contentsOf(files.pathOf("users.json"))).array(),
              QJsonArray{"demo"})
        << "the first value of a file that never was is written";
    EXPECT_EQ(QDir(folder.path()).entryList(QDir::Files), QStringList{"users.json"});
}

// The store of a fresh folder, at the limits of the machine.
class FileStoreAtLimitsTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(folder.isValid()); }
    // The names of the folder's files.
    QStringList names() const { return QDir(folder.path()).entryList(QDir::Files); }

    QTemporaryDir folder;
    const backend::FileStore files{folder.path()};
};

// A file that is there but cannot be opened is not damaged: the read says so (ReadFailure)
// and the file stays as it is, neither kept aside nor replaced; it reads again once it can
// be opened.
TEST_F(FileStoreAtLimitsTest, AReadThatFailsLeavesTheFileAsItIs) {
    if (::geteuid() != 0) GTEST_SKIP() << "opening as another user needs root";
    const QJsonArray users{QJsonObject{{"userId", 10002}}};
    ASSERT_TRUE(files.write("users.json", users));
    ASSERT_TRUE(files.write("storage/tk-image/a.jpg", QByteArray("picture")));
    OpeningAsNobody::closeFiles(folder.path());
    const QStringList before = names();
    const auto demo = [] { return QJsonArray{"demo"}; };
    {
        const OpeningAsNobody nobody;
        EXPECT_THROW(files.readArray("users.json", demo), backend::ReadFailure);
        EXPECT_THROW(files.read("storage/tk-image/a.jpg"), backend::ReadFailure);
    }
    EXPECT_EQ(names(), before);
    EXPECT_EQ(files.readArray("users.json", demo), users);
    EXPECT_EQ(files.read("storage/tk-image/a.jpg").bytes, "picture");
}

// A write that the disk cannot take whole leaves the file as it was, however far it got.
TEST_F(FileStoreAtLimitsTest, AWriteTheDiskCannotTakeLeavesTheFileAsItWas) {
    const QByteArray good = R"({"10001": {"feeMoney": 1234567}})";
    ASSERT_TRUE(files.write("wallet.json", good));
    for (const qsizetype size : {qsizetype(good.size() + 1), qsizetype(64 * 1024)}) {
        SCOPED_TRACE(size);
        bool written = true;
        {
            const FileSizeLimit full(good.size());
            written = files.write("wallet.json", QByteArray(size, 'x'));
        }
        EXPECT_FALSE(written);
        EXPECT_EQ(contentsOf(files.pathOf("wallet.json")), good);
        EXPECT_EQ(names(), QStringList{"wallet.json"});
    }
}

// A damaged file whose empty replacement cannot be written stays where it is: it is never
// missing, so the demo data never takes its place.
TEST_F(FileStoreAtLimitsTest, ADamagedFileThatCannotBeReplacedIsNeverTakenForMissing) {
    const QByteArray torn = R"({"10001": {"feeMoney": 868)";
    ASSERT_TRUE(files.write("wallet.json", torn));
    bool firstMade = false;
    const auto demo = [&firstMade] {
        firstMade = true;
        return QJsonObject{{"10001", "demo"}};
    };
    {
        const FileSizeLimit full(1);
        EXPECT_TRUE(files.readObject("wallet.json", demo).isEmpty());
        EXPECT_TRUE(files.readObject("wallet.json", demo).isEmpty());
    }
    EXPECT_EQ(contentsOf(files.pathOf("wallet.json")), torn);
    EXPECT_EQ(names(), QStringList{"wallet.json"});
    EXPECT_TRUE(files.readObject("wallet.json", demo).isEmpty());
    EXPECT_FALSE(firstMade);
    const QStringList aside =
        QDir(folder.path()).entryList({"wallet.json.unreadable-*"}, QDir::Files);
    ASSERT_EQ(aside.size(), 1);
    EXPECT_EQ(contentsOf(folder.path() + '/' + aside.first()), torn);
}
