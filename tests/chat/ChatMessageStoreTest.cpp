/*
 * Exercises ChatMessageStore, the SQLite-backed message store, through its public calls, each test
 * in its own QTemporaryDir. It covers newest-first lists and neighbours of a record, exact text
 * round-trips, lists that leave very long text-message texts out while keeping their length and
 * key, opening an older schema, setting aside damaged files (keeping only the newest three),
 * waiting for another connection's lock, resetting interrupted sends and downloads on open, use
 * from several threads, and the revision history readers use to follow changes. Some tests write
 * the database file directly with sqlite3 to build states the store itself does not produce.
 */
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QThread>
#include <algorithm>
#include <atomic>
#include <memory>

#include "kits/ChatMessageStore.h"
#include "support/Ui.h"

namespace {
// An outgoing text message. Every record gets the same createTime, so list order in these tests
// cannot come from the time. Status "0" is sent; the tests also use "1" for failed and "2" for
// sending.
ChatMessage storedMessage(const QString& id, const QString& text, const QString& status = "0") {
    ChatMessage m;
    m.id = id;
    m.text = text;
    m.kind = "text";
    m.createTime = "1700000000000";
    m.direction = "0";
    m.sendStatus = status;
    return m;
}

// Keeps list order, so comparisons check ordering as well as membership.
QStringList idsOf(const QList<ChatMessage>& list) {
    QStringList ids;
    for (const ChatMessage& m : list) ids.append(m.id);
    return ids;
}
}  // namespace

TEST(ChatMessageStoreTest, KeepsRecordsNewestFirstAndChangesThem) {
    QTemporaryDir dir;
    ChatMessageStore store;
    // The "u" subdirectory does not exist beforehand; open succeeds anyway.
    ASSERT_TRUE(store.open(dir.path() + "/u/messages.sqlite"));
    for (int i = 1; i <= 5; ++i) ASSERT_TRUE(store.insert(storedMessage(QString::number(i), "t")));
    // A duplicate id is refused and the stored record keeps its text.
    EXPECT_FALSE(store.insert(storedMessage("3", "again")));
    EXPECT_EQ(idsOf(store.newest(3)), QStringList({"5", "4", "3"}));
    EXPECT_EQ(idsOf(store.newest(50)).size(), 5);
    EXPECT_TRUE(store.newest(0).isEmpty());
    // Zero or a negative count gives an empty list, not all records.
    EXPECT_TRUE(store.newest(-1).isEmpty());

    EXPECT_TRUE(store.setSendStatus("4", "1"));
    EXPECT_EQ(store.find("4")->sendStatus, "1");
    EXPECT_FALSE(store.setSendStatus("nope", "1"));
    EXPECT_TRUE(store.remove("4"));
    // Removing twice: the second remove finds nothing and returns false.
    EXPECT_FALSE(store.remove("4"));
    EXPECT_EQ(store.count(), 4);
}

TEST(ChatMessageStoreTest, TextsAreStoredExactly) {
    QTemporaryDir dir;
    ChatMessageStore store;
    ASSERT_TRUE(store.open(dir.path() + "/messages.sqlite"));
    // The empty text, SQL-looking text, 100000 characters, an embedded NUL (fromLatin1 with size 3
    // keeps it) and an emoji must all come back unchanged.
    const QString texts[] = {"", "'); DROP TABLE messages; --", QString(100000, QChar(0x4E2D)),
                             QString::fromLatin1("a\0b", 3), ":微笑: 🙂"};
    int n = 0;
    for (const QString& text : texts)
        ASSERT_TRUE(store.insert(storedMessage(QString::number(++n), text)));
    n = 0;
    for (const QString& text : texts) EXPECT_EQ(store.find(QString::number(++n))->text, text);
}

