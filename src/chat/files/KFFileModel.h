#pragma once
#include <QString>

// One file of a chat folder, with texts ready for its row.
class KFFileModel {
public:
    QString fileName;  // path below the kind folder
    QString fileDate;  // "MM-dd HH:mm"
    QString fileSize;  // "12 KB", "3 MB"
    QString filePath;  // path relative to Documents
};
