/*
 * Tests of the local form-draft store, which saves, updates, fetches and deletes drafts by case id
 * within the user whose id is stored in UserDefaults under "userID". Helpers build drafts, switch
 * the signed-in user and count rows straight from the FormData table. Two tests run this same
 * binary again as a child process on the same home folder: one child is killed in the middle of a
 * save, and the other saves at the same time as the parent. An environment variable naming the
 * shared home tells each child branch apart from the parent.
 */
#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QThread>

#include "cases/FormDataManager.h"
#include "platform/Home.h"
#include "platform/UserDefaults.h"
#include "services/SQLiteDatabase.h"
#include "services/VTDataBase.h"
#include "support/AppTest.h"

namespace {
// Builds an unsaved draft. The answers travel as one opaque string.
FormDataModel draft(const QString& order, const QString& user, const QString& answers) {
    FormDataModel model;
    model.orderID = order;
    model.userID = user;
    model.bussinessDataStr = answers;
    return model;
}

// The store reads the signed-in user from this key, so switching it changes which rows later calls
// see.
void signIn(const QString& user) {
    UserDefaults::standardUserDefaults().setObject(user, "userID");
}

QStringList answersOf(const QList<FormDataModel>& models) {
    QStringList list;
    for (const FormDataModel& m : models) list.append(m.bussinessDataStr);
    return list;
}

// The form's save: update when the case has a draft, insert otherwise.
bool saveThroughTheForm(const FormDataModel& model) {
    // The fetch sees only the signed-in user's rows, so another user's draft for the same case
    // leads to an insert, not an update.
    return FormDataManager::fetchFormDataWithOrderID(model.orderID).isEmpty()
               ? FormDataManager::saveFormDataModel(model)
               : FormDataManager::updateFormDataForOrder(model);
}

int rowCount() {
    const auto rows = VTDataBase::shareInstance()->getDataBase()->executeQuery(
        "SELECT COUNT(*) AS n FROM FormData");
    // -1 marks a failed query, which keeps it apart from the 0 of an empty table.
    return rows ? rows->first().value("n").toInt() : -1;
}
}  // namespace

class FormDataManagerTest : public AppTest {
protected:
    void SetUp() override {
        AppTest::SetUp();
        // Every test starts signed in as user 7.
        signIn("7");
    }
};

TEST_F(FormDataManagerTest, BeforeTheFirstSaveLookupsAreEmptyAndAnUpdateFails) {
    EXPECT_TRUE(FormDataManager::fetchFormDataWithOrderID("c1").isEmpty());
    EXPECT_TRUE(FormDataManager::fetchFormDataWithUserID("7").isEmpty());
    // Nothing has created the FormData table yet, and the update reports failure.
    EXPECT_FALSE(FormDataManager::updateFormDataForOrder(draft("c1", "7", "{}")));
    // Deleting makes the table; afterwards an update of a case without a row runs.
    EXPECT_TRUE(FormDataManager::deleteFormDataForOrder("c1"));
    EXPECT_TRUE(FormDataManager::updateFormDataForOrder(draft("c1", "7", "{}")));
    EXPECT_EQ(rowCount(), 0);
}

TEST_F(FormDataManagerTest, SavingACaseTwiceKeepsOneRowWithTheLatestAnswersVerbatim) {
    const QString first = "{\n    \"w1\": \"a\"\n}\n";
    // These answers hold quotes, semicolons, SQL text, an escaped newline and a real newline, and
    // must come back byte for byte.
    const QString second =
        "{\"w1\": \"it's; DROP TABLE FormData; --\\n\\\"q\\\"\", \"w2\": \"换行\n\"}";
    ASSERT_TRUE(saveThroughTheForm(draft("c1", "7", first)));
    ASSERT_TRUE(saveThroughTheForm(draft("c1", "7", second)));
    const auto found = FormDataManager::fetchFormDataWithOrderID("c1");
    ASSERT_EQ(found.size(), 1);
    EXPECT_EQ(found[0].orderID, "c1");
    EXPECT_EQ(found[0].userID, "7");
    EXPECT_EQ(found[0].bussinessDataStr, second);
    EXPECT_EQ(rowCount(), 1);

    // Two inserts for one case: both come back, the update and the delete act on both.
    ASSERT_TRUE(FormDataManager::saveFormDataModel(draft("c1", "7", "third")));
    // saveFormDataModel inserted again although c1 already had a row, so two rows come back in
    // insert order.
    EXPECT_EQ(answersOf(FormDataManager::fetchFormDataWithOrderID("c1")),
              QStringList({second, "third"}));
    ASSERT_TRUE(FormDataManager::updateFormDataForOrder(draft("c1", "7", "fourth")));
    EXPECT_EQ(answersOf(FormDataManager::fetchFormDataWithOrderID("c1")),
              QStringList({"fourth", "fourth"}));
    ASSERT_TRUE(FormDataManager::saveFormDataModel(draft("c2", "7", "other case")));
    // The delete removes both c1 rows and leaves c2.
    ASSERT_TRUE(FormDataManager::deleteFormDataForOrder("c1"));
    EXPECT_TRUE(FormDataManager::fetchFormDataWithOrderID("c1").isEmpty());
    EXPECT_EQ(answersOf(FormDataManager::fetchFormDataWithUserID("7")),
              QStringList({"other case"}));
}

