/*
 * Builds a Contact from an address-book person; a person without phone numbers gets an empty
 * phone.
 */
#include "teams/Contact.h"

Contact Contact::contactWithItem(const AddressBook::Person& person) {
    Contact contact;
    contact.name = person.familyName + person.givenName;
    contact.phone = person.phoneNumbers.value(0);
    return contact;
}
