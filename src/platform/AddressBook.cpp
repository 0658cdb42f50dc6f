#include "platform/AddressBook.h"

#include <QFile>
#include <QPointer>
#include <QThread>
#include <QTimer>
#include <QtConcurrent>
#include <algorithm>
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
    if (!value.contains(u'\\')) return value.toString();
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

// The parts of a structured value split at unescaped ";", each unescaped.
QStringList splitStructured(QStringView value) {
    QStringList parts;
    qsizetype from = 0;
    for (qsizetype i = 0; i < value.size(); ++i) {
        const QChar c = value.at(i);
        if (c == '\\') {
            ++i;
        } else if (c == ';') {
            parts.append(unescape(value.sliced(from, i - from)));
            from = i + 1;
        }
    }
    parts.append(unescape(value.sliced(from)));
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

// The property name of a content line's head: "item1.TEL;TYPE=CELL" -> "TEL".
QStringView propertyName(QStringView head) {
    const qsizetype semicolon = head.indexOf(u';');
    if (semicolon >= 0) head = head.first(semicolon);
    return head.sliced(head.lastIndexOf(u'.') + 1);
}

bool isProperty(QStringView name, QStringView wanted) {
    return name.compare(wanted, Qt::CaseInsensitive) == 0;
}

// A book smaller than this is read in one piece.
constexpr qsizetype kPieceBytes = 64 * 1024;

// The text cut into pieces of at least kPieceBytes, one a processor at most, each cut made
// before a line "BEGIN:VCARD" alone: a card starts afresh there whatever came before, so the
// people of the pieces, one piece after another, are the people of the whole text.
QList<QByteArrayView> piecesOf(QByteArrayView text) {
    const qsizetype count =
        std::clamp<qsizetype>(text.size() / kPieceBytes, 1, QThread::idealThreadCount());
    QList<QByteArrayView> pieces;
    qsizetype from = 0;
    for (qsizetype i = 1; i < count; ++i) {
        qsizetype cut = std::max(from, text.size() * i / count);
        for (;;) {
            cut = text.indexOf("\nBEGIN:VCARD", cut);
            if (cut < 0) break;
            const QByteArrayView rest = text.sliced(cut + qsizetype(sizeof("\nBEGIN:VCARD")) - 1);
            if (rest.isEmpty() || rest.startsWith('\n') || rest.startsWith("\r\n")) break;
            ++cut;
        }
        if (cut < 0) break;
        pieces.append(text.sliced(from, cut + 1 - from));
        from = cut + 1;
    }
    pieces.append(text.sliced(from));
    return pieces;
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
    const QByteArray text = file.readAll();
    // A large book is read by several processors side by side, a piece each.
    const QList<QList<Person>> pieces = QtConcurrent::blockingMapped<QList<QList<Person>>>(
        piecesOf(text), [](QByteArrayView piece) { return parseVCards(QString::fromUtf8(piece)); });
    qsizetype count = 0;
    for (const QList<Person>& piece : pieces) count += piece.size();
    QList<Person> people;
    people.reserve(count);
    for (const QList<Person>& piece : pieces) people.append(piece);
    return people;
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
        const QStringView name = propertyName(line.first(colon));
        if (isProperty(name, u"BEGIN") &&
            value.trimmed().compare(u"VCARD", Qt::CaseInsensitive) == 0) {
            current = Person();
            formattedName.clear();
            hasStructuredName = false;
        } else if (!current) {
            return;
        } else if (isProperty(name, u"END")) {
            if (!hasStructuredName) current->givenName = formattedName;
            people.append(std::move(*current));
            current.reset();
        } else if (isProperty(name, u"N")) {
            const QStringList parts = splitStructured(value);
            current->familyName = parts.value(0).trimmed();
            current->givenName = parts.value(1).trimmed();
            hasStructuredName = true;
        } else if (isProperty(name, u"FN")) {
            formattedName = unescape(value).trimmed();
        } else if (isProperty(name, u"TEL")) {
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