// A page of records is read in the same short time whatever their texts: the lists leave
// a very long text of a text message out, with its length and key; nothing loses it.
TEST(ChatMessageStoreTest, ListsLeaveAVeryLongTextOutAndKeepItWhole) {
    QTemporaryDir dir;
    ChatMessageStore store;
    ASSERT_TRUE(store.open(dir.path() + "/messages.sqlite"));
    // In characters: a text of exactly 256*1024 stays in lists, one more is left out.
    const qsizetype limit = 256 * 1024;
    struct Case {
        QString id, kind;
        QString text;
        bool leftOut;
    };
    const Case cases[] = {
        {"short", "text", "你好", false},
        {"at the limit", "text", QString(limit, QChar(0x4E2D)), false},
        {"over it", "text", QString(limit + 1, QChar(0x4E2D)), true},
        {"long lines", "text", QString("第1行 www.example.com/1 abc\n").repeated(12000), true},
        {"not a text message", "weird", QString(limit + 1, 'x'), false},
    };
    for (const Case& c : cases) {
        ChatMessage m = storedMessage(c.id, c.text);
        m.kind = c.kind;
        ASSERT_TRUE(store.insert(m));
    }
    ASSERT_TRUE(store.insert(storedMessage("newest", "t")));
    // The id is taken, so the long replacement is refused and nothing changes.
    EXPECT_FALSE(store.insert(storedMessage("long lines", QString(limit + 1, 'z'))))
        << "a long text of an id taken replaces nothing";
    const auto check = [&](const QList<ChatMessage>& list) {
        for (const Case& c : cases) {
            SCOPED_TRACE(c.id.toStdString());
            const auto listed = std::find_if(list.cbegin(), list.cend(),
                                             [&](const ChatMessage& m) { return m.id == c.id; });
            ASSERT_NE(listed, list.cend());
            // A listed record tells that its text was left out, its size and key; find() and
            // textOf() always give the whole text.
            EXPECT_EQ(listed->textLeftOut, c.leftOut);
            EXPECT_EQ(listed->text, c.leftOut ? QString() : c.text);
            EXPECT_EQ(listed->textSize(), c.text.size());
            EXPECT_EQ(listed->textKey(), ChatMessage::keyOfText(c.text));
            EXPECT_EQ(listed->kind, c.kind);
            EXPECT_EQ(store.find(c.id)->text, c.text);
            EXPECT_FALSE(store.find(c.id)->textLeftOut);
            EXPECT_EQ(store.textOf(c.id), c.text);
        }
    };
    check(store.newest(10));
    check(*store.olderThan("newest", 10));
    // newerThan("short") gives the five newer records; newest(10).mid(5) adds "short" itself, so
    // together they cover all cases.
    check(*store.newerThan("short", 10) + store.newest(10).mid(5));

    // A record handed back with its text left out changes, and keeps its text.
    ChatMessage listed = store.newest(10).value(2);
    ASSERT_TRUE(listed.textLeftOut);
    listed.sendStatus = "1";
    // Updating a record whose text was left out changes its status but does not write the empty
    // text over the stored one.
    ASSERT_TRUE(store.update(listed));
    EXPECT_EQ(store.find(listed.id)->text, cases[3].text);
    EXPECT_EQ(store.find(listed.id)->sendStatus, "1");
    EXPECT_EQ(store.newest(10).value(2).textKey(), ChatMessage::keyOfText(cases[3].text));
    // Inserting a record that lacks its text is refused.
    EXPECT_FALSE(store.insert(listed)) << "a record without its text is never stored anew";
    EXPECT_FALSE(store.textOf("missing"));

    // A text that grows long or becomes short is read as it is now; a removed one is gone.
    const QString grown(limit + 5, 'g');
    ASSERT_TRUE(store.update(storedMessage("short", grown)));
    ASSERT_TRUE(store.update(storedMessage("over it", "短")));
    ASSERT_TRUE(store.remove("long lines"));
    const QList<ChatMessage> now = store.newest(10);
    // Updates change texts but not positions; the removed record is gone from the list.
    ASSERT_EQ(idsOf(now),
              QStringList({"newest", "not a text message", "over it", "at the limit", "short"}));
    EXPECT_TRUE(now[4].textLeftOut);
    EXPECT_EQ(now[4].textKey(), ChatMessage::keyOfText(grown));
    EXPECT_EQ(store.find("short")->text, grown);
    EXPECT_FALSE(now[2].textLeftOut);
    EXPECT_EQ(now[2].text, "短");
    EXPECT_EQ(store.textOf("over it"), "短");
    EXPECT_FALSE(store.textOf("long lines"));
    // After removal the id is free again and takes a new text.
    ASSERT_TRUE(store.insert(storedMessage("long lines", "again")));
    EXPECT_EQ(store.find("long lines")->text, "again");
}

