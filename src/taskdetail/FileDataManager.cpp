#include "taskdetail/FileDataManager.h"

#include "platform/LogCategories.h"
#include "services/SQLiteDatabase.h"
#include "services/VTDataBase.h"

namespace {
SQLiteDatabase* database() {
    return VTDataBase::shareInstance()->getDataBase();
}

QVariant text(const QString& value) {
    return value.isNull() ? QVariant() : QVariant(value);
}

bool run(const QString& sql, const QVariantList& arguments) {
    SQLiteDatabase* db = database();
    const bool ok = db->executeUpdate(sql, arguments);
    if (!ok) qCInfo(lcTaskDetail) << "materials statement failed:" << db->lastErrorMessage();
    return ok;
}
}  // namespace

void FileDataManager::checkTableCreatedInDb(SQLiteDatabase* db) {
    db->executeUpdate(
        "CREATE  TABLE  IF NOT EXISTS 'FilesTable' ('fileUrl' VARCHAR NOT NULL,'fileName' "
        "VARCHAR,'isDownload' VARCHAR, 'filePath' VARCHAR)");
}

bool FileDataManager::saveFileDataModel(const FileModel& model) {
    checkTableCreatedInDb(database());
    return run(
        "INSERT INTO 'FilesTable' ('fileUrl','fileName','isDownload','filePath') VALUES (?,?,?,?)",
        {text(model.fileURL), text(model.fileName), text(model.isDownload), text(model.filePath)});
}

QList<FileModel> FileDataManager::fetchFileWithUrl(const QString& url) {
    QList<FileModel> models;
    SQLiteDatabase* db = database();
    if (!db->open()) return models;
    const auto rows = db->executeQuery("select * from FilesTable where fileUrl = ?", {text(url)});
    if (!rows) return models;
    for (const QVariantMap& row : *rows) {
        const auto read = [&row](const char* column) {
            const QVariant value = row.value(QLatin1String(column));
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

bool FileDataManager::updateFile(const FileModel& model) {
    return run("update FilesTable set isDownload=?,filePath=? where fileUrl=?",
               {text(model.isDownload), text(model.filePath), text(model.fileURL)});
}

bool FileDataManager::deleteFilesTable() {
    checkTableCreatedInDb(database());
    return run("delete from FilesTable", {});
}

bool FileDataManager::isThereFilesTable() {
    const auto rows = database()->executeQuery(
        "SELECT count(*) as 'count' FROM sqlite_master WHERE type ='table' and name = ?",
        {QStringLiteral("FilesTable")});
    return rows && !rows->isEmpty() && rows->first().value("count").toLongLong() != 0;
}
