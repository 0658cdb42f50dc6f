#pragma once
#include <QList>
#include <QString>

#include "chat/files/KFFileModel.h"

// The current chat user's folders below Documents (one per kind of file) and the kind of a
// file by its extension. The current user is kept in "lastlogin.plist".
class KFProfileManager {
public:
    enum Kind { Doc = 0, Image = 1, Audio = 2, Video = 3, Other = 4 };

    static KFProfileManager& sharedInstance();
    static void resetForTesting();

    // Makes `name` the current user and creates its folders. No password is kept.
    bool loadProfile(const QString& name);
    // The files of one kind of the current user, in listing order; empty without a user.
    QList<KFFileModel> getFilesAttributes(int kind) const;
    // Where a file of this name belongs, relative to Documents: the kind folder of the
    // current user, or the top of Documents without one. The name becomes one safe
    // path component, shortened (keeping its extension) to what a file name can hold.
    QString checkFileExtension(const QString& name) const;

    static Kind kindOfName(const QString& name);
    // How a size text makes a whole number of its kilobytes or megabytes.
    enum class Whole { Rounded, Cut };
    // The text of a file's size: "N KB" below 1 MiB, else "N MB", the number rounded (as the
    // rows show it) or cut (as a file is sent with it). A file with anything in it reads at
    // least "1 KB".
    static QString sizeText(qint64 bytes, Whole whole = Whole::Rounded);
    // The current user's folder name, or an empty text when there is none.
    QString currentUser() const;

private:
    KFProfileManager() = default;
};