// A store written before texts had their lengths kept opens and keeps what it holds: its
// long texts are then left out of the lists as any other, and read whole by themselves.
TEST(ChatMessageStoreTest, AStoreOfEarlierRecordsOpensAndKeepsThem) {
    QTemporaryDir dir;
    const QString path = dir.path() + "/messages.sqlite";
    const QString early(300000, QChar(0x4E2D));
    {
        sqlite3* db = nullptr;
        ASSERT_EQ(sqlite3_open(QFile::encodeName(path).constData(), &db), SQLITE_OK);
        const QByteArray sql =
            "CREATE TABLE messages (seq INTEGER PRIMARY KEY AUTOINCREMENT,"
            " id TEXT NOT NULL UNIQUE, text TEXT, kind TEXT, createTime TEXT, direction TEXT,"
            " sendStatus TEXT, voiceLength TEXT, localPath TEXT, fileName TEXT, fileSize TEXT,"
            " downloadState TEXT, remotePath TEXT);"
            "INSERT INTO messages (id, text, kind, direction, sendStatus) VALUES ('early', '" +
            early.toUtf8() +
            "', 'text', '1', '0');"
            "INSERT INTO messages (id, text, kind, direction, sendStatus) VALUES ('short', '短',"
            " 'text', '1', '0')";
        EXPECT_EQ(sqlite3_exec(db, sql.constData(), nullptr, nullptr, nullptr), SQLITE_OK);
        sqlite3_close(db);
    }
    ChatMessageStore store;
    ASSERT_TRUE(store.open(path));
    // A long text inserted by the store itself, for comparison with the one from the old schema.
    ASSERT_TRUE(store.insert(storedMessage("later", early)));
    const QList<ChatMessage> list = store.newest(10);
    ASSERT_EQ(idsOf(list), QStringList({"later", "short", "early"}));
    // Indexes 0 and 2 are "later" and "early", both long; both are left out with the same key as
    // the full text.
    for (int i : {0, 2}) {
        EXPECT_TRUE(list[i].textLeftOut);
        EXPECT_EQ(list[i].textKey(), ChatMessage::keyOfText(early));
        EXPECT_EQ(store.textOf(list[i].id), early);
        EXPECT_EQ(store.find(list[i].id)->text, early);
    }
    EXPECT_FALSE(list[1].textLeftOut);
    EXPECT_EQ(list[1].text, "短");
    EXPECT_EQ(list[1].textKey(), ChatMessage::keyOfText("短"));
    store.close();
    // The second open finds the columns added by the first and keeps all three records.
    ASSERT_TRUE(store.open(path)) << "a store that has its new columns opens again";
    EXPECT_EQ(store.count(), 3);
    EXPECT_EQ(store.find("early")->text, early);
}

TEST(ChatMessageStoreTest, AFileThatIsNotAStoreIsSetAsideForANewOne) {
    QTemporaryDir dir;
    const QString path = dir.path() + "/messages.sqlite";
    QFile junk(path);
    ASSERT_TRUE(junk.open(QIODevice::WriteOnly));
    // 8192 bytes of 'x', not a SQLite file.
    junk.write(QByteArray(8192, 'x'));
    junk.close();
    ChatMessageStore store;
    ASSERT_TRUE(store.open(path));
    EXPECT_EQ(store.count(), 0);
    EXPECT_TRUE(store.insert(storedMessage("1", "after")));
    // The file was renamed to ".corrupt" and a new empty store was made in its place.
    EXPECT_TRUE(QFile::exists(path + ".corrupt"));
}

