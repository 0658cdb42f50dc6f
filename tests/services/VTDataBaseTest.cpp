/*
 * Tests the shared database holder. The first shareInstance() creates VantiroSQL.sqlite under
 * Documents, and later calls return the same holder and the same open connection. executeUpdate
 * and executeQuery bind "?" placeholders from a QVariantList, and queries return rows as maps
 * keyed by column name. Failures return false, or a result that converts to false, and leave a
 * non-empty lastErrorMessage. A folder standing at the file's path leaves the connection closed.
 */
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "platform/Home.h"
#include "services/SQLiteDatabase.h"
#include "services/VTDataBase.h"
#include "support/AppTest.h"

class VTDataBaseTest : public AppTest {
protected:
    // Goes through shareInstance each time, so the first db() call in a test is what creates the
    // file.
    SQLiteDatabase* db() { return VTDataBase::shareInstance()->getDataBase(); }
    // ASSERT_TRUE inside a void helper only returns from the helper, so the calling test carries
    // on even if the table was not made.
    void makeTable() {
        ASSERT_TRUE(db()->executeUpdate(
            "CREATE TABLE IF NOT EXISTS FormData (id INTEGER PRIMARY KEY, name TEXT, "
            "amount REAL, photo BLOB, note TEXT)"));
    }
};

TEST_F(VTDataBaseTest, TheFirstUseCreatesTheFileInDocumentsAndKeepsOneConnection) {
    const QString file = homePath() + "/Documents/VantiroSQL.sqlite";
    // The file must not exist before the first use in this test.
    EXPECT_FALSE(QFileInfo::exists(file));
    VTDataBase* holder = VTDataBase::shareInstance();
    EXPECT_TRUE(QFileInfo::exists(file));
    EXPECT_EQ(VTDataBase::shareInstance(), holder);
    EXPECT_EQ(VTDataBase::shareInstance()->getDataBase(), holder->getDataBase());
    EXPECT_TRUE(holder->getDataBase()->isOpen());
    EXPECT_EQ(QFileInfo(holder->getDataBase()->databasePath()), QFileInfo(file));
}

TEST_F(VTDataBaseTest, ValuesAreBoundAndComeBackByColumnName) {
    makeTable();
    // Text containing a quote, a semicolon and a comment marker must be stored as a bound value:
    // the table survives, and the name comes back unchanged.
    const QString hostile = "x'); DROP TABLE FormData; --";
    ASSERT_TRUE(
        db()->executeUpdate("INSERT INTO FormData (name, amount, photo, note) VALUES (?, ?, ?, ?)",
                            {hostile, 12.5, QByteArray("\x00\xff", 2), QVariant()}));
    // The first row of a fresh table gets row id 1.
    EXPECT_EQ(db()->lastInsertRowId(), 1);
    const auto rows = db()->executeQuery("SELECT * FROM FormData WHERE name = ?", {hostile});
    ASSERT_TRUE(rows);
    ASSERT_EQ(rows->size(), 1);
    const QVariantMap row = rows->first();
    EXPECT_EQ(row["id"].toLongLong(), 1);
    EXPECT_EQ(row["name"].toString(), hostile);
    EXPECT_DOUBLE_EQ(row["amount"].toDouble(), 12.5);
    EXPECT_EQ(row["photo"].toByteArray(), QByteArray("\x00\xff", 2));
    EXPECT_TRUE(row["note"].isNull());
    // A query that matches nothing yields an empty row list, not a failure.
    EXPECT_TRUE(db()->executeQuery("SELECT name FROM FormData WHERE id = ?", {99})->isEmpty());
}

TEST_F(VTDataBaseTest, BadStatementsFailWithoutRunningAnything) {
    makeTable();
    struct Case {
        const char* sql;
        QVariantList arguments;
    };
    // Covers two statements in one string, too few and too many bound values, a missing table, a
    // blank statement, and text that is not SQL.
    const std::vector<Case> cases = {
        {"INSERT INTO FormData (name) VALUES ('a'); DROP TABLE FormData", {}},
        {"INSERT INTO FormData (name) VALUES (?)", {}},
        {"INSERT INTO FormData (name) VALUES (?)", {"a", "b"}},
        {"INSERT INTO Missing (name) VALUES (?)", {"a"}},
        {"   ", {}},
        {"NOT SQL AT ALL", {}}};
    for (const Case& c : cases) {
        EXPECT_FALSE(db()->executeUpdate(c.sql, c.arguments)) << c.sql;
        EXPECT_FALSE(db()->lastErrorMessage().isEmpty()) << c.sql;
    }
    EXPECT_FALSE(db()->executeQuery("SELECT * FROM Missing"));
    const auto rows = db()->executeQuery("SELECT COUNT(*) AS n FROM FormData");
    ASSERT_TRUE(rows);
    // A count of 0 shows that no failing statement ran in part, including the INSERT before the
    // DROP in the first case.
    EXPECT_EQ(rows->first()["n"].toLongLong(), 0);
}

TEST_F(VTDataBaseTest, AFileThatCannotBeOpenedLeavesTheConnectionClosed) {
    // A folder stands where the database file should be.
    QDir().mkpath(Home::documents() + "/VantiroSQL.sqlite");
    // db() still returns a connection object even when the file could not be opened.
    SQLiteDatabase* connection = db();
    ASSERT_TRUE(connection);
    EXPECT_FALSE(connection->isOpen());
    EXPECT_FALSE(connection->executeUpdate("CREATE TABLE t (x)"));
    EXPECT_FALSE(connection->executeQuery("SELECT 1"));
}
