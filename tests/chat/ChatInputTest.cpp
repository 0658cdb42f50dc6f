/*
 * Checks the chat room's input bar: the face and more panels replacing the system keyboard, the
 * voice toggle, a list tap dismissing input, inserting and deleting faces, the panel's send key,
 * and the more panel's layout at two widths. The fixture helpers read the bar's top edge and the
 * ViewTag tags of the face and add buttons. Across the tests, the face button's tag reads 2 while
 * the face panel is up and 1 otherwise. The add button's tag reads 4 while the more panel is up
 * and 3 otherwise. faceCode maps a face number to its FaceList key.
 */
#include <QTest>

#include "ChatRoomFixture.h"
#include "chat/FaceList.h"
#include "chat/input/KFChatRoomMoreView.h"
#include "chat/input/TCMessageManagerFaceView.h"
#include "platform/Keyboard.h"
#include "platform/PageControl.h"
#include "platform/ScrollView.h"
#include "platform/ViewTag.h"

class ChatInputTest : public ChatRoomFixture {
protected:
    int barTop() const { return room->chatInputView()->geometry().top(); }
    int faceTag() const { return ViewTag::tag(room->chatInputView()->faceButton()); }
    int addTag() const { return ViewTag::tag(room->chatInputView()->addButton()); }
    QWidget* keyboardView() const { return Keyboard::visibleInputView(); }
    // Scans every entry and keeps the last key whose picture is emoji_N.png. It gives an empty
    // string if none matches, which the face test asserts against.
    QString faceCode(int face) const {
        QString code;
        for (const auto& [key, picture] : FaceList::entries())
            if (picture == QStringLiteral("emoji_%1.png").arg(face)) code = key;
        return code;
    }
};

TEST_F(ChatInputTest, PanelsReplaceTheKeyboardAndMoveTheBar) {
    openRoom();
    KFChatRoomInputView* bar = room->chatInputView();
    const int h = 667;
    // The bar starts at 667 - 114 = 553, and the field is 375 - 140 = 235 wide at x 50.
    EXPECT_EQ(barTop(), h - 114);
    EXPECT_EQ(bar->inputView()->geometry(), QRect(50, 8, 375 - 140, 34));

    // The panels are made when first shown; each is the same one every time after.
    enum class Panel { None, Faces, More };
    const auto panel = [&](Panel which) -> QWidget* {
        if (which == Panel::Faces) return room->faceView();
        if (which == Panel::More) return room->addView();
        return nullptr;
    };
    // Tapping faces twice returns to the system keyboard with focus kept. Tapping more while it is
    // up closes everything and drops focus. The bar top is 553 - 216 = 337 with faces and 553 -
    // 100 = 453 with more.
    const struct {
        QPushButton* button;
        Panel keyboard;  // none: the system keyboard or nothing
        bool focused;
        int faceTag;
        int addTag;
        int barTop;
    } steps[] = {
        {bar->faceButton(), Panel::Faces, true, 2, 3, h - 114 - 216},
        {bar->faceButton(), Panel::None, true, 1, 3, h - 114 - 216},
        {bar->addButton(), Panel::More, true, 1, 4, h - 114 - 100},
        {bar->faceButton(), Panel::Faces, true, 2, 3, h - 114 - 216},
        {bar->addButton(), Panel::More, true, 1, 4, h - 114 - 100},
        {bar->addButton(), Panel::None, false, 1, 3, h - 114},
    };
    // Indexed by Panel's underlying value (Faces 1, More 2). It keeps the first widget seen for
    // each panel, so later steps prove that the same object is reused.
    QWidget* firstShown[3] = {};
    int n = 0;
    for (const auto& step : steps) {
        SCOPED_TRACE(n++);
        ui::tap(step.button);
        ASSERT_TRUE(ui::waitUntil([&] { return barTop() == step.barTop; }));
        QWidget* keyboard = panel(step.keyboard);
        EXPECT_EQ(keyboardView(), keyboard);
        if (step.keyboard != Panel::None) {
            ASSERT_NE(keyboard, nullptr);
            QWidget*& first = firstShown[int(step.keyboard)];
            if (!first) first = keyboard;
            EXPECT_EQ(keyboard, first);
            EXPECT_TRUE(ui::isShown(keyboard));
            // The panel's bottom edge meets the window's bottom: bottom() + 1 equals 667.
            EXPECT_EQ(ui::frameInWindow(keyboard).bottom() + 1, h);
        }
        EXPECT_EQ(field()->hasFocus(), step.focused);
        EXPECT_EQ(faceTag(), step.faceTag);
        EXPECT_EQ(addTag(), step.addTag);
        // The list's height equals the bar's top, so the list ends where the bar begins.
        EXPECT_EQ(room->chatTableView()->height(), step.barTop);
    }
}

