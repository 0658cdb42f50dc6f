#include "kits/ChatMessageStore.h"

#include <sqlite3.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLoggingCategory>

Q_LOGGING_CATEGORY(lcChatStore, "vantiro.chat.store")

namespace {
constexpr char kSchema[] =
    "CREATE TABLE IF NOT EXISTS messages ("
    " seq INTEGER PRIMARY KEY AUTOINCREMENT,"
    " id TEXT NOT NULL UNIQUE, text TEXT, kind TEXT, createTime TEXT, direction TEXT,"
    " sendStatus TEXT, voiceLength TEXT, localPath TEXT, fileName TEXT, fileSize TEXT,"
    " downloadState TEXT, remotePath TEXT)";
// How many changes the store remembers for its readers.
constexpr size_t kKeptChanges = 4096;
constexpr char kColumns[] =
    "id, text, kind, createTime, direction, sendStatus, voiceLength, localPath, fileName, "
    "fileSize, downloadState, remotePath";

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

private:
    sqlite3_stmt* stmt_ = nullptr;
};

ChatMessage readRow(const Statement& row) {
    ChatMessage m;
    m.id = row.text(0);
    m.text = row.text(1);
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

// Binds the fields after the id, from `first` on, in column order.
void bindFields(Statement& s, int first, const ChatMessage& m) {
    const QString* fields[] = {&m.text,       &m.kind,          &m.createTime, &m.direction,
                               &m.sendStatus, &m.voiceLength,   &m.localPath,  &m.fileName,
                               &m.fileSize,   &m.downloadState, &m.remotePath};
    int index = first;
    for (const QString* field : fields) s.bind(index++, *field);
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
    if (openFile(path, &reason)) return true;
    // Not a store we can read: keep it aside for a look and start afresh.
    qCWarning(lcChatStore) << "message store unreadable, starting a new one:" << reason;
    const QString aside = path + ".corrupt";
    QFile::remove(aside);
    if (QFile::exists(path) && !QFile::rename(path, aside)) QFile::remove(path);
    return openFile(path, error);
}

bool ChatMessageStore::openFile(const QString& path, QString* error) {
    sqlite3* db = nullptr;
    const QByteArray name = QFile::encodeName(path);
    int rc =
        sqlite3_open_v2(name.constData(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    QString reason;
    if (rc == SQLITE_OK) {
        char* message = nullptr;
        rc = sqlite3_exec(db, kSchema, nullptr, nullptr, &message);
        if (rc == SQLITE_OK) {
            // A file that opens is still checked: a damaged page shows here.
            Statement check(db, "PRAGMA quick_check");
            if (!check.ok() || check.step() != SQLITE_ROW || check.text(0) != "ok")
                reason = QStringLiteral("the store fails its check");
        } else {
            reason = QString::fromUtf8(message ? message : sqlite3_errmsg(db));
        }
        sqlite3_free(message);
    } else {
        reason = QString::fromUtf8(db ? sqlite3_errmsg(db) : "cannot open");
    }
    if (!reason.isEmpty()) {
        sqlite3_close(db);
        if (error) *error = reason;
        return false;
    }
    db_ = db;
    path_ = path;
    return true;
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
    const QByteArray sql =
        QByteArray("SELECT ") + kColumns + " FROM messages ORDER BY seq DESC LIMIT ?1";
    Statement s(db_, sql.constData());
    if (!s.ok()) return list;
    s.bind(1, qint64(count));
    while (s.step() == SQLITE_ROW) list.append(readRow(s));
    return list;
}

std::optional<ChatMessage> ChatMessageStore::find(const QString& id) const {
    QMutexLocker lock(&mutex_);
    const QByteArray sql = QByteArray("SELECT ") + kColumns + " FROM messages WHERE id = ?1";
    Statement s(db_, sql.constData());
    if (!s.ok()) return std::nullopt;
    s.bind(1, id);
    if (s.step() != SQLITE_ROW) return std::nullopt;
    return readRow(s);
}

int ChatMessageStore::count() const {
    QMutexLocker lock(&mutex_);
    Statement s(db_, "SELECT COUNT(*) FROM messages");
    if (!s.ok() || s.step() != SQLITE_ROW) return 0;
    return int(s.integer(0));
}

bool ChatMessageStore::insert(const ChatMessage& message) {
    QMutexLocker lock(&mutex_);
    const QByteArray sql = QByteArray("INSERT INTO messages (") + kColumns +
                           ") VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9, ?10, ?11, ?12)";
    Statement s(db_, sql.constData());
    if (!s.ok() || message.id.isEmpty()) return false;
    s.bind(1, message.id);
    bindFields(s, 2, message);
    if (s.step() != SQLITE_DONE) return false;
    noteChange(message.id);
    return true;
}

bool ChatMessageStore::update(const ChatMessage& message) {
    QMutexLocker lock(&mutex_);
    Statement s(db_,
                "UPDATE messages SET text = ?2, kind = ?3, createTime = ?4, direction = ?5, "
                "sendStatus = ?6, voiceLength = ?7, localPath = ?8, fileName = ?9, "
                "fileSize = ?10, downloadState = ?11, remotePath = ?12 WHERE id = ?1");
    if (!s.ok()) return false;
    s.bind(1, message.id);
    bindFields(s, 2, message);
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

void ChatMessageStore::noteChange(const QString& id) {
    ++revision_;
    changes_.push_back(id);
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

std::optional<QStringList> ChatMessageStore::changedSince(quint64 revision, quint64* now) const {
    QMutexLocker lock(&mutex_);
    if (now) *now = revision_;
    if (revision < forgotten_ || revision > revision_) return std::nullopt;
    QStringList ids;
    const auto count = revision_ - revision;
    ids.reserve(qsizetype(count));
    for (auto it = changes_.end() - std::ptrdiff_t(count); it != changes_.end(); ++it)
        ids.append(*it);
    return ids;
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
    const QByteArray sql = QByteArray("SELECT ") + kColumns + " FROM messages WHERE seq " +
                           (older ? "< ?1" : "> ?1") + " ORDER BY seq DESC LIMIT ?2";
    Statement s(db_, sql.constData());
    if (!s.ok()) return std::nullopt;
    s.bind(1, seq);
    s.bind(2, qint64(count));
    while (s.step() == SQLITE_ROW) list.append(readRow(s));
    return list;
}
