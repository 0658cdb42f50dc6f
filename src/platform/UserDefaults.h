#pragma once
#include <QSettings>
#include <QString>
#include <QVariant>
#include <memory>

// String-keyed values kept in <home>/Library/Preferences/defaults.ini.
class UserDefaults {
public:
    static UserDefaults& standardUserDefaults();
    static void resetForTesting();

    QVariant objectForKey(const QString& key) const;
    // The stored value as text; an absent key gives a null QString.
    QString stringForKey(const QString& key) const;
    bool hasKey(const QString& key) const;
    void setObject(const QVariant& value, const QString& key);
    void removeObjectForKey(const QString& key);
    // Writes the values to disk.
    void synchronize();

private:
    UserDefaults();
    std::unique_ptr<QSettings> settings_;
};