TEST_F(FormDataManagerTest, EachSignedInUserSeesChangesAndRemovesOnlyTheirOwnDrafts) {
    ASSERT_TRUE(saveThroughTheForm(draft("c1", "7", "seven's")));
    ASSERT_TRUE(saveThroughTheForm(draft("c2", "7", "seven's other")));

    signIn("8");
    // User 8 sees nothing of user 7's c1, so the form's save inserts a second c1 row, owned by 8.
    EXPECT_TRUE(FormDataManager::fetchFormDataWithOrderID("c1").isEmpty());
    ASSERT_TRUE(saveThroughTheForm(draft("c1", "8", "eight's")));
    EXPECT_EQ(answersOf(FormDataManager::fetchFormDataWithOrderID("c1")), QStringList({"eight's"}));
    // The delete reports success but removes nothing, since only user 7 holds c2.
    ASSERT_TRUE(FormDataManager::deleteFormDataForOrder("c2"));  // not eight's to remove
    EXPECT_EQ(answersOf(FormDataManager::fetchFormDataWithUserID("8")), QStringList({"eight's"}));

    signIn("7");
    EXPECT_EQ(answersOf(FormDataManager::fetchFormDataWithOrderID("c1")), QStringList({"seven's"}));
    EXPECT_EQ(answersOf(FormDataManager::fetchFormDataWithUserID("7")),
              QStringList({"seven's", "seven's other"}));
    // deleteFormDataTable removes only the signed-in user's rows; user 8's draft remains.
    ASSERT_TRUE(FormDataManager::deleteFormDataTable());
    EXPECT_TRUE(FormDataManager::fetchFormDataWithUserID("7").isEmpty());
    EXPECT_EQ(answersOf(FormDataManager::fetchFormDataWithUserID("8")), QStringList({"eight's"}));
}

TEST_F(FormDataManagerTest, ADraftWithoutACaseIdIsNotStored) {
    FormDataModel model = draft(QString(), "7", "answers");
    // A null case id is refused, and deleting by a null id succeeds and matches no row. The
    // non-null empty id below is stored.
    EXPECT_FALSE(FormDataManager::saveFormDataModel(model));
    EXPECT_TRUE(FormDataManager::deleteFormDataForOrder(QString()));
    EXPECT_EQ(rowCount(), 0);
    // An empty id is a value like any other.
    EXPECT_TRUE(FormDataManager::saveFormDataModel(draft("", "7", "answers")));
    EXPECT_EQ(rowCount(), 1);
}

TEST_F(FormDataManagerTest, ADatabaseThatCannotOpenAnswersNoAndNothing) {
    // A directory at the database file's path keeps the database from opening. Every write then
    // reports false and every fetch is empty.
    QDir().mkpath(Home::documents() + "/VantiroSQL.sqlite");
    EXPECT_FALSE(FormDataManager::saveFormDataModel(draft("c1", "7", "a")));
    EXPECT_FALSE(FormDataManager::updateFormDataForOrder(draft("c1", "7", "a")));
    EXPECT_FALSE(FormDataManager::deleteFormDataForOrder("c1"));
    EXPECT_FALSE(FormDataManager::deleteFormDataTable());
    EXPECT_TRUE(FormDataManager::fetchFormDataWithOrderID("c1").isEmpty());
    EXPECT_TRUE(FormDataManager::fetchFormDataWithUserID("7").isEmpty());
}

