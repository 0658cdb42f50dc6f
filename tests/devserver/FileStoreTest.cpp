// The back ends' file store on its own: what it does with a file it finds damaged.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QTemporaryDir>

#include "backend/FileStore.h"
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
