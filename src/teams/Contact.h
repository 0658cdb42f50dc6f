#pragma once
#include <QString>

#include "platform/AddressBook.h"

// One person of the address book: the family name followed by the given name, and the first
// phone number as stored (the number check replaces it by its digits).
class Contact {
public:
    QString name;
    QString phone;

    static Contact contactWithItem(const AddressBook::Person& person);
};

Q_DECLARE_TYPEINFO(Contact, Q_RELOCATABLE_TYPE);
