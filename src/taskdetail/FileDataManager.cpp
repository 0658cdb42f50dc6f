/*
 * Runs each statement on the app's database from VTDataBase::database(), with every value bound as
 * an argument. Writes go through runMaterialsStatement, which logs the database's last error on
 * failure and returns whether the statement ran. Saving and clearing create the table first if
 * needed. Reading opens the database first and maps each row by column name into a FileModel.
 */
#include "taskdetail/FileDataManager.h"

#include "platform/LogCategories.h"
#include "services/SQLiteDatabase.h"
#include "services/VTDataBase.h"

namespace {
bool runMaterialsStatement(const QString& sql, const QVariantList& arguments) {
    SQLiteDatabase* db = VTDataBase::database();
    const bool ok = db->executeUpdate(sql, arguments);
    if (!ok) qCInfo(lcTaskDetail) << "materials statement failed:" << db->lastErrorMessage();
    return ok;
}
}  // namespace

void FileDataManager::checkTableCreatedInDb(SQLiteDatabase* db) {
    // IF NOT EXISTS makes this do nothing once the table exists, so it can run before each write;
    // its result is not checked.
    db->executeUpdate(
        "CREATE  TABLE  IF NOT EXISTS 'FilesTable' ('fileUrl' VARCHAR NOT NULL,'fileName' "
        "VARCHAR,'isDownload' VARCHAR, 'filePath' VARCHAR)");
}

bool FileDataManager::saveFileDataModel(const FileModel& model) {
    checkTableCreatedInDb(VTDataBase::database());
    return runMaterialsStatement(
        "INSERT INTO 'FilesTable' ('fileUrl','fileName','isDownload','filePath') VALUES (?,?,?,?)",
        {SQLiteDatabase::orNull(model.fileURL), SQLiteDatabase::orNull(model.fileName),
         SQLiteDatabase::orNull(model.isDownload), SQLiteDatabase::orNull(model.filePath)});
}

QList<FileModel> FileDataManager::fetchFileWithUrl(const QString& url) {
    QList<FileModel> models;
    SQLiteDatabase* db = VTDataBase::database();
    if (!db->open()) return models;
    const auto rows = db->executeQuery("select * from FilesTable where fileUrl = ?",
                                       {SQLiteDatabase::orNull(url)});
    if (!rows) return models;
    for (const QVariantMap& row : *rows) {
        const auto read = [&row](const char* column) {
            const QVariant value = row.value(QLatin1String(column));
            // A NULL column becomes an empty QString rather than the text of a null variant.
            return value.isNull() ? QString() : value.toString();
        };
        FileModel model;
        model.fileURL = read("fileUrl");
        model.fileName = read("fileName");
        model.isDownload = read("isDownload");
        model.filePath = read("filePath");
        models.append(model);
    }
    return models;
}

// Rows are matched by fileUrl, so every row of a repeated address gets the same flag and saved
// name.
bool FileDataManager::updateFile(const FileModel& model) {
    return runMaterialsStatement(
        "update FilesTable set isDownload=?,filePath=? where fileUrl=?",
        {SQLiteDatabase::orNull(model.isDownload), SQLiteDatabase::orNull(model.filePath),
         SQLiteDatabase::orNull(model.fileURL)});
}

bool FileDataManager::deleteFilesTable() {
    checkTableCreatedInDb(VTDataBase::database());
    return runMaterialsStatement("delete from FilesTable", {});
}

bool FileDataManager::isThereFilesTable() {
    const auto rows = VTDataBase::database()->executeQuery(
        "SELECT count(*) as 'count' FROM sqlite_master WHERE type ='table' and name = ?",
        {QStringLiteral("FilesTable")});
    // count(*) yields one row whenever the query runs; the other checks cover a failed query,
    // which counts as no table.
    return rows && !rows->isEmpty() && rows->first().value("count").toLongLong() != 0;
}