namespace {
// Drafts larger than the connection's page cache, so a save writes into the file before it
// commits.
QString bigDraft(QChar fill) {
    // 8 << 20 is 8,388,608 characters.
    return QString(8 << 20, fill);
}
const char* const kWriterHome = "VANTIRO_DRAFT_WRITER_HOME";
}  // namespace

// The test runs itself as a child process that saves draft "a", then starts to save draft
// "b" and is killed while that save is under way (its rollback journal is on disk). The
// store then holds draft "a" whole.
TEST_F(FormDataManagerTest, AKilledSaveLeavesTheOldDraftWhole) {
    // Child branch: it moves to the parent's home, resets the database and defaults singletons so
    // they reopen there, and signs in as the same user. The trigger's first-character condition
    // lets the save of 'a' through untouched. The recursive count's bound keeps the save of 'b'
    // busy until the parent kills the child.
    if (qEnvironmentVariableIsSet(kWriterHome)) {
        Home::setPath(qEnvironmentVariable(kWriterHome));
        VTDataBase::resetForTesting();
        UserDefaults::resetForTesting();
        signIn("7");
        // Saving "b" runs a long computation inside the save, after its pages are written.
        VTDataBase::shareInstance()->getDataBase()->executeUpdate(
            "CREATE TRIGGER IF NOT EXISTS slowSave AFTER UPDATE ON FormData "
            "WHEN substr(NEW.bussinessDataStr, 1, 1) = 'b' BEGIN "
            "SELECT count(*) FROM (WITH RECURSIVE c(x) AS (SELECT 1 UNION ALL SELECT x + 1 "
            "FROM c WHERE x < 4000000000) SELECT x FROM c); END");
        // Commits whole, so 'a' is the content that must survive.
        FormDataManager::updateFormDataForOrder(draft("c1", "7", bigDraft('a')));
        // The parent waits for this line before it looks for the journal.
        printf("saved a\n");
        fflush(stdout);
        FormDataManager::updateFormDataForOrder(draft("c1", "7", bigDraft('b')));
        std::abort();  // never reached: the parent kills the process first
    }
    // Gives c1 the row that the child's two updates then overwrite in place.
    ASSERT_TRUE(FormDataManager::saveFormDataModel(draft("c1", "7", bigDraft('o'))));
    const QString journal = Home::documents() + "/VantiroSQL.sqlite-journal";
    const QString test = QString("%1.%2").arg(
        ::testing::UnitTest::GetInstance()->current_test_info()->test_suite_name(),
        ::testing::UnitTest::GetInstance()->current_test_info()->name());
    VTDataBase::resetForTesting();  // the child writes while this process holds no handle
    QProcess child;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(kWriterHome, homePath());
    QDir().mkpath(homePath() + "/tmp");  // the child's own scratch folders go here
    environment.insert("TMPDIR", homePath() + "/tmp");
    child.setProcessEnvironment(environment);
    // The child runs only this test, selected by its full name in a gtest filter.
    child.start(QCoreApplication::applicationFilePath(), {"--gtest_filter=" + test});
    QByteArray output;
    ASSERT_TRUE(ui::waitUntil(
        [&] {
            output += child.readAllStandardOutput();
            // Both are needed: the line shows that 'a' committed, and the journal shows that the
            // save of 'b' has begun writing.
            return output.contains("saved a\n") && QFileInfo::exists(journal);
        },
        60000))
        << output.toStdString();
    child.kill();
    ASSERT_TRUE(child.waitForFinished(10000));
    // A journal left behind by the kill is a hot journal, which SQLite rolls back the next time
    // the file is opened. The fetch below opens it.
    ASSERT_TRUE(QFileInfo::exists(journal));  // killed in the middle of the save

    const auto found = FormDataManager::fetchFormDataWithOrderID("c1");
    ASSERT_EQ(found.size(), 1);
    // Using == inside EXPECT_TRUE keeps a failure message from printing two multi-megabyte
    // strings.
    EXPECT_TRUE(found[0].bussinessDataStr == bigDraft('a'));
    const auto check =
        VTDataBase::shareInstance()->getDataBase()->executeQuery("PRAGMA integrity_check");
    ASSERT_TRUE(check);
    // After the rollback, the integrity check must answer its single row "ok".
    EXPECT_EQ(check->first().value("integrity_check").toString(), "ok");
}