// Each damaged store goes aside under a new name, never over one set aside before; only the
// newest three stay, so damage after damage takes no more room than that.
TEST(ChatMessageStoreTest, DamagedStoresGoAsideAndOnlyTheNewestThreeStay) {
    QTemporaryDir dir;
    const QString path = dir.path() + "/messages.sqlite";
    QList<QByteArray> junks;
    // Thirty junk files, each of a different letter, so each one set aside can be told apart by
    // its contents.
    for (char c = 'a'; c < 'a' + 30; ++c) junks.append(QByteArray(8192, c));
    for (qsizetype i = 0; i < junks.size(); ++i) {
        SCOPED_TRACE(i);
        ChatMessageStore store;
        // A working store first, then overwritten with junk, so each open sets exactly one file
        // aside.
        ASSERT_TRUE(store.open(path));
        store.close();
        QFile junk(path);
        ASSERT_TRUE(junk.open(QIODevice::WriteOnly | QIODevice::Truncate));
        junk.write(junks[i]);
        junk.close();
        ASSERT_TRUE(store.open(path));
        EXPECT_EQ(store.count(), 0);
        // The first file set aside is ".corrupt"; the i-th after it (0-based) is ".corrupt-(i+1)",
        // e.g. i = 29 gives ".corrupt-30".
        const QString newest =
            i == 0 ? path + ".corrupt" : path + ".corrupt-" + QString::number(i + 1);
        QFile aside(newest);
        ASSERT_TRUE(aside.open(QIODevice::ReadOnly)) << newest.toStdString();
        EXPECT_EQ(aside.readAll(), junks[i]);
    }
    QStringList kept = QDir(dir.path()).entryList({"messages.sqlite.*"}, QDir::Files);
    kept.sort();
    // Only the last three remain, including none named just ".corrupt".
    EXPECT_EQ(kept, QStringList({"messages.sqlite.corrupt-28", "messages.sqlite.corrupt-29",
                                 "messages.sqlite.corrupt-30"}));
    for (int n = 28; n <= 30; ++n) {
        QFile aside(path + ".corrupt-" + QString::number(n));
        ASSERT_TRUE(aside.open(QIODevice::ReadOnly));
        // corrupt-n holds junks[n-1], matching the naming above.
        EXPECT_EQ(aside.readAll(), junks[n - 1]);
    }
}

// A store whose long texts are not all where its records left them (SQLite's own check
// sees nothing wrong) is damaged like any other: it goes aside whole, and the new store
// reads no message as empty and stores long texts again.
TEST(ChatMessageStoreTest, AStoreMissingItsLongTextsIsSetAsideAsDamaged) {
    // 300000 characters, over the list limit, so the text goes into longTexts.
    const QString longText(300000, QChar(0x957F));
    const struct Case {
        const char* name;
        const char* damage;
    } cases[] = {
        {"rows gone", "DELETE FROM longTexts WHERE id IN ('long1', 'long3')"},
        {"a text gone", "UPDATE longTexts SET text = NULL WHERE id = 'long2'"},
        {"a table without its text column",
         "DROP TABLE longTexts; CREATE TABLE longTexts (id TEXT PRIMARY KEY)"},
    };
    // Each case has its own directory, so the first file set aside is named ".corrupt".
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QTemporaryDir dir;
        const QString path = dir.path() + "/messages.sqlite";
        {
            ChatMessageStore store;
            ASSERT_TRUE(store.open(path));
            for (int i = 1; i <= 3; ++i) {
                ASSERT_TRUE(store.insert(storedMessage(QString("long%1").arg(i), longText)));
                ASSERT_TRUE(store.insert(storedMessage(QString("short%1").arg(i), "短")));
            }
        }
        {
            sqlite3* db = nullptr;
            ASSERT_EQ(sqlite3_open(QFile::encodeName(path).constData(), &db), SQLITE_OK);
            // Damages longTexts directly, leaving a file SQLite itself still opens.
            EXPECT_EQ(sqlite3_exec(db, c.damage, nullptr, nullptr, nullptr), SQLITE_OK);
            sqlite3_close(db);
        }
        ChatMessageStore store;
        ASSERT_TRUE(store.open(path));
        // The damaged store was set aside whole: none of its six records, short or long, remain.
        EXPECT_EQ(store.count(), 0);
        EXPECT_TRUE(QFile::exists(path + ".corrupt"));
        ASSERT_TRUE(store.insert(storedMessage("later", longText)));
        EXPECT_EQ(store.textOf("later"), longText);
        store.close();
        ASSERT_TRUE(store.open(path)) << "the new store opens again as it is";
        EXPECT_EQ(store.count(), 1);
        // No second file set aside: the new store with its long text was not judged damaged on
        // reopen.
        EXPECT_FALSE(QFile::exists(path + ".corrupt-2"));
    }
}

