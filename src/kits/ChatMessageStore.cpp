#include "kits/ChatMessageStore.h"

#include <sqlite3.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMap>
#include <cstring>

#include "platform/LogCategories.h"

namespace {
constexpr char kSchema[] =
    "CREATE TABLE IF NOT EXISTS messages ("
    " seq INTEGER PRIMARY KEY AUTOINCREMENT,"
    " id TEXT NOT NULL UNIQUE, text TEXT, kind TEXT, createTime TEXT, direction TEXT,"
    " sendStatus TEXT, voiceLength TEXT, localPath TEXT, fileName TEXT, fileSize TEXT,"
    " downloadState TEXT, remotePath TEXT, textLength INTEGER, textHash INTEGER);"
    // A long text lies apart, so that reading the other columns of its record never walks
    // through it.
    "CREATE TABLE IF NOT EXISTS longTexts (id TEXT PRIMARY KEY, text TEXT);"
    "CREATE TRIGGER IF NOT EXISTS longTextGoes AFTER DELETE ON messages"
    " BEGIN DELETE FROM longTexts WHERE id = old.id; END";
// A store made before it kept the length and hash of each text takes their columns.
constexpr char kKeyColumns[] =
    "ALTER TABLE messages ADD COLUMN textLength INTEGER;"
    "ALTER TABLE messages ADD COLUMN textHash INTEGER";
// Texts longer than this (in UTF-16 units) lie apart, and the lists leave them out of their
// records.
constexpr qint64 kLeftOutLength = 256 * 1024;
// How many changes the store remembers for its readers.
constexpr size_t kKeptChanges = 4096;
// What a process ended while it was under way: the user's own messages being sent fail,
// and received files being downloaded are not downloaded.
constexpr char kEndUnfinished[] =
    "UPDATE messages SET sendStatus = '1' WHERE direction = '0' AND"
    " IFNULL(sendStatus, '') NOT IN ('0', '1');"
    "UPDATE messages SET downloadState = '1' WHERE downloadState = '2'";
// The columns after the id and the text.
constexpr char kFields[] =
    "kind, createTime, direction, sendStatus, voiceLength, localPath, fileName, fileSize, "
    "downloadState, remotePath, textLength, textHash";
// A record's whole text, also one that lies apart.
constexpr char kWholeText[] =
    "IFNULL(text, (SELECT text FROM longTexts WHERE longTexts.id = messages.id))";
// The columns of a record, and what a reader reads of them.
QByteArray columns() {
    return QByteArray("id, text, ") + kFields;
}
QByteArray readColumns() {
    return QByteArray("id, ") + kWholeText + ", " + kFields;
}
// Whether the text of a record lies apart: a long one of a text message (the text of any
// other kind names its file).
bool liesApart(const QString& kind, qint64 textLength) {
    return kind == ChatMessageKind::kText && textLength > kLeftOutLength;
}
// The columns of a list: a long text is not read (also one that a store of an earlier
// version keeps in its record).
QByteArray listColumns() {
    return "id, CASE WHEN kind = '" + ChatMessageKind::kText.toUtf8() + "' AND textLength > " +
           QByteArray::number(kLeftOutLength) + " THEN NULL ELSE text END, " + kFields;
}

// A prepared statement that finalises itself.
class Statement {
public:
    Statement(sqlite3* db, const char* sql) {
        if (db && sqlite3_prepare_v2(db, sql, -1, &stmt_, nullptr) != SQLITE_OK) stmt_ = nullptr;
    }
    ~Statement() { sqlite3_finalize(stmt_); }
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;
    bool ok() const { return stmt_ != nullptr; }
    void bind(int index, const QString& value) {
        const QByteArray utf8 = value.toUtf8();
        sqlite3_bind_text(stmt_, index, utf8.constData(), int(utf8.size()), SQLITE_TRANSIENT);
    }
    void bind(int index, qint64 value) { sqlite3_bind_int64(stmt_, index, value); }
    void bindNull(int index) { sqlite3_bind_null(stmt_, index); }
    int step() { return sqlite3_step(stmt_); }
    QString text(int column) const {
        const auto* data = reinterpret_cast<const char*>(sqlite3_column_text(stmt_, column));
        return data ? QString::fromUtf8(data, sqlite3_column_bytes(stmt_, column)) : QString();
    }
    QByteArray bytes(int column) const {
        const auto* data = reinterpret_cast<const char*>(sqlite3_column_text(stmt_, column));
        return QByteArray(data, data ? sqlite3_column_bytes(stmt_, column) : 0);
    }
    qint64 integer(int column) const { return sqlite3_column_int64(stmt_, column); }
    bool isNull(int column) const { return sqlite3_column_type(stmt_, column) == SQLITE_NULL; }

private:
    sqlite3_stmt* stmt_ = nullptr;
};

// A record read with readColumns(), or with listColumns when `listed`.
ChatMessage readRow(const Statement& row, bool listed = false) {
    ChatMessage m;
    m.id = row.text(0);
    m.text = row.text(1);
    m.textLength = row.integer(12);
    m.textHash = size_t(row.integer(13));
    m.textLeftOut = listed && row.isNull(1) && m.textLength > kLeftOutLength;
    m.kind = row.text(2);
    m.createTime = row.text(3);
    m.direction = row.text(4);
    m.sendStatus = row.text(5);
    m.voiceLength = row.text(6);
    m.localPath = row.text(7);
    m.fileName = row.text(8);
    m.fileSize = row.text(9);
    m.downloadState = row.text(10);
    m.remotePath = row.text(11);
    return m;
}

// Binds the fields after the id, from `first` on, in column order (a text that lies apart
// as none), the text's length and hash last.
void bindFields(Statement& s, int first, const ChatMessage& m) {
    const QString* fields[] = {&m.text,       &m.kind,          &m.createTime, &m.direction,
                               &m.sendStatus, &m.voiceLength,   &m.localPath,  &m.fileName,
                               &m.fileSize,   &m.downloadState, &m.remotePath};
    int index = first;
    for (const QString* field : fields) s.bind(index++, *field);
    const ChatMessage::TextKey key = m.textLeftOut ? m.textKey() : ChatMessage::keyOfText(m.text);
    if (liesApart(m.kind, key.length)) s.bindNull(first);
    s.bind(index++, qint64(key.length));
    s.bind(index, qint64(key.hash));
}

// Keeps the record's long text apart, or drops what lay apart for a shorter one.
bool keepTextApart(sqlite3* db, const ChatMessage& m) {
    const bool apart = liesApart(m.kind, m.text.size());
    Statement s(db, apart ? "INSERT OR REPLACE INTO longTexts (id, text) VALUES (?1, ?2)"
                          : "DELETE FROM longTexts WHERE id = ?1");
    if (!s.ok()) return false;
    s.bind(1, m.id);
    if (apart) s.bind(2, m.text);
    return s.step() == SQLITE_DONE;
}

// The writes made while it lives, kept together: undone unless released.
class Savepoint {
public:
    explicit Savepoint(sqlite3* db) : db_(db) {
        if (db_) sqlite3_exec(db_, "SAVEPOINT storeWrite", nullptr, nullptr, nullptr);
    }
    ~Savepoint() {
        if (db_)
            sqlite3_exec(db_, "ROLLBACK TO storeWrite; RELEASE storeWrite", nullptr, nullptr,
                         nullptr);
    }
    Savepoint(const Savepoint&) = delete;
    Savepoint& operator=(const Savepoint&) = delete;
    bool release() {
        const bool released =
            sqlite3_exec(db_, "RELEASE storeWrite", nullptr, nullptr, nullptr) == SQLITE_OK;
        if (released) db_ = nullptr;
        return released;
    }

private:
    sqlite3* db_;
};

// Whether the table has the columns of the text's length and hash.
bool hasKeyColumns(sqlite3* db) {
    Statement s(db, "SELECT textHash FROM messages LIMIT 0");
    return s.ok();
}

// Whether SQLite calls the file damaged (a lock, a full disk or a missing right is not).
bool isDamage(int rc) {
    const int primary = rc & 0xff;
    return primary == SQLITE_CORRUPT || primary == SQLITE_NOTADB;
}

// How many damaged stores are kept aside for a look; older ones go.
constexpr int kKeptAside = 3;
// The files that go with a store.
constexpr const char* kCompanions[] = {"-journal", "-wal", "-shm"};

// The stores set aside from `path`, by number: 1 for "<path>.corrupt", n for
// "<path>.corrupt-n" (each counted once, also when only its journal is left).
QMap<int, QString> setAside(const QString& path) {
    const QFileInfo info(path);
    const QString base = info.fileName() + ".corrupt";
    QMap<int, QString> found;
    for (QString name : info.dir().entryList({base + '*'}, QDir::Files | QDir::Hidden)) {
        for (const char* companion : kCompanions)
            if (name.endsWith(QLatin1String(companion))) name.chop(qsizetype(strlen(companion)));
        bool numbered = false;
        const int number = name == base ? 1 : name.mid(base.size() + 1).toInt(&numbered);
        if (name == base ||
            (numbered && number > 1 && name == base + '-' + QString::number(number)))
            found.insert(number, info.dir().filePath(name));
    }
    return found;
}

// The name after the newest store set aside: "<path>.corrupt", then "<path>.corrupt-2" ...
QString asideName(const QString& path, int number) {
    return number == 1 ? path + ".corrupt" : path + ".corrupt-" + QString::number(number);
}

// Removes the stores set aside before the newest kKeptAside.
void dropOldAside(const QString& path) {
    const QMap<int, QString> aside = setAside(path);
    const auto keptFrom = aside.size() - std::min<qsizetype>(aside.size(), kKeptAside);
    for (const QString& old : aside.values().mid(0, keptFrom)) {
        QFile::remove(old);
        for (const char* companion : kCompanions) QFile::remove(old + companion);
    }
}

// Whether the long texts lie apart as the records say: the table has its columns, and
// every text a record left to it is there (SQLite's own check sees neither).
bool longTextsWhole(sqlite3* db) {
    const QByteArray missing =
        "SELECT COUNT(*) FROM messages WHERE text IS NULL AND kind = '" +
        ChatMessageKind::kText.toUtf8() + "' AND textLength > " +
        QByteArray::number(kLeftOutLength) +
        " AND NOT EXISTS (SELECT 1 FROM longTexts WHERE longTexts.id = messages.id"
        " AND longTexts.text IS NOT NULL)";
    Statement shape(db, "SELECT id, text FROM longTexts LIMIT 0");
    Statement count(db, missing.constData());
    return shape.ok() && count.ok() && count.step() == SQLITE_ROW && count.integer(0) == 0;
}

// Gives the records of an earlier version their texts' lengths and hashes, one record at a
// time, and moves their long texts apart, all at once or not at all.
int keyEarlierRecords(sqlite3* db) {
    QList<qint64> earlier;
    Statement unkeyed(db, "SELECT seq FROM messages WHERE textHash IS NULL");
    while (unkeyed.ok() && unkeyed.step() == SQLITE_ROW) earlier.append(unkeyed.integer(0));
    if (earlier.isEmpty()) return SQLITE_OK;
    const QByteArray inRecord = " WHERE kind = '" + ChatMessageKind::kText.toUtf8() +
                                "' AND textLength > " + QByteArray::number(kLeftOutLength) +
                                " AND text IS NOT NULL";
    const QByteArray moveApart =
        "INSERT OR REPLACE INTO longTexts (id, text) SELECT id, text FROM messages" + inRecord +
        "; UPDATE messages SET text = NULL" + inRecord;
    int rc = sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr);
    for (qint64 seq : std::as_const(earlier)) {
        if (rc != SQLITE_OK) break;
        Statement read(db, "SELECT text FROM messages WHERE seq = ?1");
        read.bind(1, seq);
        rc = read.ok() && read.step() == SQLITE_ROW ? SQLITE_OK : sqlite3_errcode(db);
        if (rc != SQLITE_OK) break;
        const ChatMessage::TextKey key = ChatMessage::keyOfText(read.text(0));
        Statement write(db, "UPDATE messages SET textLength = ?2, textHash = ?3 WHERE seq = ?1");
        write.bind(1, seq);
        write.bind(2, qint64(key.length));
        write.bind(3, qint64(key.hash));
        rc = write.ok() && write.step() == SQLITE_DONE ? SQLITE_OK : sqlite3_errcode(db);
    }
    if (rc == SQLITE_OK) rc = sqlite3_exec(db, moveApart.constData(), nullptr, nullptr, nullptr);
    if (rc == SQLITE_OK) rc = sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
    if (rc != SQLITE_OK) sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
    return rc;
}

