#pragma once
#include <QString>
#include <QVariant>
#include <QVariantMap>
#include <memory>

// String-keyed values kept in <home>/Library/Preferences/defaults.ini (INI, as QSettings
// reads it). Values live in memory; synchronize() writes the file at once, and any change
// is written on the next turn of the event loop otherwise. A write replaces the file whole
// through a renamed temporary file, so a reader sees the old or the new file, never half
// of one; it is not forced to the disk, so a value survives the process being killed (not
// the machine losing power) and a write costs no disk flush on the GUI thread.
class UserDefaults {
public:
    static UserDefaults& standardUserDefaults();
    static void resetForTesting();
    ~UserDefaults();

    QVariant objectForKey(const QString& key) const;
    // The stored value as text; an absent key gives a null QString.
    QString stringForKey(const QString& key) const;
    bool hasKey(const QString& key) const;
    void setObject(const QVariant& value, const QString& key);
    void removeObjectForKey(const QString& key);
    // Writes the values to the file now when any changed since the last write.
    void synchronize();

private:
    UserDefaults();
    // The file's text for `values`: one [General] section that QSettings reads back as the
    // same texts (numbers and truth values as their text).
    static QByteArray iniText(const QVariantMap& values);
    void changed();

    QString fileName_;
    QVariantMap values_;
    bool dirty_ = false;
    bool writeQueued_ = false;
    // Lets a queued write see whether this store still exists.
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};
