#include "platform/AddressBook.h"

#include <QFile>
#include <QPointer>
#include <QTimer>
#include <functional>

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
QString unescape(QStringView value) {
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
QStringList splitStructured(QStringView value) {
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
// Calls `take` with each content line of vCard text, its "\r" dropped: a line that starts
// with a blank or a tab continues the one before (the two are unfolded into one). Lines are
// views into the text; only an unfolded one is copied.
void forEachContentLine(QStringView text, const std::function<void(QStringView)>& take) {
    QStringView line;
    QString unfolded;
    bool isUnfolded = false;
    bool started = false;
    const auto flush = [&] {
        if (started) take(isUnfolded ? QStringView(unfolded) : line);
    };
    for (qsizetype from = 0;;) {
        const qsizetype end = text.indexOf(u'\n', from);
        QStringView piece = text.sliced(from, (end < 0 ? text.size() : end) - from);
        if (piece.endsWith(u'\r')) piece.chop(1);
        if (started && (piece.startsWith(u' ') || piece.startsWith(u'\t'))) {
            if (!isUnfolded) unfolded = line.toString();
            isUnfolded = true;
            unfolded.append(piece.sliced(1));
        } else {
            flush();
            line = piece;
            isUnfolded = false;
            started = true;
        }
        if (end < 0) break;
        from = end + 1;
    }
    flush();
}

// The property name of a content line's head, upper-cased: "item1.TEL;TYPE=CELL" -> "TEL".
QString propertyName(QStringView head) {
    const qsizetype semicolon = head.indexOf(u';');
    if (semicolon >= 0) head = head.first(semicolon);
    return head.sliced(head.lastIndexOf(u'.') + 1).toString().toUpper();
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
    QList<Person> people;
    std::optional<Person> current;
    QString formattedName;
    bool hasStructuredName = false;
    forEachContentLine(text, [&](QStringView line) {
        const qsizetype colon = line.indexOf(u':');
        if (colon < 0) return;
        const QStringView value = line.sliced(colon + 1);
        const QString name = propertyName(line.first(colon));
        if (name == u"BEGIN" && value.trimmed().compare(u"VCARD", Qt::CaseInsensitive) == 0) {
            current = Person();
            formattedName.clear();
            hasStructuredName = false;
        } else if (!current) {
            return;
        } else if (name == u"END") {
            if (!hasStructuredName) current->givenName = formattedName;
            people.append(std::move(*current));
            current.reset();
        } else if (name == u"N") {
            const QStringList parts = splitStructured(value);
            current->familyName = parts.value(0).trimmed();
            current->givenName = parts.value(1).trimmed();
            hasStructuredName = true;
        } else if (name == u"FN") {
            formattedName = unescape(value).trimmed();
        } else if (name == u"TEL") {
            QString number = unescape(value).trimmed();
            if (number.startsWith(u"tel:", Qt::CaseInsensitive)) number = number.mid(4);
            if (!number.isEmpty()) current->phoneNumbers.append(number);
        }
    });
    return people;
}

void AddressBook::setAccessForTesting(std::optional<Access> access) {
    accessForTesting() = access;
}

void AddressBook::resetForTesting() {
    accessForTesting().reset();
}