namespace {
const char* const kSecondAppHome = "VANTIRO_DRAFT_SECOND_APP_HOME";
constexpr int kSaves = 25;

// Saves the case's draft `kSaves` times; the number of saves refused.
int saveRepeatedly(const QString& order, const QString& who) {
    // Refusals are counted rather than asserted, so each process can report one total.
    int refused = 0;
    // saveDraft is the call under test here, not the form's fetch-then-insert-or-update. Each
    // answer names the writer and the pass, such as "first 3".
    for (int i = 0; i < kSaves; ++i)
        if (!FormDataManager::saveDraft(draft(order, "7", QString("%1 %2").arg(who).arg(i))))
            ++refused;
    return refused;
}
}  // namespace

// A second app on the same home (the test run again as a child process) saves the same
// drafts at the same time as this one: neither is refused for the other's lock, and each
// case keeps one row for its user.
TEST_F(FormDataManagerTest, TwoAppsOnOneHomeSaveEveryDraftAndKeepOneRowPerCase) {
    const QString go = homePath() + "/go";
    // Child branch: with its own database open, it waits for the parent to create the go file,
    // makes its 50 saves and prints how many were refused.
    if (qEnvironmentVariableIsSet(kSecondAppHome)) {
        Home::setPath(qEnvironmentVariable(kSecondAppHome));
        VTDataBase::resetForTesting();
        UserDefaults::resetForTesting();
        signIn("7");
        ASSERT_TRUE(VTDataBase::shareInstance()->getDataBase()->open());
        // Printed only after the open succeeded, so the parent starts against a second connection
        // that is already open.
        printf("ready\n");
        fflush(stdout);
        while (!QFileInfo::exists(Home::path() + "/go")) QThread::yieldCurrentThread();
        int refused = saveRepeatedly("c1", "second");
        refused += saveRepeatedly("c2", "second");
        printf("refused %d\n", refused);
        fflush(stdout);
        // Returning ends the child's test without asserting; the parent judges its printed count.
        return;
    }
    ASSERT_TRUE(VTDataBase::shareInstance()->getDataBase()->open());
    // The table exists before the child starts, so neither app's first save has to create it.
    FormDataManager::checkTableCreatedInDb(VTDataBase::shareInstance()->getDataBase());
    QProcess second;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(kSecondAppHome, homePath());
    QDir().mkpath(homePath() + "/tmp");
    environment.insert("TMPDIR", homePath() + "/tmp");
    second.setProcessEnvironment(environment);
    second.start(QCoreApplication::applicationFilePath(),
                 {"--gtest_filter=" +
                  QString("%1.%2").arg(
                      ::testing::UnitTest::GetInstance()->current_test_info()->test_suite_name(),
                      ::testing::UnitTest::GetInstance()->current_test_info()->name())});
    QByteArray output;
    ASSERT_TRUE(ui::waitUntil(
        [&] {
            output += second.readAllStandardOutput();
            return output.contains("ready\n");
        },
        60000))
        << output.toStdString();
    // Opening the file for writing creates it, which ends the child's wait.
    ASSERT_TRUE(QFile(go).open(QIODevice::WriteOnly));
    int refused = saveRepeatedly("c1", "first");
    refused += saveRepeatedly("c2", "first");
    ASSERT_TRUE(ui::waitUntil(
        [&] {
            output += second.readAllStandardOutput();
            return second.state() == QProcess::NotRunning;
        },
        60000));
    output += second.readAllStandardOutput();
    // Neither app may have any of its 50 saves refused.
    EXPECT_EQ(refused, 0);
    EXPECT_TRUE(output.contains("refused 0\n")) << output.toStdString();
    const auto rows = VTDataBase::shareInstance()->getDataBase()->executeQuery(
        "SELECT orderID, COUNT(*) AS n FROM FormData GROUP BY orderID ORDER BY orderID");
    ASSERT_TRUE(rows);
    ASSERT_EQ(rows->size(), 2);
    // Two case ids, each with exactly one row, after 100 saves from two processes.
    for (const QVariantMap& row : *rows)
        EXPECT_EQ(row.value("n").toInt(), 1) << row.value("orderID").toString().toStdString();
}
