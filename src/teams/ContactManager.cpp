#include "teams/ContactManager.h"

#include <optional>

#include "platform/StringTransform.h"
#include "services/PinyinInitials.h"

namespace {
// The last code point of the Latin blocks whose reading is the letter itself, accents dropped.
constexpr char16_t kLastLatin = 0x024F;

// Characters of the initials table that the transform reads otherwise: it has no reading
// for these unit characters and rare forms (the index files them under "#") ...
constexpr char16_t kUnread[] = {u'兙', u'兡', u'嗧', u'桛', u'烪',
                                u'瓧', u'瓰', u'瓱', u'瓼', u'甅'};
// ... and reads these before the character that follows them (a blank between them allowed)
// with another initial.
struct ReadByContext {
    char16_t character;
    char16_t before;
    char initial;
};
constexpr ReadByContext kReadByContext[] = {
    {u'藏', u'文', 'Z'}, {u'重', u'庆', 'C'}, {u'沈', u'阳', 'S'}, {u'秘', u'鲁', 'B'}};

QString letterOf(QChar first) {
    const QChar upper = first.toUpper();
    return upper >= 'A' && upper <= 'Z' ? QString(upper) : QStringLiteral("#");
}

// The index letter of a name whose first character tells it alone: a Han character of the
// initials table or a Latin one; nothing when only the whole transform can tell.
std::optional<QString> quickIndexLetter(const QString& name) {
    const char16_t first = name.at(0).unicode();
    if (first <= kLastLatin)
        return letterOf(QString(name.at(0)).normalized(QString::NormalizationForm_D).at(0));
    if (first < pinyinInitials::kFirst || first > pinyinInitials::kLast) return std::nullopt;
    for (const char16_t unread : kUnread)
        if (first == unread) return QStringLiteral("#");
    for (const ReadByContext& rule : kReadByContext) {
        if (first != rule.character) continue;
        const QStringView rest = QStringView(name).mid(1);
        const QStringView next = rest.startsWith(u' ') ? rest.mid(1) : rest;
        if (next.startsWith(QChar(rule.before))) return QString(QChar(rule.initial));
    }
    return letterOf(QLatin1Char(pinyinInitials::kTable[first - pinyinInitials::kFirst]));
}
}  // namespace

QString ContactManager::phonetic(const QString& text) {
    return StringTransform::stripDiacritics(StringTransform::mandarinLatin(text));
}

QString ContactManager::indexLetterOf(const QString& name) {
    if (name.isEmpty()) return QString();
    // The table and the Latin letters give the transform's answer without building it.
    if (const auto quick = quickIndexLetter(name)) return *quick;
    const QString reading = phonetic(name);
    if (reading.isEmpty()) return QString();
    // The first character of the capitalised reading.
    return letterOf(reading.at(0));
}

QMap<QString, QList<Contact>> ContactManager::contactsWithGroup() const {
    QMap<QString, QList<Contact>> contactsDic;
    for (const AddressBook::Person& person : myContacts_) {
        const Contact contact = Contact::contactWithItem(person);
        const QString letter = indexLetterOf(contact.name);
        if (letter.isEmpty()) continue;
        contactsDic[letter].append(contact);
    }
    return contactsDic;
}
