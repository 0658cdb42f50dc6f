#pragma once
#include <QList>
#include <QString>

#include "taskdetail/FileModel.h"

class SQLiteDatabase;

// The download state of task attachments, one row per address, in the table "FilesTable"
// of the app's database. Rows are shared by every task and user of the device. Every value
// is bound, never spliced into SQL.
class FileDataManager {
public:
    FileDataManager() = delete;

    static void checkTableCreatedInDb(SQLiteDatabase* db);
    // Inserts a row; false when the insert failed (no address, no database).
    static bool saveFileDataModel(const FileModel& model);
    // The rows of an address, in table order; empty when none or on failure.
    static QList<FileModel> fetchFileWithUrl(const QString& url);
    // Sets the flag and saved name of every row of the model's address; true when the
    // statement ran (also when no row matched).
    static bool updateFile(const FileModel& model);
    // Removes every row; the table stays.
    static bool deleteFilesTable();
    static bool isThereFilesTable();
};
