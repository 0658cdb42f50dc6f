/*
 * Lists the four fields with the keys RootModel binds them under; the list is built once and
 * shared by every instance.
 */
#include "taskdetail/FileModel.h"

const QList<RootModel::Field>& FileModel::fields() const {
    using M = FileModel;
    static const QList<Field> table{bind("fileName", &M::fileName), bind("fileURL", &M::fileURL),
                                    bind("filePath", &M::filePath),
                                    bind("isDownload", &M::isDownload)};
    return table;
}
