#include "platform/UserDefaults.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSettings>
#include <QTimer>
#include <cstdio>
#include <cstdlib>

#include "platform/Home.h"
#include "platform/LogCategories.h"
#include "platform/Singletons.h"

namespace {
std::unique_ptr<UserDefaults>& instance() {
    static std::unique_ptr<UserDefaults> value;
    return value;
}

// A key as QSettings writes it: letters, digits, "_", "-" and "." as they are, "/" (a group
// step) as "\", any other character as %XX or %UXXXX.
void appendKey(QByteArray& out, const QString& key) {
    static const char* hex = "0123456789ABCDEF";
    for (const QChar c : key) {
        const ushort ch = c.unicode();
        if (ch == '/') {
            out += '\\';
        } else if ((ch >= 'a' && ch <= 'z') || (ch >= 'A' && ch <= 'Z') ||
                   (ch >= '0' && ch <= '9') || ch == '_' || ch == '-' || ch == '.') {
            out += char(ch);
        } else if (ch <= 0xff) {
            out += '%';
            out += hex[ch / 16];
            out += hex[ch % 16];
        } else {
            out += "%U";
            for (int shift = 12; shift >= 0; shift -= 4) out += hex[(ch >> shift) & 0xf];
        }
    }
}

// A value as one quoted text: quotes and backslashes escaped, line ends as \n and \r, a
// leading "@" doubled (QSettings reads "@..." as a typed value otherwise).
void appendValue(QByteArray& out, const QString& text) {
    out += '"';
    if (text.startsWith(QLatin1Char('@'))) out += '@';
    for (const char ch : text.toUtf8()) {
        switch (ch) {
            case '"':
                out += "\\\"";
                break;
            case '\\':
                out += "\\\\";
                break;
            case '\n':
                out += "\\n";
                break;
            case '\r':
                out += "\\r";
                break;
            case '\t':
                out += "\\t";
                break;
            default:
                out += ch;
        }
    }
    out += '"';
}

// Writes `text` to `path` through a temporary file renamed over it, owner-only. The
// temporary file has a name of its own (another process on the same home may be writing
// the same preferences at the same time).
bool replaceFile(const QString& path, const QByteArray& text) {
    const QByteArray target = QFile::encodeName(path);
    QByteArray temporary = target + ".XXXXXX";
    const int fd = ::mkstemp(temporary.data());
    if (fd < 0) return false;
    qsizetype written = 0;
    while (written < text.size()) {
        const ssize_t n = ::write(fd, text.constData() + written, size_t(text.size() - written));
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        written += n;
    }
    const bool complete = written == text.size();
    if (::close(fd) != 0 || !complete || std::rename(temporary.constData(), target.constData())) {
        ::unlink(temporary.constData());
        return false;
    }
    return true;
}
}  // namespace

UserDefaults::UserDefaults() : fileName_(Home::preferences() + "/defaults.ini") {
    const QSettings stored(fileName_, QSettings::IniFormat);
    for (const QString& key : stored.allKeys()) values_.insert(key, stored.value(key));
}

UserDefaults::~UserDefaults() {
    *alive_ = false;
    synchronize();
}

UserDefaults& UserDefaults::standardUserDefaults() {
    if (!instance()) {
        instance().reset(new UserDefaults());
        Singletons::registerReset(&UserDefaults::resetForTesting);
    }
    // A change the last turn of the event loop made is written as the loop ends: the process
    // may leave then without destroying its objects (when work goes on past the wait at quit).
    static const bool writtenAtQuit = [] {
        QCoreApplication* application = QCoreApplication::instance();
        if (!application) return false;
        QObject::connect(application, &QCoreApplication::aboutToQuit, application, [] {
            if (instance()) instance()->synchronize();
        });
        return true;
    }();
    Q_UNUSED(writtenAtQuit);
    return *instance();
}

void UserDefaults::resetForTesting() {
    instance().reset();
}

QVariant UserDefaults::objectForKey(const QString& key) const {
    return values_.value(key);
}

QString UserDefaults::stringForKey(const QString& key) const {
    const QVariant v = values_.value(key);
    return v.isValid() ? v.toString() : QString();
}

bool UserDefaults::hasKey(const QString& key) const {
    return values_.contains(key);
}

void UserDefaults::setObject(const QVariant& value, const QString& key) {
    if (!value.isValid()) {
        removeObjectForKey(key);
        return;
    }
    values_.insert(key, value);
    changed();
}

void UserDefaults::removeObjectForKey(const QString& key) {
    if (values_.remove(key) > 0) changed();
}

void UserDefaults::changed() {
    dirty_ = true;
    if (writeQueued_ || !QCoreApplication::instance()) return;
    writeQueued_ = true;
    QTimer::singleShot(0, QCoreApplication::instance(), [this, alive = alive_] {
        if (!*alive) return;
        writeQueued_ = false;
        synchronize();
    });
}

void UserDefaults::synchronize() {
    if (!dirty_) return;
    QDir().mkpath(QFileInfo(fileName_).path());
    // Account, user id and position are for the owner alone.
    if (replaceFile(fileName_, iniText(values_)))
        dirty_ = false;
    else
        qCWarning(lcPlatform) << "could not write the preferences:" << qt_error_string();
}

QByteArray UserDefaults::iniText(const QVariantMap& values) {
    QByteArray out;
    if (values.isEmpty()) return out;
    out += "[General]\n";
    for (auto it = values.cbegin(); it != values.cend(); ++it) {
        // QSettings has no empty key; it would read the line back as nothing.
        if (it.key().isEmpty()) continue;
        appendKey(out, it.key());
        out += '=';
        appendValue(out, it.value().toString());
        out += '\n';
    }
    return out;
}