TEST_F(ChatInputTest, HoldToTalkClosesThePanels) {
    openRoom();
    KFChatRoomInputView* bar = room->chatInputView();
    ui::tap(bar->faceButton());
    ASSERT_TRUE(ui::waitUntil([&] { return keyboardView() == room->faceView(); }));
    // Voice mode swaps the field for the record button, resets both tags, and drops the panel so
    // the bar returns to 553. A second tap reverses the swap.
    ui::tap(bar->voiceButton());
    EXPECT_TRUE(ui::isShown(bar->RecordBtn()));
    EXPECT_FALSE(ui::isShown(field()));
    EXPECT_EQ(bar->RecordBtn()->text(), "按住    说话");
    EXPECT_EQ(faceTag(), 1);
    EXPECT_EQ(addTag(), 3);
    ASSERT_TRUE(ui::waitUntil([&] { return barTop() == 667 - 114; }));
    EXPECT_EQ(keyboardView(), nullptr);
    ui::tap(bar->voiceButton());
    EXPECT_TRUE(ui::isShown(field()));
    EXPECT_FALSE(ui::isShown(bar->RecordBtn()));
}

TEST_F(ChatInputTest, ATapOnTheListPutsTheKeyboardAway) {
    openRoom();
    ui::tap(room->chatInputView()->addButton());
    ASSERT_TRUE(ui::waitUntil([&] { return keyboardView() == room->addView(); }));
    ui::tap(room->chatTableView());
    ASSERT_TRUE(ui::waitUntil([&] { return barTop() == 667 - 114; }));
    EXPECT_FALSE(field()->hasFocus());
    EXPECT_EQ(keyboardView(), nullptr);
}

TEST_F(ChatInputTest, FacesAreAppendedAndDeletedOneCharacterAtATime) {
    openRoom();
    ui::type(field(), "ab");
    ui::tap(room->chatInputView()->faceButton());
    ASSERT_TRUE(ui::waitUntil([&] { return keyboardView() == room->faceView(); }));
    TCMessageManagerFaceView* faces = room->faceView();

    ui::tap(faces->findChild<QWidget*>("face7"));
    const QString seven = faceCode(7);
    ASSERT_FALSE(seven.isEmpty());
    EXPECT_EQ(field()->text(), "ab" + seven);
    ui::tap(faces->findChild<QWidget*>("faceDelete"));
    // Delete removes one UTF-16 unit, left(size - 1), not the whole face code. On an empty field
    // it changes nothing.
    EXPECT_EQ(field()->text(), "ab" + seven.left(seven.size() - 1));
    field()->setText("");
    ui::tap(faces->findChild<QWidget*>("faceDelete"));
    EXPECT_EQ(field()->text(), "");

    // The page's last button is the delete key; the second page starts with face 21.
    EXPECT_EQ(
        ViewTag::tag(faces->findChild<QWidget*>("facePage0")->findChildren<QPushButton*>().last()),
        101);
    EXPECT_EQ(
        ViewTag::tag(faces->findChild<QWidget*>("facePage1")->findChildren<QPushButton*>().first()),
        21);
    // An offset of 375, one screen width, makes page 1 current.
    faces->scrollView()->setContentOffset(QPointF(375, 0));
    EXPECT_EQ(faces->pageControl()->currentPage(), 1);
}

TEST_F(ChatInputTest, TheKeyboardsSendButtonSendsTheField) {
    openRoom();
    ui::tap(room->chatInputView()->faceButton());
    ASSERT_TRUE(ui::waitUntil([&] { return keyboardView() == room->faceView(); }));
    // With an empty field the send key sends nothing. After face1 it sends one frame whose text is
    // that face's code, and clears the field.
    ui::tap(room->faceView()->sendButton());
    EXPECT_EQ(chat->count("send"), 0);
    ui::tap(room->faceView()->findChild<QWidget*>("face1"));
    ui::tap(room->faceView()->sendButton());
    EXPECT_EQ(field()->text(), "");
    ASSERT_TRUE(ui::waitUntil([&] { return chat->count("send") == 1; }));
    EXPECT_EQ(chat->frames("send")[0].value("text").toString(), faceCode(1));
}

TEST_F(ChatInputTest, MorePanelItemsStandInOneRow) {
    for (const auto& [width, xs] : {std::pair{320, QList<int>{16, 92, 168, 244}},
                                    std::pair{375, QList<int>{27, 114, 201, 288}}}) {
        // A new window and a null nav make openRoom build a fresh stack at this width.
        window = makeWindow(QSize(width, 568));
        nav = nullptr;
        openRoom();
        EXPECT_EQ(field()->width(), width - 140);
        ui::tap(room->chatInputView()->addButton());
        ASSERT_TRUE(
            ui::waitUntil([&] { return keyboardView() && keyboardView() == room->addView(); }));
        KFChatRoomMoreView* more = room->addView();
        const QPushButton* items[] = {more->photoBtn(), more->takePicBtn(), more->takeFileBtn(),
                                      more->evaluateBtn()};
        // The four 60x60 items share equal gaps: (320 - 240) / 5 = 16 gives x 16, 92, 168, 244,
        // and (375 - 240) / 5 = 27 gives 27, 114, 201, 288.
        for (int i = 0; i < 4; ++i) EXPECT_EQ(items[i]->geometry(), QRect(xs[i], 15, 60, 60));
    }
}
