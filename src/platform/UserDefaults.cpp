#include "platform/UserDefaults.h"

#include <QFile>

#include "platform/Home.h"
#include "platform/Singletons.h"

namespace {
std::unique_ptr<UserDefaults>& instance() {
    static std::unique_ptr<UserDefaults> value;
    return value;
}
}  // namespace

UserDefaults::UserDefaults()
    : settings_(std::make_unique<QSettings>(Home::preferences() + "/defaults.ini",
                                            QSettings::IniFormat)) {}

UserDefaults& UserDefaults::standardUserDefaults() {
    if (!instance()) {
        instance().reset(new UserDefaults());
        Singletons::registerReset(&UserDefaults::resetForTesting);
    }
    return *instance();
}

void UserDefaults::resetForTesting() {
    instance().reset();
}

QVariant UserDefaults::objectForKey(const QString& key) const {
    return settings_->value(key);
}

QString UserDefaults::stringForKey(const QString& key) const {
    const QVariant v = settings_->value(key);
    return v.isValid() ? v.toString() : QString();
}

bool UserDefaults::hasKey(const QString& key) const {
    return settings_->contains(key);
}

void UserDefaults::setObject(const QVariant& value, const QString& key) {
    if (!value.isValid()) {
        settings_->remove(key);
        return;
    }
    settings_->setValue(key, value);
}

void UserDefaults::removeObjectForKey(const QString& key) {
    settings_->remove(key);
}

void UserDefaults::synchronize() {
    settings_->sync();
    // Account, user id and position are for the owner alone; later writes keep the mode.
    QFile::setPermissions(settings_->fileName(), QFileDevice::ReadOwner | QFileDevice::WriteOwner);
}
