/*
 * Drives the offline guest-book form of a chat room through the shared room fixture. Each test
 * opens the room for "group-7", pushes the "CustomOffline" agent state, taps the alert's
 * leave-message button and waits for the form to be on top of the navigation stack. It then fills
 * the three fields, taps submit, and reads the alert text or toasts the form shows. Meanwhile the
 * fake chat service counts and records the "leave" frames it receives. The tests cover the order
 * of the field checks, one send per submission, a retry after failure, the outcome reaching the
 * room after the form is popped, and keyboard layout.
 */
#include "ChatRoomFixture.h"
#include "chat/KFChatRoomGuestBookViewController.h"
#include "platform/Keyboard.h"
#include "platform/NavigationBar.h"
#include "platform/ScrollView.h"
#include "platform/TextField.h"
#include "support/Leaving.h"
#include "support/Toasts.h"

namespace {
class ChatGuestBookTest : public ChatRoomFixture {
protected:
    // Opens the form as the offline alert's "留言" does.
    KFChatRoomGuestBookViewController* openForm() {
        // Each wait depends on the step before it: the alert must exist before its button can be
        // found, and the form is handed back only once its submit button is shown, so callers can
        // tap it at once.
        openRoom("group-7");
        chat->pushState("CustomOffline");
        EXPECT_TRUE(ui::waitUntil([&] { return shownAlert() != nullptr; }));
        ui::tap(ui::findByText(shownAlert(), "留言"));
        EXPECT_TRUE(ui::waitUntil([&] {
            return qobject_cast<KFChatRoomGuestBookViewController*>(nav->topViewController());
        }));
        auto* form = qobject_cast<KFChatRoomGuestBookViewController*>(nav->topViewController());
        EXPECT_TRUE(ui::waitUntil([&] { return ui::isShown(form->submitBtn()); }));
        return form;
    }
    // Sets all three fields on every call, so an empty string clears whatever an earlier case left
    // in that field.
    void fill(KFChatRoomGuestBookViewController* form, const QString& message, const QString& phone,
              const QString& email) {
        form->messageTextView()->setText(message);
        form->phoneTextField()->setText(phone);
        form->emailTextField()->setText(email);
    }
    // Gives an empty string while no alert is up, so a wait that compares against a case's text
    // simply keeps polling.
    QString alertMessage() const { return shownAlert() ? shownAlert()->message() : QString(); }
};

TEST_F(ChatGuestBookTest, ChecksRunInOrderAndTheFirstFailureIsShown) {
    KFChatRoomGuestBookViewController* form = openForm();
    EXPECT_EQ(form->title(), "留言板");
    EXPECT_EQ(form->peerId(), "group-7");
    // Each row holds the field contents and the single alert text expected. Where several fields
    // are wrong, only the earliest check's text shows: the message is checked before the contact
    // fields, and the phone before the email, as the row with "1234" and "bad" shows. Phones with
    // 7 or 16 digits, with spaces or with a plus are rejected. Emails are rejected with a
    // five-letter or one-letter ending, with no dot after the @, or with nothing after the @.
    struct Case {
        const char* message;
        const char* phone;
        const char* email;
        const char* shown;
    } cases[] = {
        {"", "13800138000", "", "留言内容不能为空"},
        {"hi", "", "", "联系方式(电话、邮箱)至少填写一项"},
        {"hi", "1234567", "", "您输入的号码有误,请重新输入"},
        {"hi", "1234567890123456", "", "您输入的号码有误,请重新输入"},
        {"hi", "138 0013 8000", "", "您输入的号码有误,请重新输入"},
        {"hi", "+8613800138", "", "您输入的号码有误,请重新输入"},
        {"hi", "1234", "bad", "您输入的号码有误,请重新输入"},
        {"hi", "", "a@b.abcde", "您的邮箱格式不正确,请重新输入"},
        {"hi", "", "a@b.c", "您的邮箱格式不正确,请重新输入"},
        {"hi", "", "a@bcom", "您的邮箱格式不正确,请重新输入"},
        {"hi", "12345678", "x@", "您的邮箱格式不正确,请重新输入"},
    };
    // For each row the test fills, submits and waits for that row's text. It then waits up to 3000
    // ms for the alert to close, so that the next tap meets no alert still on screen.
    for (const Case& c : cases) {
        fill(form, c.message, c.phone, c.email);
        ui::tap(form->submitBtn());
        ASSERT_TRUE(ui::waitUntil([&] { return alertMessage() == c.shown; })) << c.shown;
        // The message goes after a second.
        ASSERT_TRUE(ui::waitUntil([&] { return shownAlert() == nullptr; }, 3000));
        // A rejected submission leaves the entered text in place.
        EXPECT_EQ(form->phoneTextField()->text(), c.phone);
    }
    // No rejected row reached the service.
    EXPECT_EQ(chat->count("leave"), 0);
    // 8 and 15 digits pass, next to the 7 and 16 rejected above. The checks are static and need no
    // form.
    for (const char* phone : {"12345678", "123456789012345"})
        EXPECT_TRUE(KFChatRoomGuestBookViewController::checkPhoneNumber(phone)) << phone;
    // Two-letter endings, capitals, and the characters + . _ % - are all accepted.
    for (const char* email : {"a@b.cd", "A.B+c@EXAMPLE.COM", "x_y%z-1@mail-host.org"})
        EXPECT_TRUE(KFChatRoomGuestBookViewController::checkEmailName(email)) << email;
}

TEST_F(ChatGuestBookTest, ASubmittedMessageGoesOnceAndTheStackReturnsToItsRoot) {
    KFChatRoomGuestBookViewController* form = openForm();
    // Three spaces pass the message check, so only true emptiness is refused, and an email alone
    // meets the contact rule.
    fill(form, "   ", "", "a@b.cd");
    ui::tap(form->submitBtn());
    // This second tap comes before the answer, and the count of 1 below shows that the form sent
    // only once.
    ui::tap(form->submitBtn());
    ASSERT_TRUE(ui::waitUntil([&] { return alertMessage() == "留言成功"; }));
    ASSERT_EQ(chat->count("leave"), 1);
    // The frame carries the fields exactly as typed: the spaces are not trimmed and the empty
    // phone goes as an empty string.
    const QJsonObject sent = chat->frames("leave")[0];
    EXPECT_EQ(sent.value("peerId").toString(), "group-7");
    EXPECT_EQ(sent.value("phone").toString(), "");
    EXPECT_EQ(sent.value("email").toString(), "a@b.cd");
    EXPECT_EQ(sent.value("message").toString(), "   ");
    // After success the stack pops back to its root within 4000 ms, and the count is checked again
    // to show the pop sent nothing more.
    ASSERT_TRUE(ui::waitUntil([&] { return nav->viewControllers().size() == 1; }, 4000));
    EXPECT_EQ(chat->count("leave"), 1);
    // The room can be opened again.
    openRoom();
    EXPECT_EQ(nav->topViewController(), room.data());
}

TEST_F(ChatGuestBookTest, AFailedSubmissionKeepsTheFormForAnotherTry) {
    // Short answer waits make the NoAnswer fault end in failure within kShortMs, and the wait
    // allows 10000 ms more.
    useShortAnswerWaits();
    ASSERT_TRUE(signIn());
    KFChatRoomGuestBookViewController* form = openForm();
    chat->setFault(backend::ChatService::Fault::NoAnswer);
    fill(form, "help", "12345678", "");
    ui::tap(form->submitBtn());
    ASSERT_TRUE(ui::waitUntil([&] { return alertMessage() == "留言失败"; },
                              chatAnswerWaits::kShortMs + 10000));
    // The form stays on top with its text, so once the fault is cleared a second tap succeeds
    // without refilling.
    EXPECT_EQ(nav->topViewController(), form);
    EXPECT_EQ(form->messageTextView()->text(), "help");
    chat->setFault(backend::ChatService::Fault::None);
    ASSERT_TRUE(ui::waitUntil([&] { return shownAlert() == nullptr; }, 3000));
    ui::tap(form->submitBtn());
    ASSERT_TRUE(ui::waitUntil([&] { return alertMessage() == "留言成功"; }, 5000));
}

// The user taps "留  言", goes back to the room while the service holds the answer back, and
// the answer comes before or after the left form is deleted: the user still learns whether
// the message was left, and stays in the room.
TEST_F(ChatGuestBookTest, TheOutcomeIsToldInTheRoomTheUserWentBackTo) {
    // Each case sets whether the service refuses the message and the single toast the room must
    // show. The outer loop runs both cases once with the form deleted before the answer and once
    // with it still alive.
    struct Case {
        const char* name;
        bool refused;
        const char* told;
    } cases[] = {
        {"left", false, "留言成功"},
        {"refused", true, "留言失败"},
    };
    // With beforeDeletion false, the back tap deletes the form and the test waits for that before
    // releasing the answer. With it true, pending deletions are held, so the answer arrives while
    // the popped form object still exists.
    for (const bool beforeDeletion : {false, true}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.name) + (beforeDeletion ? " before deletion" : ""));
            ui::forgetToasts();
            chat->setRefusesMessages(c.refused);
            // The QPointer becomes null when the form is deleted, which is how the test sees
            // whether deletion has happened.
            const QPointer<KFChatRoomGuestBookViewController> form(openForm());
            fill(form, "help", "12345678", "");
            // The count is taken before the tap, so across rounds the wait sees exactly one new
            // frame.
            const int sent = chat->count("leave");
            // Held answers stay back until releaseHeld, so the back tap always comes before the
            // outcome.
            chat->holdAnswers("leave");
            ui::tapOnWindow(form->submitBtn());
            ASSERT_TRUE(ui::waitUntil([&] { return chat->count("leave") == sent + 1; }));
            auto* back = ui::findByName<QPushButton>(nav->navigationBar(), "NavigationBarBack");
            if (beforeDeletion) {
                ui::tapOnWindowKeepingDeletions(back);
            } else {
                ui::tapOnWindow(back);
                ASSERT_TRUE(ui::waitUntil([&] { return form.isNull(); }));
            }
            ASSERT_EQ(nav->topViewController(), room.data());