namespace {
// Another process's hold on the store: an exclusive transaction on a connection of its own.
class Locker {
public:
    explicit Locker(const QString& path) {
        sqlite3_open(QFile::encodeName(path).constData(), &db_);
        // ok_ records whether the exclusive lock was obtained.
        ok_ = sqlite3_exec(db_, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr) == SQLITE_OK;
    }
    ~Locker() { release(); }
    Locker(const Locker&) = delete;
    Locker& operator=(const Locker&) = delete;
    bool ok() const { return ok_; }
    void release() {
        // db_ is set to null after closing, so release() followed by the destructor closes only
        // once.
        if (!db_) return;
        sqlite3_exec(db_, "COMMIT", nullptr, nullptr, nullptr);
        sqlite3_close(db_);
        db_ = nullptr;
    }

private:
    sqlite3* db_ = nullptr;
    bool ok_ = false;
};

// Fills a store with `count` text records; the store exists only inside this function.
void storeMessages(const QString& path, int count) {
    ChatMessageStore store;
    ASSERT_TRUE(store.open(path));
    for (int i = 1; i <= count; ++i)
        ASSERT_TRUE(store.insert(storedMessage(QString::number(i), "t")));
}
}  // namespace

// A store locked by another process is not damaged: opening it waits for the lock, and
// when the lock outlasts the wait the store stays closed and untouched.
TEST(ChatMessageStoreTest, ALockedStoreIsWaitedForAndNeverSetAside) {
    QTemporaryDir dir;
    const QString path = dir.path() + "/messages.sqlite";
    storeMessages(path, 3);
    {
        Locker lock(path);
        ASSERT_TRUE(lock.ok());
        // The constructor argument bounds how long open waits for the lock; here the lock outlasts
        // it.
        ChatMessageStore store(100);
        QString error;
        EXPECT_FALSE(store.open(path, &error));
        EXPECT_TRUE(error.contains("locked")) << error.toStdString();
        EXPECT_FALSE(store.isOpen());
    }
    // Failing to open a locked store did not set it aside.
    EXPECT_FALSE(QFile::exists(path + ".corrupt"));

    // The lock ends while the store waits for it.
    auto lock = std::make_unique<Locker>(path);
    ASSERT_TRUE(lock->ok());
    ChatMessageStore store;
    std::atomic<bool> opened = false, done = false;
    QThread* opener = QThread::create([&] {
        opened = store.open(path);
        done = true;
    });
    opener->start();
    // Releasing once the thread runs lets the open wait and then succeed; if open has not started
    // yet, it opens at once, and the expectations hold either way.
    ASSERT_TRUE(ui::waitUntil([&] { return opener->isRunning(); }));
    lock->release();
    ASSERT_TRUE(ui::waitUntil([&] { return done.load(); }));
    opener->wait();
    delete opener;
    EXPECT_TRUE(opened);
    EXPECT_EQ(store.count(), 3);
    EXPECT_FALSE(QFile::exists(path + ".corrupt"));
}