// Moves a damaged store aside with its journal, which would otherwise be played back into
// the new store, under the next number; only the newest few stay.
bool moveAside(const QString& path) {
    const QMap<int, QString> earlier = setAside(path);
    const QString aside = asideName(path, earlier.isEmpty() ? 1 : earlier.lastKey() + 1);
    for (const char* suffix : kCompanions)
        if (QFileInfo::exists(path + suffix) && !QFile::rename(path + suffix, aside + suffix))
            return false;
    if (QFileInfo::exists(path) && !QFile::rename(path, aside)) return false;
    dropOldAside(path);
    return true;
}
}  // namespace

ChatMessageStore::~ChatMessageStore() {
    close();
}

bool ChatMessageStore::open(const QString& path, QString* error) {
    QMutexLocker lock(&mutex_);
    forgetChanges();
    if (db_) {
        sqlite3_close(db_);
        db_ = nullptr;
        path_.clear();
    }
    QDir().mkpath(QFileInfo(path).absolutePath());
    QString reason;
    const Opening opening = openFile(path, &reason);
    if (opening == Opening::Opened) return true;
    if (opening == Opening::Failed) {
        qCWarning(lcKits) << "message store cannot be opened:" << reason;
        if (error) *error = reason;
        return false;
    }
    // Damaged: keep it aside for a look and start afresh.
    qCWarning(lcKits) << "message store damaged, starting a new one:" << reason;
    if (!moveAside(path)) {
        if (error) *error = QStringLiteral("the damaged store cannot be moved aside");
        return false;
    }
    return openFile(path, error) == Opening::Opened;
}

