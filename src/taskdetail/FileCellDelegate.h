#pragma once

class FileModel;

// Told by an attachment row when its download button is tapped.
class FileCellDelegate {
public:
    virtual ~FileCellDelegate() = default;
    virtual void needToDownloadFile(FileModel& model) = 0;
};
