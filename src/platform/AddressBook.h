#pragma once
#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

// The device's contacts: the people of a vCard file named by the setting VANTIRO_CONTACTS,
// read when asked (so a changed file is seen by the next read). Access is answered by the
// setting VANTIRO_CONTACTS_ACCESS ("granted", the default; "denied"; "error") unless a
// test sets the answer.
class AddressBook {
public:
    enum class Access { Granted, Denied, Error };
    struct Person {
        QString givenName;
        QString familyName;
        QStringList phoneNumbers;  // as stored, in the card's order
    };
    // Told on a later pass of the event loop while `context` lives.
    using AccessCompletion = std::function<void(bool granted, bool failed)>;

    static void requestAccess(QObject* context, AccessCompletion completion);
    // Every person of the file, in its order; none when there is no readable file.
    static QList<Person> allPeople();
    // The people of vCard text (3.0 and 4.0: folded lines, N, FN and TEL properties).
    static QList<Person> parseVCards(const QString& text);

    static void setAccessForTesting(std::optional<Access> access);
    static void resetForTesting();
};

// A person's texts move in memory as they are: a growing list of 5,000 moves them, not copies.
Q_DECLARE_TYPEINFO(AddressBook::Person, Q_RELOCATABLE_TYPE);