// A send the process did not live to end stays no "sending" row for ever.
TEST(ChatMessageStoreTest, OwnMessagesLeftSendingAreFailedWhenTheStoreOpens) {
    QTemporaryDir dir;
    const QString path = dir.path() + "/messages.sqlite";
    {
        ChatMessageStore store;
        ASSERT_TRUE(store.open(path));
        // Own message with status "2" (sending).
        ASSERT_TRUE(store.insert(storedMessage("sending", "t", "2")));
        ASSERT_TRUE(store.insert(storedMessage("sent", "t", "0")));
        ASSERT_TRUE(store.insert(storedMessage("failed", "t", "1")));
        // A received message with status "2".
        ChatMessage received = storedMessage("received", "t", "2");
        received.direction = "1";
        ASSERT_TRUE(store.insert(received));
    }
    ChatMessageStore store;
    ASSERT_TRUE(store.open(path));
    // Only own messages left sending become failed ("1"); sent, failed and received records keep
    // their statuses.
    EXPECT_EQ(store.find("sending")->sendStatus, "1");
    EXPECT_EQ(store.find("sent")->sendStatus, "0");
    EXPECT_EQ(store.find("failed")->sendStatus, "1");
    EXPECT_EQ(store.find("received")->sendStatus, "2");
}

// A download the process did not live to end stays no "downloading" row for ever; the others
// keep their states.
TEST(ChatMessageStoreTest, FilesLeftDownloadingAreNotDownloadedWhenTheStoreOpens) {
    QTemporaryDir dir;
    const QString path = dir.path() + "/messages.sqlite";
    // Pairs of downloadState before and after the reopen: "2" becomes "1"; "1", "0" and "" stay as
    // they are.
    const QList<std::pair<QString, QString>> states{{"2", "1"}, {"1", "1"}, {"0", "0"}, {"", ""}};
    {
        ChatMessageStore store;
        ASSERT_TRUE(store.open(path));
        for (const auto& [left, _] : states) {
            // Ids are "file2", "file1", "file0" and "file".
            ChatMessage file = storedMessage("file" + left, "f.pdf");
            file.kind = "file";
            file.direction = "1";
            file.downloadState = left;
            ASSERT_TRUE(store.insert(file));
        }
    }
    ChatMessageStore store;
    ASSERT_TRUE(store.open(path));
    for (const auto& [left, opened] : states)
        EXPECT_EQ(store.find("file" + left)->downloadState, opened) << qPrintable(left);
}

TEST(ChatMessageStoreTest, AClosedStoreHoldsNothing) {
    ChatMessageStore store;
    // A store never opened refuses writes and reads nothing.
    EXPECT_FALSE(store.insert(storedMessage("1", "x")));
    EXPECT_TRUE(store.newest(10).isEmpty());
    EXPECT_FALSE(store.find("1").has_value());
}

TEST(ChatMessageStoreTest, ThreadsWriteWhileAnotherReads) {
    QTemporaryDir dir;
    ChatMessageStore store;
    ASSERT_TRUE(store.open(dir.path() + "/messages.sqlite"));
    // Writes 300 records from another thread while this thread reads the newest ten in a loop.
    QThread* writer = QThread::create([&store] {
        for (int i = 0; i < 300; ++i) store.insert(storedMessage(QString::number(i), "w"));
    });
    writer->start();
    int reads = 0;
    while (!writer->isFinished()) {
        const auto list = store.newest(10);
        EXPECT_LE(list.size(), 10);
        ++reads;
    }
    writer->wait();
    delete writer;
    // All 300 inserts landed, although their results are not checked in the thread.
    EXPECT_EQ(store.count(), 300);
    EXPECT_GT(reads, 0);
}

