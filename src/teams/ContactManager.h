#pragma once
#include <QList>
#include <QMap>
#include <QString>

#include "platform/AddressBook.h"
#include "teams/Contact.h"

// Files the people of the address book under the initial of their name's Latin reading:
// "A" to "Z", anything else under "#"; people without a name are left out.
class ContactManager {
public:
    explicit ContactManager(QList<AddressBook::Person> people) : myContacts_(std::move(people)) {}

    // The Mandarin reading in Latin letters without tone marks; accents dropped too.
    static QString phonetic(const QString& text);
    // The index letter of a name, or an empty text for a name that has no reading.
    static QString indexLetterOf(const QString& name);

    // Index letter -> the contacts under it, in the address book's order.
    QMap<QString, QList<Contact>> contactsWithGroup() const;

private:
    QList<AddressBook::Person> myContacts_;
};
