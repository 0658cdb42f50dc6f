/*
 * Wraps one SQLite connection, opened on demand by open and closed by close or the destructor.
 * Every statement goes through run, which prepares it, refuses extra statements and a wrong
 * argument count, binds the arguments by their QVariant type, steps through the rows and
 * finalizes. executeQuery turns each row into a map keyed by column name. lastError_ holds the
 * reason for the last failure and is cleared by a statement that runs to its end.
 */
#include "services/SQLiteDatabase.h"

#include <sqlite3.h>

namespace {
// Booleans and all integer types are bound as 64-bit integers, with true as 1. Blobs and text are
// copied by SQLite (SQLITE_TRANSIENT) because the byte arrays are destroyed when this returns. Any
// other type is stored as its UTF-8 string.
bool bind(sqlite3_stmt* statement, int index, const QVariant& value) {
    if (value.isNull()) return sqlite3_bind_null(statement, index) == SQLITE_OK;
    switch (value.typeId()) {
        case QMetaType::Bool:
        case QMetaType::Int:
        case QMetaType::UInt:
        case QMetaType::LongLong:
        case QMetaType::ULongLong:
            return sqlite3_bind_int64(statement, index, value.toLongLong()) == SQLITE_OK;
        case QMetaType::Double:
        case QMetaType::Float:
            return sqlite3_bind_double(statement, index, value.toDouble()) == SQLITE_OK;
        case QMetaType::QByteArray: {
            const QByteArray bytes = value.toByteArray();
            return sqlite3_bind_blob64(statement, index, bytes.constData(), bytes.size(),
                                       SQLITE_TRANSIENT) == SQLITE_OK;
        }
        default: {
            const QByteArray text = value.toString().toUtf8();
            return sqlite3_bind_text64(statement, index, text.constData(), text.size(),
                                       SQLITE_TRANSIENT, SQLITE_UTF8) == SQLITE_OK;
        }
    }
}

// Integers come back as qint64 whatever was bound, so a stored boolean reads as 0 or 1; SQL NULL
// gives an invalid QVariant.
QVariant columnValue(sqlite3_stmt* statement, int column) {
    switch (sqlite3_column_type(statement, column)) {
        case SQLITE_INTEGER:
            return qint64(sqlite3_column_int64(statement, column));
        case SQLITE_FLOAT:
            return sqlite3_column_double(statement, column);
        case SQLITE_TEXT:
            return QString::fromUtf8(
                reinterpret_cast<const char*>(sqlite3_column_text(statement, column)),
                sqlite3_column_bytes(statement, column));
        case SQLITE_BLOB:
            return QByteArray(static_cast<const char*>(sqlite3_column_blob(statement, column)),
                              sqlite3_column_bytes(statement, column));
        default:
            return QVariant();
    }
}
}  // namespace

SQLiteDatabase::SQLiteDatabase(const QString& path) : path_(path) {}

SQLiteDatabase::~SQLiteDatabase() {
    close();
}

bool SQLiteDatabase::open() {
    if (db_) return true;
    sqlite3* db = nullptr;
    // The file is created when it is missing.
    const int result = sqlite3_open_v2(path_.toUtf8().constData(), &db,
                                       SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    if (result != SQLITE_OK) {
        // A failed open may still return a handle; its message is more precise than the code's,
        // and the handle must still be closed.
        lastError_ = QString::fromUtf8(db ? sqlite3_errmsg(db) : sqlite3_errstr(result));
        sqlite3_close(db);
        return false;
    }
    // Another process on the same home may hold the file for a moment: its statements are
    // waited for rather than refused as "database is locked".
    sqlite3_busy_timeout(db, kBusyTimeoutMs);
    db_ = db;
    return true;
}

void SQLiteDatabase::close() {
    // Clearing the handle makes a second close, such as the one from the destructor, do nothing.
    if (db_) sqlite3_close_v2(db_);
    db_ = nullptr;
}

template <class RowHandler>
bool SQLiteDatabase::run(const QString& sql, const QVariantList& arguments, RowHandler onRow) {
    if (!db_) {
        lastError_ = QStringLiteral("database not open");
        return false;
    }
    const QByteArray text = sql.toUtf8();
    sqlite3_stmt* statement = nullptr;
    const char* tail = nullptr;
    // Only the first statement is compiled; tail points at whatever text follows it.
    if (sqlite3_prepare_v2(db_, text.constData(), int(text.size()), &statement, &tail) !=
        SQLITE_OK) {
        lastError_ = QString::fromUtf8(sqlite3_errmsg(db_));
        return false;
    }
    // One statement per call: anything after the first is refused, not run.
    const bool singleStatement = QByteArray(tail).trimmed().isEmpty();
    // The count must match exactly: "INSERT INTO t VALUES(?, ?)" needs two arguments, no more and
    // no fewer.
    const bool argumentsFit =
        statement && sqlite3_bind_parameter_count(statement) == arguments.size();
    // Text of only blanks or comments compiles to no statement.
    if (!statement || !singleStatement || !argumentsFit) {
        lastError_ = !statement         ? QStringLiteral("empty statement")
                     : !singleStatement ? QStringLiteral("more than one statement")
                                        : QStringLiteral("wrong number of arguments");
        sqlite3_finalize(statement);
        return false;
    }
    for (int i = 0; i < arguments.size(); ++i) {
        // SQLite numbers parameters from 1.
        if (!bind(statement, i + 1, arguments[i])) {
            lastError_ = QString::fromUtf8(sqlite3_errmsg(db_));
            sqlite3_finalize(statement);
            return false;
        }
    }
    // Each row is handed over before the next step; a step ending in anything but DONE is a
    // failure, even after some rows were delivered.
    int result;
    while ((result = sqlite3_step(statement)) == SQLITE_ROW) onRow(statement);
    const bool done = result == SQLITE_DONE;
    lastError_ = done ? QString() : QString::fromUtf8(sqlite3_errmsg(db_));
    sqlite3_finalize(statement);
    return done;
}

bool SQLiteDatabase::executeUpdate(const QString& sql, const QVariantList& arguments) {
    return run(sql, arguments, [](sqlite3_stmt*) {});
}

std::optional<QList<QVariantMap>> SQLiteDatabase::executeQuery(const QString& sql,
                                                               const QVariantList& arguments) {
    QList<QVariantMap> rows;
    const bool ok = run(sql, arguments, [&rows](sqlite3_stmt* statement) {
        QVariantMap row;
        // A later column with the same name replaces the earlier one in the map, so when names
        // clash in a join only the last column is kept.
        for (int c = 0; c < sqlite3_column_count(statement); ++c)
            row.insert(QString::fromUtf8(sqlite3_column_name(statement, c)),
                       columnValue(statement, c));
        rows.append(row);
    });
    // A failure gives none, while a query with no rows gives an empty list.
    if (!ok) return std::nullopt;
    return rows;
}

qint64 SQLiteDatabase::lastInsertRowId() const {
    // Returns 0 while closed; otherwise it returns the rowid of the last successful insert on this
    // connection.
    return db_ ? sqlite3_last_insert_rowid(db_) : 0;
}
