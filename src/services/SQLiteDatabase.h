#pragma once
#include <QList>
#include <QString>
#include <QVariant>
#include <QVariantMap>
#include <optional>

struct sqlite3;

// One connection to an SQLite database file. Every statement is a single SQL statement
// whose values are bound as arguments (null, integers, booleans, reals, texts, blobs);
// values are never written into the SQL text. A statement waits for a lock another
// connection (also another process's) holds, up to kBusyTimeoutMs.
class SQLiteDatabase {
public:
    // How long a statement waits for another connection's lock before it fails.
    static constexpr int kBusyTimeoutMs = 5000;
    // A text as a statement's argument: a null text is bound as NULL.
    static QVariant orNull(const QString& text) {
        return text.isNull() ? QVariant() : QVariant(text);
    }

    explicit SQLiteDatabase(const QString& path);
    ~SQLiteDatabase();
    SQLiteDatabase(const SQLiteDatabase&) = delete;
    SQLiteDatabase& operator=(const SQLiteDatabase&) = delete;

    QString databasePath() const { return path_; }
    // Opens (and creates) the file; false when it cannot be opened.
    bool open();
    bool isOpen() const { return db_ != nullptr; }
    void close();

    // Runs a statement that returns no rows (create, insert, update, delete).
    bool executeUpdate(const QString& sql, const QVariantList& arguments = {});
    // Runs a query; each row maps column names to values. None when the statement failed.
    std::optional<QList<QVariantMap>> executeQuery(const QString& sql,
                                                   const QVariantList& arguments = {});
    qint64 lastInsertRowId() const;
    QString lastErrorMessage() const { return lastError_; }

private:
    template <class RowHandler>
    bool run(const QString& sql, const QVariantList& arguments, RowHandler onRow);

    QString path_;
    sqlite3* db_ = nullptr;
    QString lastError_;
};