TEST(ChatMessageStoreTest, ReadersFollowTheChangesAndReadAroundARecord) {
    QTemporaryDir dir;
    ChatMessageStore store;
    ASSERT_TRUE(store.open(dir.path() + "/u/messages.sqlite"));
    for (int i = 1; i <= 6; ++i) ASSERT_TRUE(store.insert(storedMessage(QString::number(i), "t")));
    // Revision after the first six inserts; the next four changes are read back from here.
    const quint64 seen = store.revision();
    ASSERT_TRUE(store.insert(storedMessage("7", "t")));
    ASSERT_TRUE(store.setSendStatus("2", "1"));
    EXPECT_FALSE(store.setSendStatus("missing", "1")) << "no change, no revision";
    ASSERT_TRUE(store.remove("4"));
    ASSERT_TRUE(store.update(storedMessage("7", "changed")));
    quint64 now = 0;
    using Change = ChatMessageStore::Change;
    // One entry per change, in order: true marks a new record, false a status change, removal or
    // update. E.g. "7" appears twice, inserted then updated.
    EXPECT_EQ(store.changedSince(seen, &now),
              QList<Change>({{"7", true}, {"2", false}, {"4", false}, {"7", false}}));
    // Four changes, four revisions; the failed setSendStatus adds none.
    EXPECT_EQ(now, seen + 4);
    EXPECT_EQ(store.changedSince(now, &now), QList<Change>());
    std::atomic<bool> written = false;
    std::unique_ptr<QThread> writer(
        QThread::create([&] { written = store.insert(storedMessage("8", "t")); }));
    {
        // A reader holding the store keeps writers of other threads waiting.
        const ChatMessageStore::Hold hold(store);
        ASSERT_TRUE(hold.held());
        writer->start();
        // The writer is still blocked after 100 ms, and its insert has not happened.
        EXPECT_FALSE(writer->wait(100));
        EXPECT_FALSE(written);
        EXPECT_EQ(store.changedSince(now, &now)->size(), 0);
        // A second Hold on the holder's thread succeeds at once.
        EXPECT_TRUE(ChatMessageStore::Hold(store).held()) << "the holder's thread reads on";
    }
    ASSERT_TRUE(writer->wait());
    EXPECT_TRUE(written);
    EXPECT_EQ(store.changedSince(now, &now), QList<Change>({{"8", true}}));

    // Around a record: olderThan("6", 2) gives 5 and 3, skipping removed 4.
    EXPECT_EQ(idsOf(*store.olderThan("6", 2)), QStringList({"5", "3"}));
    EXPECT_EQ(idsOf(*store.olderThan("6", 10)), QStringList({"5", "3", "2", "1"}));
    EXPECT_EQ(idsOf(*store.newerThan("3", 10)), QStringList({"8", "7", "6", "5"}));
    // With a limit, newerThan keeps the newest records (8, 7), not the ones nearest to "3".
    EXPECT_EQ(idsOf(*store.newerThan("3", 2)), QStringList({"8", "7"})) << "the newest of them";
    EXPECT_FALSE(store.olderThan("4", 2)) << "a removed record has nothing around it";

    // Changes before the store was opened again, or too long ago, are not known any more.
    const quint64 before = store.revision();
    ASSERT_TRUE(store.open(dir.path() + "/u/messages.sqlite"));
    // Reopening starts a new history, so a revision from before it is unknown (empty result),
    // while the current one works.
    EXPECT_FALSE(store.changedSince(before, &now));
    EXPECT_TRUE(store.changedSince(now, &now));
    const quint64 old = now;
    // 5000 changes push the old revision out of the kept history.
    for (int i = 0; i < 5000; ++i) ASSERT_TRUE(store.setSendStatus("1", QString::number(i % 3)));
    EXPECT_FALSE(store.changedSince(old, &now));
    // The last ten changes are still known: all of them status changes of record "1".
    EXPECT_EQ(store.changedSince(now - 10, &now)->size(), 10);
}
