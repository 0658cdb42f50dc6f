#include "teams/ContactManager.h"

#include "platform/StringTransform.h"

QString ContactManager::phonetic(const QString& text) {
    return StringTransform::stripDiacritics(StringTransform::mandarinLatin(text));
}

QString ContactManager::indexLetterOf(const QString& name) {
    const QString reading = phonetic(name);
    if (reading.isEmpty()) return QString();
    // The first character of the capitalised reading.
    const QChar first = reading.at(0).toUpper();
    return first >= 'A' && first <= 'Z' ? QString(first) : QStringLiteral("#");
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
