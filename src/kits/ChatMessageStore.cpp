#include "kits/ChatMessageStore.h"

#include <sqlite3.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "platform/LogCategories.h"

namespace {
constexpr char kSchema[] =
    "CREATE TABLE IF NOT EXISTS messages ("
    " seq INTEGER PRIMARY KEY AUTOINCREMENT,"
    " id TEXT NOT NULL UNIQUE, text TEXT, kind TEXT, createTime TEXT, direction TEXT,"
    " sendStatus TEXT, voiceLength TEXT, localPath TEXT, fileName TEXT, fileSize TEXT,"
    " downloadState TEXT, remotePath TEXT, textLength INTEGER, textHash INTEGER)";
// A store made before it kept the length and hash of each text takes their columns; its
// records stored before have none and are read whole.
constexpr char kKeyColumns[] =
    "ALTER TABLE messages ADD COLUMN textLength INTEGER;"
    "ALTER TABLE messages ADD COLUMN textHash INTEGER";
// Texts longer than this (in UTF-16 units) the lists leave out of their records.
constexpr qint64 kLeftOutLength = 256 * 1024;
// How many changes the store remembers for its readers.
constexpr size_t kKeptChanges = 4096;
// The user's own messages that a process ended while sending.
constexpr char kFailUnsent[] =
    "UPDATE messages SET sendStatus = '1' WHERE direction = '0' AND"
    " IFNULL(sendStatus, '') NOT IN ('0', '1')";
// The columns after the id and the text.
constexpr char kFields[] =
    "kind, createTime, direction, sendStatus, voiceLength, localPath, fileName, fileSize, "
    "downloadState, remotePath, textLength, textHash";
// The columns of a record.
QByteArray columns() {
    return QByteArray("id, text, ") + kFields;
}
// Whether a list leaves the text of a record out: a long one of a text message (the
// text of any other kind names its file).
bool leavesOut(const QString& kind, qint64 textLength) {
    return kind == ChatMessageKind::kText && textLength > kLeftOutLength;
}
// The columns of a list: a text it leaves out is not read.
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
    int step() { return sqlite3_step(stmt_); }
    QString text(int column) const {
        const auto* data = reinterpret_cast<const char*>(sqlite3_column_text(stmt_, column));
        return data ? QString::fromUtf8(data, sqlite3_column_bytes(stmt_, column)) : QString();
    }
    qint64 integer(int column) const { return sqlite3_column_int64(stmt_, column); }
    bool isNull(int column) const { return sqlite3_column_type(stmt_, column) == SQLITE_NULL; }

private:
    sqlite3_stmt* stmt_ = nullptr;
};

// A record read with columns(), or with listColumns when `listed`.
ChatMessage readRow(const Statement& row, bool listed = false) {
    ChatMessage m;
    m.id = row.text(0);
    m.text = row.text(1);
    if (row.isNull(13)) {
        m.textLength = m.text.size();
        m.textHash = ChatMessage::hashOfText(m.text);
    } else {
        m.textLength = row.integer(12);
        m.textHash = size_t(row.integer(13));
        m.textLeftOut = listed && leavesOut(row.text(2), m.textLength);
    }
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

// Binds the fields after the id, from `first` on, in column order, the text's length and
// hash last.
void bindFields(Statement& s, int first, const ChatMessage& m) {
    const QString* fields[] = {&m.text,       &m.kind,          &m.createTime, &m.direction,
                               &m.sendStatus, &m.voiceLength,   &m.localPath,  &m.fileName,
                               &m.fileSize,   &m.downloadState, &m.remotePath};
    int index = first;
    for (const QString* field : fields) s.bind(index++, *field);
    const ChatMessage::TextKey key = m.textLeftOut ? m.textKey() : ChatMessage::keyOfText(m.text);
    s.bind(index++, qint64(key.length));
    s.bind(index, qint64(key.hash));
}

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

// The first of "<path>.corrupt", "<path>.corrupt-2" ... that does not exist yet.
QString asideName(const QString& path) {
    QString aside = path + ".corrupt";
    for (int n = 2; QFileInfo::exists(aside) || QFileInfo::exists(aside + "-journal"); ++n)
        aside = path + ".corrupt-" + QString::number(n);
    return aside;
}

// Moves a damaged store aside with its journal, which would otherwise be played back into
// the new store.
bool moveAside(const QString& path) {
    const QString aside = asideName(path);
    for (const char* suffix : {"-journal", "-wal", "-shm"})
        if (QFileInfo::exists(path + suffix) && !QFile::rename(path + suffix, aside + suffix))
            return false;
    return !QFileInfo::exists(path) || QFile::rename(path, aside);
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
    if (rc == SQLITE_OK && !damaged) rc = sqlite3_exec(db, kFailUnsent, nullptr, nullptr, nullptr);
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
    const QByteArray sql = "SELECT " + columns() + " FROM messages WHERE id = ?1";
    Statement s(db_, sql.constData());
    if (!s.ok()) return std::nullopt;
    s.bind(1, id);
    if (s.step() != SQLITE_ROW) return std::nullopt;
    return readRow(s);
}

std::optional<QString> ChatMessageStore::textOf(const QString& id) const {
    QMutexLocker lock(&mutex_);
    Statement s(db_, "SELECT text FROM messages WHERE id = ?1");
    if (!s.ok()) return std::nullopt;
    s.bind(1, id);
    if (s.step() != SQLITE_ROW) return std::nullopt;
    return s.text(0);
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
    if (s.step() != SQLITE_DONE) return false;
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
    if (s.step() != SQLITE_DONE || sqlite3_changes(db_) <= 0) return false;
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
