/*
 * Checks that Singletons::resetAll brings the text-message and address-book doubles back to
 * answering yes, after each round switched both to refusing.
 */
#include <QObject>
#include <QPushButton>

#include "platform/AddressBook.h"
#include "platform/MessageComposeViewController.h"
#include "platform/Singletons.h"
#include "support/AppTest.h"

class TestDoublesTest : public AppTest {};

// Each test starts from the device's own answers, however many tests ran before.
TEST_F(TestDoublesTest, TheAddressBookAndTextDoublesStartFreshAfterEveryReset) {
    for (int round = 0; round < 3; ++round) {
        SCOPED_TRACE(round);
        EXPECT_TRUE(MessageComposeViewController::canSendText());
        bool granted = false;
        bool answered = false;
        QObject context;
        AddressBook::requestAccess(&context, [&](bool ok, bool) {
            granted = ok;
            answered = true;
        });
        // The access answer comes through a callback bound to context, so the test waits for it to
        // arrive.
        ASSERT_TRUE(ui::waitUntil([&] { return answered; }));
        EXPECT_TRUE(granted);

        // Both doubles are switched to refusing before the reset. The next round passes only if
        // resetAll undid them, and three rounds show it does so every time.
        MessageComposeViewController::setCanSendTextForTesting(false);
        AddressBook::setAccessForTesting(AddressBook::Access::Denied);
        Singletons::resetAll();
    }
}