            chat->releaseHeld();
            if (beforeDeletion) {
                ASSERT_TRUE(
                    ui::waitUntilKeepingDeletions([&] { return ui::toasts().contains(c.told); }));
                ASSERT_TRUE(form) << "the form went before its answer came";
                // Whatever the answer set off has run by the time its toast goes.
                ASSERT_TRUE(ui::waitUntilKeepingDeletions(
                    [&] { return ui::toastsOnScreen().isEmpty(); }, 4000));
            }
            ASSERT_TRUE(ui::waitUntil([&] { return ui::toasts().contains(c.told); }));
            // Exactly one toast and no alert: the outcome is told once, in the room.
            EXPECT_EQ(ui::toasts(), QStringList{c.told});
            EXPECT_EQ(nav->topViewController(), room.data());
            EXPECT_EQ(shownAlert(), nullptr);

            // Pops without animation and waits for the room to be destroyed, so the next round's
            // openForm builds a fresh room.
            nav->popToRootViewController(false);
            ASSERT_TRUE(ui::waitUntil([&] { return room.isNull(); }));
        }
    }
    // Puts refusal back so later tests start with accepting behaviour.
    chat->setRefusesMessages(false);
}

TEST_F(ChatGuestBookTest, KeyboardShrinksTheFormAndThePlaceholderComesBack) {
    KFChatRoomGuestBookViewController* form = openForm();
    // The will-show notice shrinks the scroll view to 667 - 280 = 387 and scrolls it by 60. The
    // will-hide notice restores 667 - 64 = 603.
    Keyboard::postWillShow();
    ASSERT_TRUE(ui::waitUntil([&] { return form->scrollView()->height() == 667 - 280; }));
    EXPECT_EQ(form->scrollView()->contentOffset(), QPointF(0, 60));
    Keyboard::postWillHide();
    ASSERT_TRUE(ui::waitUntil([&] { return form->scrollView()->height() == 667 - 64; }));

    // The placeholder label empties while the message view has focus. It comes back when focus
    // leaves an empty message, and stays away once "x" has been typed.
    ui::tap(form->messageTextView());
    EXPECT_EQ(form->textLabel()->text(), "");
    ui::tap(form->phoneTextField());
    EXPECT_EQ(form->textLabel()->text(), "请留言 ~");
    ui::type(form->messageTextView(), "x");
    ui::tap(form->phoneTextField());
    EXPECT_EQ(form->textLabel()->text(), "");
}
}  // namespace
