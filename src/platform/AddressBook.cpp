#include "platform/AddressBook.h"

#include <QFile>
#include <QPointer>
#include <QTimer>

#include "platform/Settings.h"
#include "platform/Singletons.h"

namespace {
std::optional<AddressBook::Access>& accessForTesting() {
    static std::optional<AddressBook::Access> value;
    Singletons::registerReset(&AddressBook::resetForTesting);
    return value;
}

AddressBook::Access configuredAccess() {
    if (accessForTesting()) return *accessForTesting();
    const QString answer = Settings::value("VANTIRO_CONTACTS_ACCESS").trimmed().toLower();
    if (answer == "denied") return AddressBook::Access::Denied;
    if (answer == "error") return AddressBook::Access::Error;
    return AddressBook::Access::Granted;
}

// A property value with the vCard escapes undone ("\\,", "\\;", "\\n", "\\\\").
QString unescape(const QString& value) {
    QString out;
    out.reserve(value.size());
    for (qsizetype i = 0; i < value.size(); ++i) {
        const QChar c = value.at(i);
        if (c == '\\' && i + 1 < value.size()) {
            const QChar next = value.at(++i);
            out.append(next == 'n' || next == 'N' ? QChar('\n') : next);
        } else {
            out.append(c);
        }
    }
    return out;
}

// The parts of a structured value split at unescaped ";".
QStringList splitStructured(const QString& value) {
    QStringList parts;
    QString current;
    for (qsizetype i = 0; i < value.size(); ++i) {
        const QChar c = value.at(i);
        if (c == '\\' && i + 1 < value.size()) {
            current.append(c).append(value.at(++i));
        } else if (c == ';') {
            parts.append(unescape(current));
            current.clear();
        } else {
            current.append(c);
        }
    }
    parts.append(unescape(current));
    return parts;
}
}  // namespace

void AddressBook::requestAccess(QObject* context, AccessCompletion completion) {
    const Access access = configuredAccess();
    QTimer::singleShot(
        0, context,
        [guard = QPointer<QObject>(context), access, completion = std::move(completion)] {
            if (guard && completion) completion(access == Access::Granted, access == Access::Error);
        });
}

QList<AddressBook::Person> AddressBook::allPeople() {
    QFile file(Settings::value("VANTIRO_CONTACTS"));
    if (file.fileName().isEmpty() || !file.open(QIODevice::ReadOnly)) return {};
    // An address book is small; a file past a few megabytes is not one.
    constexpr qint64 kMaxBytes = 8 * 1024 * 1024;
    if (file.size() > kMaxBytes) return {};
    return parseVCards(QString::fromUtf8(file.readAll()));
}

QList<AddressBook::Person> AddressBook::parseVCards(const QString& text) {
    // Unfold: a line that starts with a blank or a tab continues the one before.
    QStringList lines;
    for (QString line : text.split('\n')) {
        if (line.endsWith('\r')) line.chop(1);
        if (!lines.isEmpty() && (line.startsWith(' ') || line.startsWith('\t')))
            lines.last().append(line.mid(1));
        else
            lines.append(line);
    }
    QList<Person> people;
    std::optional<Person> current;
    QString formattedName;
    bool hasStructuredName = false;
    for (const QString& line : lines) {
        const qsizetype colon = line.indexOf(':');
        if (colon < 0) continue;
        const QString head = line.left(colon);
        const QString value = line.mid(colon + 1);
        // "item1.TEL;TYPE=CELL" -> "TEL"
        QString name = head.section(';', 0, 0).toUpper();
        name = name.section('.', -1);
        if (name == "BEGIN" && value.trimmed().compare("VCARD", Qt::CaseInsensitive) == 0) {
            current = Person();
            formattedName.clear();
            hasStructuredName = false;
        } else if (!current) {
            continue;
        } else if (name == "END") {
            if (!hasStructuredName) current->givenName = formattedName;
            people.append(*current);
            current.reset();
        } else if (name == "N") {
            const QStringList parts = splitStructured(value);
            current->familyName = parts.value(0).trimmed();
            current->givenName = parts.value(1).trimmed();
            hasStructuredName = true;
        } else if (name == "FN") {
            formattedName = unescape(value).trimmed();
        } else if (name == "TEL") {
            QString number = unescape(value).trimmed();
            if (number.startsWith("tel:", Qt::CaseInsensitive)) number = number.mid(4);
            if (!number.isEmpty()) current->phoneNumbers.append(number);
        }
    }
    return people;
}

void AddressBook::setAccessForTesting(std::optional<Access> access) {
    accessForTesting() = access;
}

void AddressBook::resetForTesting() {
    accessForTesting().reset();
}