ChatMessageStore::Opening ChatMessageStore::openFile(const QString& path, QString* error) {
    sqlite3* db = nullptr;
    const QByteArray name = QFile::encodeName(path);
    int rc =
        sqlite3_open_v2(name.constData(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    if (rc == SQLITE_OK) sqlite3_busy_timeout(db, busyTimeoutMs_);
    if (rc == SQLITE_OK) rc = sqlite3_exec(db, kSchema, nullptr, nullptr, nullptr);
    if (rc == SQLITE_OK && !hasKeyColumns(db))
        rc = sqlite3_exec(db, kKeyColumns, nullptr, nullptr, nullptr);
    bool damaged = false;
    if (rc == SQLITE_OK) {
        // A file that opens is still checked: a damaged page shows here.
        Statement check(db, "PRAGMA quick_check");
        rc = check.ok() ? check.step() : sqlite3_errcode(db);
        damaged = rc == SQLITE_ROW && check.text(0) != "ok";
        if (rc == SQLITE_ROW) rc = SQLITE_OK;
    }
    if (rc == SQLITE_OK && !damaged) damaged = !longTextsWhole(db);
    if (rc == SQLITE_OK && !damaged) rc = keyEarlierRecords(db);
    if (rc == SQLITE_OK && !damaged)
        rc = sqlite3_exec(db, kEndUnfinished, nullptr, nullptr, nullptr);
    if (rc == SQLITE_OK && !damaged) {
        db_ = db;
        path_ = path;
        return Opening::Opened;
    }
    damaged = damaged || isDamage(rc);
    if (error)
        *error = damaged && rc == SQLITE_OK
                     ? QStringLiteral("the store fails its check")
                     : QString::fromUtf8(db ? sqlite3_errmsg(db) : sqlite3_errstr(rc));
    sqlite3_close(db);
    return damaged ? Opening::Damaged : Opening::Failed;
}

void ChatMessageStore::close() {
    QMutexLocker lock(&mutex_);
    forgetChanges();
    if (db_) sqlite3_close(db_);
    db_ = nullptr;
    path_.clear();
}

bool ChatMessageStore::isOpen() const {
    QMutexLocker lock(&mutex_);
    return db_ != nullptr;
}

QString ChatMessageStore::path() const {
    QMutexLocker lock(&mutex_);
    return path_;
}

QList<ChatMessage> ChatMessageStore::newest(int count) const {
    QList<ChatMessage> list;
    QMutexLocker lock(&mutex_);
    if (!db_ || count <= 0) return list;
    const QByteArray sql = "SELECT " + listColumns() + " FROM messages ORDER BY seq DESC LIMIT ?1";
    Statement s(db_, sql.constData());
    if (!s.ok()) return list;
    s.bind(1, qint64(count));
    while (s.step() == SQLITE_ROW) list.append(readRow(s, true));
    return list;
}

std::optional<ChatMessage> ChatMessageStore::find(const QString& id) const {
    QMutexLocker lock(&mutex_);
    const QByteArray sql = "SELECT " + readColumns() + " FROM messages WHERE id = ?1";
    Statement s(db_, sql.constData());
    if (!s.ok()) return std::nullopt;
    s.bind(1, id);
    if (s.step() != SQLITE_ROW) return std::nullopt;
    return readRow(s);
}

std::optional<QString> ChatMessageStore::textOf(const QString& id) const {
    QByteArray utf8;
    {
        QMutexLocker lock(&mutex_);
        const QByteArray sql = QByteArray("SELECT ") + kWholeText + " FROM messages WHERE id = ?1";
        Statement s(db_, sql.constData());
        if (!s.ok()) return std::nullopt;
        s.bind(1, id);
        if (s.step() != SQLITE_ROW) return std::nullopt;
        utf8 = s.bytes(0);
    }
    // The text, which may be megabytes long, is decoded with the store free for others.
    return QString::fromUtf8(utf8);
}

int ChatMessageStore::count() const {
    QMutexLocker lock(&mutex_);
    Statement s(db_, "SELECT COUNT(*) FROM messages");
    if (!s.ok() || s.step() != SQLITE_ROW) return 0;
    return int(s.integer(0));
}

bool ChatMessageStore::insert(const ChatMessage& message) {
    QMutexLocker lock(&mutex_);
    const QByteArray sql = "INSERT INTO messages (" + columns() +
                           ") VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9, ?10, ?11, ?12, ?13, ?14)";
    Statement s(db_, sql.constData());
    if (!s.ok() || message.id.isEmpty() || message.textLeftOut) return false;
    s.bind(1, message.id);
    bindFields(s, 2, message);
    Savepoint write(db_);
    if (s.step() != SQLITE_DONE || !keepTextApart(db_, message) || !write.release()) return false;
    noteChange(message.id, true);
    return true;
}

bool ChatMessageStore::update(const ChatMessage& message) {
    QMutexLocker lock(&mutex_);
    // A record whose text a list left out keeps the stored text.
    Statement s(db_,
                "UPDATE messages SET text = CASE ?15 WHEN 1 THEN text ELSE ?2 END, kind = ?3, "
                "createTime = ?4, direction = ?5, sendStatus = ?6, voiceLength = ?7, "
                "localPath = ?8, fileName = ?9, fileSize = ?10, downloadState = ?11, "
                "remotePath = ?12, textLength = ?13, textHash = ?14 WHERE id = ?1");
    if (!s.ok()) return false;
    s.bind(1, message.id);
    bindFields(s, 2, message);
    s.bind(15, qint64(message.textLeftOut ? 1 : 0));
    Savepoint write(db_);
    if (s.step() != SQLITE_DONE || sqlite3_changes(db_) <= 0) return false;
    if ((!message.textLeftOut && !keepTextApart(db_, message)) || !write.release()) return false;
    noteChange(message.id);
    return true;
}

bool ChatMessageStore::setSendStatus(const QString& id, const QString& status) {
    QMutexLocker lock(&mutex_);
    Statement s(db_, "UPDATE messages SET sendStatus = ?2 WHERE id = ?1");
    if (!s.ok()) return false;
    s.bind(1, id);
    s.bind(2, status);
    if (s.step() != SQLITE_DONE || sqlite3_changes(db_) <= 0) return false;
    noteChange(id);
    return true;
}

bool ChatMessageStore::remove(const QString& id) {
    QMutexLocker lock(&mutex_);
    Statement s(db_, "DELETE FROM messages WHERE id = ?1");
    if (!s.ok()) return false;
    s.bind(1, id);
    if (s.step() != SQLITE_DONE || sqlite3_changes(db_) <= 0) return false;
    noteChange(id);
    return true;
}

void ChatMessageStore::noteChange(const QString& id, bool inserted) {
    ++revision_;
    changes_.push_back({id, inserted});
    if (changes_.size() > kKeptChanges) {
        changes_.pop_front();
        forgotten_ = revision_ - changes_.size();
    }
}

void ChatMessageStore::forgetChanges() {
    changes_.clear();
    forgotten_ = ++revision_;
}

quint64 ChatMessageStore::revision() const {
    QMutexLocker lock(&mutex_);
    return revision_;
}

std::optional<QList<ChatMessageStore::Change>> ChatMessageStore::changedSince(quint64 revision,
                                                                              quint64* now) const {
    QMutexLocker lock(&mutex_);
    if (now) *now = revision_;
    if (revision < forgotten_ || revision > revision_) return std::nullopt;
    QList<Change> changes;
    const auto count = revision_ - revision;
    changes.reserve(qsizetype(count));
    for (auto it = changes_.end() - std::ptrdiff_t(count); it != changes_.end(); ++it)
        changes.append(*it);
    return changes;
}

std::optional<QList<ChatMessage>> ChatMessageStore::olderThan(const QString& id, int count) const {
    return around(id, count, true);
}

std::optional<QList<ChatMessage>> ChatMessageStore::newerThan(const QString& id, int count) const {
    return around(id, count, false);
}

std::optional<QList<ChatMessage>> ChatMessageStore::around(const QString& id, int count,
                                                           bool older) const {
    QMutexLocker lock(&mutex_);
    Statement at(db_, "SELECT seq FROM messages WHERE id = ?1");
    if (!at.ok()) return std::nullopt;
    at.bind(1, id);
    if (at.step() != SQLITE_ROW) return std::nullopt;
    const qint64 seq = at.integer(0);
    QList<ChatMessage> list;
    if (count <= 0) return list;
    const QByteArray sql = "SELECT " + listColumns() + " FROM messages WHERE seq " +
                           (older ? "< ?1" : "> ?1") + " ORDER BY seq DESC LIMIT ?2";
    Statement s(db_, sql.constData());
    if (!s.ok()) return std::nullopt;
    s.bind(1, seq);
    s.bind(2, qint64(count));
    while (s.step() == SQLITE_ROW) list.append(readRow(s, true));
    return list;
}
