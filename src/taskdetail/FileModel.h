#pragma once
#include <QString>

#include "services/RootModel.h"

// One attachment of a task: its name, its address, and whether and where a copy was saved
// in the caches folder (`filePath` is a name inside that folder, not a full path).
class FileModel : public RootModel {
public:
    QString fileName;
    QString fileURL;
    QString filePath;
    QString isDownload;  // "YES" once downloaded; anything else counts as not

protected:
    const QList<Field>& fields() const override;
};
