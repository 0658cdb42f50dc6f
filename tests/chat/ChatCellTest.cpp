/*
 * Checks the chat room's message cells, each made by KFChatRoomCellFactory and shown at 375 by 200
 * in a window of the ChatTest fixture. It covers which class a kind gives, the send-status mark,
 * and where avatar, time line, bubble and label go. It also covers how faces and links are drawn
 * and copied, and whether a text laid out by EmojiLabel::layOutText off the GUI thread and kept in
 * KFChatTextLayouts draws like the cell's own layout. The last two tests sign in to the fixture's
 * chat service through ChatKit and drive the long-press menu and the resend alert. Direction "0"
 * is an own message and "1" a received one; status "0" is sent, "1" failed and "2" sending.
 */
#include <QClipboard>
#include <QGuiApplication>
#include <QLabel>
#include <QTest>
#include <QThread>
#include <memory>
#include <stop_token>

#include "chat/cells/KFChatRoomCellFactory.h"
#include "chat/cells/KFChatRoomTextCell.h"
#include "chat/cells/KFChatTextLayouts.h"
#include "kits/ChatKit.h"
#include "platform/AlertController.h"
#include "platform/EmojiLabel.h"
#include "platform/ImageView.h"
#include "platform/RotatingImageView.h"
#include "platform/Screen.h"
#include "platform/StretchableImageView.h"
#include "platform/Window.h"
#include "support/ChatTest.h"

namespace {
// Builds a message with the fields a cell reads. The id is always "m1", so every message made here
// is the same record to the layout store.
ChatMessage cellMessage(const QString& kind, const QString& direction, const QString& status,
                        const QString& text = QStringLiteral("你好")) {
    ChatMessage m;
    m.id = QStringLiteral("m1");
    m.kind = kind;
    m.text = text;
    m.direction = direction;
    m.sendStatus = status;
    m.createTime = QStringLiteral("1700000000000");
    return m;
}

// Returns the first visible alert among the window's children, or nullptr when none shows, so
// callers assert on it before tapping its buttons.
AlertController* shownAlert(Window* window) {
    for (auto* alert : window->findChildren<AlertController*>())
        if (alert->isVisible()) return alert;
    return nullptr;
}
}  // namespace

class ChatCellTest : public ChatTest {
protected:
    void SetUp() override {
        ChatTest::SetUp();
        window = makeWindow();
    }
    // A cell of the class for `m`'s kind, shown in the window at the top.
    KFChatRoomBaseCell* showCell(const ChatMessage& m, bool timeShown = false) {
        // The factory picks the cell class from the class name for the kind, and the message sits
        // at row 0 of section 0.
        auto* cell = KFChatRoomCellFactory::createCellWithClassName(
            KFChatRoomCellFactory::classNameForKind(m.kind), m, IndexPath::indexPathForRow(0, 0));
        cell->setParent(window);
        cell->setGeometry(0, 0, 375, 200);
        // Set before setData because the layout depends on it: a shown time line moves the avatar
        // down by 30.
        cell->timeLabel()->setVisible(timeShown);
        cell->setData(m);
        cell->show();
        // Cells a test does not delete stay in the window, so the newest is raised above them.
        cell->raise();
        return cell;
    }
    Window* window = nullptr;
};

TEST_F(ChatCellTest, AnUnknownKindGivesAPlainRow) {
    auto* cell = showCell(cellMessage("weird", "0", "1"));
    // Both the reuse identifier and the meta class read the base class, so no subclass was made
    // for the unknown kind.
    EXPECT_EQ(cell->reuseIdentifier(), "KFChatRoomBaseCell");
    EXPECT_EQ(QString(cell->metaObject()->className()), "KFChatRoomBaseCell");
    EXPECT_TRUE(cell->iconImage()->image().isNull());
    // The failed mark of an own message is set but has no room to show.
    EXPECT_TRUE(cell->iconImage()->geometry().isEmpty());
    EXPECT_TRUE(cell->chatBackgroudImage()->geometry().isEmpty());
    EXPECT_TRUE(cell->sendStatus()->geometry().isEmpty());
    EXPECT_FALSE(cell->timeLabel()->isVisible());
}

TEST_F(ChatCellTest, SendStatusOfOwnAndReceivedMessages) {
    auto* cell = showCell(cellMessage("text", "0", "1"));
    ui::processEvents();
    EXPECT_TRUE(cell->sendStatus()->isVisible());
    EXPECT_FALSE(cell->sendStatus()->isRotating());

    cell->setData(cellMessage("text", "0", "2"));
    // Status "2" makes the mark spin; waitUntil gives the spinning time to start.
    ASSERT_TRUE(ui::waitUntil([&] { return cell->sendStatus()->isRotating(); }));
    EXPECT_TRUE(cell->sendStatus()->isVisible());

    cell->setData(cellMessage("text", "0", "0"));
    EXPECT_FALSE(cell->sendStatus()->isVisible());

    // A received message hides the mark even with status "1".
    cell->setData(cellMessage("text", "1", "1"));
    EXPECT_FALSE(cell->sendStatus()->isVisible());
}

TEST_F(ChatCellTest, TheTimeLinePushesTheAvatarDown) {
    for (const bool shown : {false, true}) {
        for (const QString direction : {"0", "1"}) {
            auto* cell = showCell(cellMessage("text", direction, "0"), shown);
            // An own avatar sits at 375 - 55 = 320 and a received one at 10. The time label, 20
            // high at y 10, pushes the avatar from y 10 to 40, which is 10 below the label.
            EXPECT_EQ(cell->iconImage()->geometry(),
                      QRect(direction == "0" ? 375 - 55 : 10, shown ? 40 : 10, 41, 41));
            EXPECT_EQ(cell->timeLabel()->geometry(), shown ? QRect(0, 10, 375, 20) : QRect());
            delete cell;
        }
    }
}

TEST_F(ChatCellTest, TextBubblesFollowTheAvatarAndWrapLongTexts) {
    auto* own = static_cast<KFChatRoomTextCell*>(showCell(cellMessage("text", "0", "1", "短")));
    const QRect avatar = own->iconImage()->geometry();
    const QRect bubble = own->chatBackgroudImage()->geometry();
    const QRect label = own->textLabel()->geometry();
    // The bubble ends 5 pixels left of the avatar and is 30 wider and 20 higher than its label.
    EXPECT_EQ(bubble.right() + 1, avatar.left() - 5);
    EXPECT_EQ(bubble.size(), label.size() + QSize(30, 20));
    EXPECT_EQ(label.topLeft(), QPoint(15, 10));
    // The 20 by 20 mark stands 5 pixels left of the bubble, with its bottom 5 above the bubble's.
    // A bubble with left 200 and bottom 80 puts it at (175, 56), spanning 175 to 194 and 56 to 75.
    EXPECT_EQ(own->sendStatus()->geometry(),
              QRect(bubble.left() - 25, bubble.bottom() + 1 - 25, 20, 20));

    auto* received = static_cast<KFChatRoomTextCell*>(
        showCell(cellMessage("text", "1", "0", QString(400, QChar(0x5B57)))));
    const QRect rb = received->chatBackgroudImage()->geometry();
    // A received bubble starts 5 right of the avatar: 10 + 41 + 5 = 56.
    EXPECT_EQ(rb.left(), 10 + 41 + 5);
    // 400 characters must wrap within 375 - 160 = 215 pixels, so the label grows past 100 high.
    EXPECT_LE(received->textLabel()->width(), 375 - 160);
    EXPECT_GT(received->textLabel()->height(), 100);
}

TEST_F(ChatCellTest, FacesAreDrawnAndCopiedAsObjectCharacters) {
    auto* cell = static_cast<KFChatRoomTextCell*>(
        showCell(cellMessage("text", "1", "0", "看:微笑:和:没有这个:，见 www.example.com")));
    // :微笑: is a known face and counts once, while :没有这个: is no face and stays text; the address is
    // found as a link.
    EXPECT_EQ(cell->textLabel()->faceCount(), 1);
    EXPECT_TRUE(cell->textLabel()->links().contains("www.example.com"));
    // Copying gives each face as U+FFFC, the object replacement character, and leaves the rest of
    // the text unchanged.
    cell->copyMenu();
    EXPECT_EQ(QGuiApplication::clipboard()->text(),
              QString("看") + QChar(0xFFFC) + "和:没有这个:，见 www.example.com");
}

TEST_F(ChatCellTest, ATextLaidOutOnAWorkerLooksAsTheCellLaysItOut) {
    // One short character, faces with a link and a phone number, a long wrapped reply with a line
    // break and marks, and blanks at both ends of lines.
    const QString texts[] = {"短", "看:微笑:和:没有这个:，见 www.example.com 或 13800138000",
                             QString("很长的回复").repeated(23) + "\n第二行 #话题# @客服",
                             "trailing blanks   \n  and leading ones"};
    for (const QString& text : texts) {
        SCOPED_TRACE(text.toStdString());
        ChatMessage m = cellMessage("text", "1", "0", text);
        auto* cell = static_cast<KFChatRoomTextCell*>(showCell(m));
        const QImage itself = cell->grab().toImage();
        const QRect label = cell->textLabel()->geometry();
        std::shared_ptr<const LaidOutText> laidOut;
        // Lays the text out on a thread of its own, passing the window's thread as the one the
        // layout is for.
        QThread* worker = QThread::create([&] {
            laidOut = EmojiLabel::layOutText(text, KFChatRoomTextCell::textStyle(),
                                             KFChatRoomTextCell::maxTextWidth(), window->thread());
        });
        worker->start();
        ASSERT_TRUE(worker->wait());
        delete worker;
        // Kept for this record, so the next setData draws this layout instead of laying the text
        // out again. Its geometry, plain text and pixels must match what the cell drew by itself.
        KFChatTextLayouts::shared().keep(m, laidOut);
        cell->setData(m);
        EXPECT_EQ(cell->textLabel()->geometry(), label);
        EXPECT_EQ(cell->textLabel()->plainText(),
                  text.contains(":微笑:") ? QString(text).replace(":微笑:", QChar(0xFFFC)) : text);
        EXPECT_TRUE(cell->grab().toImage() == itself) << "drawn pixel for pixel alike";
        // Empties the store so the next text, made with the same id, starts without a kept layout.
        KFChatTextLayouts::resetForTesting();
        delete cell;
    }
}

// A line far longer than a screen is laid out in pieces cut where it wraps (a document lays
// such a line out in time growing with the square of its length), and looks just as one
// document lays the whole line out: the same lines, links, faces and pixels.
TEST_F(ChatCellTest, AVeryLongLineLaidOutInPiecesLooksAsOneDocumentLaysItOut) {
    // Appends whole copies of part until the text reaches length, so it may run past length by
    // less than one part.
    const auto repeated = [](const QString& part, qsizetype length) {
        QString text;
        while (text.size() < length) text += part;
        return text;
    };
    constexpr qsizetype kLength = 18 * 1024;
    // A run of one letter with nowhere to break, Chinese with quotes and brackets, faces with
    // links and phone numbers, and links 6000 letters long between two line breaks.
    const QString texts[] = {
        QString(kLength, 'a'),
        repeated("很长的回复，「引号」（括号）。", kLength),
        repeated("看:微笑:和:没有这个: 见 www.example.com/a 或 13800138000 ", kLength),
        "第一行\n" + repeated("www.example.com/" + QString(6000, 'b') + " 和 ", kLength) +
            "\n最后一行",
    };
    const int width = KFChatRoomTextCell::maxTextWidth();
    for (const QString& text : texts) {
        SCOPED_TRACE(text.left(40).toStdString());
        std::unique_ptr<EmojiLabel> whole(KFChatRoomTextCell::makeTextLabel());
        // The reference: the whole text in one document, sized at the widest a text may take.
        whole->setEmojiText(text);
        const QSize size = whole->sizeThatFits(width);
        whole->resize(size);
        std::unique_ptr<EmojiLabel> pieces(KFChatRoomTextCell::makeTextLabel());
        const auto laidOut =
            EmojiLabel::layOutText(text, KFChatRoomTextCell::textStyle(), width, window->thread());
        // More than two pieces, so at least two joins are compared.
        EXPECT_GT(laidOut->pieces.size(), 2U) << "the line is cut";
        pieces->setLaidOutText(laidOut);
        EXPECT_EQ(pieces->sizeThatFits(width), size);
        pieces->resize(size);
        // A line ended by a line break holds the break in one document, not in pieces cut
        // there.
        const auto withoutBreaks = [](QStringList lines) {
            for (QString& line : lines) line.remove(QChar::LineSeparator);
            return lines;
        };
        const QStringList lines = withoutBreaks(pieces->lines());
        const QStringList wholeLines = withoutBreaks(whole->lines());
        // Reports only the first line that differs and stops, so one shift does not flood the
        // output with every later line.
        for (qsizetype i = 0; i < qMin(lines.size(), wholeLines.size()); ++i) {
            if (lines[i] == wholeLines[i]) continue;
            ADD_FAILURE() << "line " << i << ": " << lines[i].toStdString() << " | "
                          << wholeLines[i].toStdString();
            break;
        }
        EXPECT_EQ(lines.size(), wholeLines.size());
        EXPECT_EQ(pieces->plainText(), whole->plainText());
        EXPECT_EQ(pieces->links(), whole->links());
        EXPECT_EQ(pieces->faceCount(), whole->faceCount());
        // Compared a band at a time: a picture of the whole would be too high.
        for (int top = 0; top < size.height(); top += 2000) {
            const QRect band(0, top, size.width(), qMin(2000, size.height() - top));
            EXPECT_TRUE(pieces->grab(band).toImage() == whole->grab(band).toImage())
                << "drawn pixel for pixel alike from " << top;
        }
    }
}

// Laying a long text out stops before its next piece once it is asked to (as the app quits),
// and gives no text.
TEST_F(ChatCellTest, ALongLayoutStopsBeforeItsNextPieceWhenAsked) {
    std::stop_source stop;
    bool givesText = true;
    // The worker lays out a single line of 1024 × 1024 letters with the stop token and records
    // whether a layout came back.
    std::unique_ptr<QThread> worker(QThread::create([&] {
        givesText =
            EmojiLabel::layOutText(QString(1024 * 1024, 'a'), KFChatRoomTextCell::textStyle(),
                                   KFChatRoomTextCell::maxTextWidth(), window->thread(),
                                   stop.get_token()) != nullptr;
    }));
    worker->start();
    // The stop is asked for only once the worker runs, so it finds the layout under way rather
    // than not yet begun.
    ASSERT_TRUE(ui::waitUntil([&] { return worker->isRunning(); }));
    stop.request_stop();
    EXPECT_TRUE(ui::waitUntil([&] { return worker->isFinished(); }, 30000));
    ASSERT_TRUE(worker->wait());
    EXPECT_FALSE(givesText);
}

// A text laid out before is kept for its record and that text only: the record read again
// with another text of the same length shows the new text.
TEST_F(ChatCellTest, AKeptLayoutShowsOnlyForTheTextItWasMadeFrom) {
    const ChatMessage before = cellMessage("text", "1", "0", "旧的文字 www.example.com");
    ChatMessage after = cellMessage("text", "1", "0", "新的文字 www.example.org");
    // Equal lengths, so only the text itself can tell the kept layout from the new one; both
    // messages share the id "m1".
    ASSERT_EQ(before.text.size(), after.text.size());
    KFChatTextLayouts::shared().keep(
        before, EmojiLabel::layOutText(before.text, KFChatRoomTextCell::textStyle(),
                                       KFChatRoomTextCell::maxTextWidth(), window->thread()));
    auto* cell = static_cast<KFChatRoomTextCell*>(showCell(before));
    EXPECT_EQ(cell->textLabel()->plainText(), before.text);
    cell->setData(after);
    EXPECT_EQ(cell->textLabel()->plainText(), after.text);
    EXPECT_EQ(cell->textLabel()->links(), QStringList{"www.example.org"});
}

// A record's text is laid out once and drawn as it is whenever a cell shows the record
// again; a change of the width a text may take (another screen) lays it out again.
TEST_F(ChatCellTest, ARecordShownAgainKeepsItsLayoutUntilTheWidthChanges) {
    const QSize screen = Screen::size();
    const ChatMessage m = cellMessage("text", "1", "0", QString("很长的回复，").repeated(12));
    auto* cell = static_cast<KFChatRoomTextCell*>(showCell(m));
    KFChatTextLayouts& layouts = KFChatTextLayouts::shared();
    // textOf gives the store's layout for the record. Showing the same message again must yield
    // the same pointer.
    const auto first = layouts.textOf(m);
    cell->setData(m);
    EXPECT_EQ(layouts.textOf(m), first) << "the record's one layout";
    for (int width : {320, 414, screen.width()}) {
        SCOPED_TRACE(width);
        // A new screen width changes maxTextWidth, so the cell must lay the text out again. The
        // fresh label, laid out directly at that width, is the reference.
        Screen::setSize(QSize(width, screen.height()));
        cell->setData(m);
        std::unique_ptr<EmojiLabel> fresh(KFChatRoomTextCell::makeTextLabel());
        fresh->setEmojiText(m.text);
        const QSize size = fresh->sizeThatFits(KFChatRoomTextCell::maxTextWidth());
        EXPECT_EQ(cell->textLabel()->size(), size);
        fresh->resize(size);
        EXPECT_EQ(cell->textLabel()->lines(), fresh->lines());
    }
    Screen::setSize(screen);
}

TEST_F(ChatCellTest, ALongPressOffersCopyAndDelete) {
    ASSERT_TRUE(signIn());
    // With no robot answers, the newest stored message is the one sent here.
    chat->setRobotAnswers(false);
    bool sent = false;
    ChatKit::sharedInstance()->sendText("删我", [&] { sent = true; }, {});
    ASSERT_TRUE(ui::waitUntil([&] { return sent; }));
    const ChatMessage stored = ChatKit::sharedInstance()->newestMessages(1).first();
    auto* cell = static_cast<KFChatRoomTextCell*>(showCell(stored));

    QWidget* label = cell->textLabel();
    // The press is held until the menu shows, so it counts as long; releasing afterwards leaves
    // the menu open.
    QTest::mousePress(label, Qt::LeftButton, {}, label->rect().center());
    ASSERT_TRUE(ui::waitUntil([] { return MenuController::visibleMenu() != nullptr; }));
    QTest::mouseRelease(label, Qt::LeftButton, {}, label->rect().center());
    EXPECT_EQ(MenuController::visibleMenu()->titles(), QStringList({"复制", "删除"}));

    ui::tap(ui::findByText(window, "删除"));
    AlertController* alert = shownAlert(window);
    ASSERT_NE(alert, nullptr);
    EXPECT_EQ(alert->message(), "进行此操作将删除此消息且不能恢复，是否执行删除");
    ui::tap(ui::findByText(alert, "取消"));
    EXPECT_EQ(ChatKit::sharedInstance()->newestMessages(5).size(), 1);

    QTest::mousePress(label, Qt::LeftButton, {}, label->rect().center());
    ASSERT_TRUE(ui::waitUntil([] { return MenuController::visibleMenu() != nullptr; }));
    QTest::mouseRelease(label, Qt::LeftButton, {}, label->rect().center());
    ui::tap(ui::findByText(window, "删除"));
    // Recording starts here, so only the reload posted by the confirmed delete is counted.
    NotificationRecorder recorder({ChatKit::kMsgReload});
    ui::tap(ui::findByText(shownAlert(window), "确定"));
    EXPECT_TRUE(ChatKit::sharedInstance()->newestMessages(5).isEmpty());
    EXPECT_EQ(recorder.count(ChatKit::kMsgReload), 1);
}

TEST_F(ChatCellTest, TheStatusMarkAsksBeforeResending) {
    ASSERT_TRUE(signIn());
    chat->setRobotAnswers(false);
    // The service refuses the message, so the send fails and the stored row has status "1".
    chat->setRefusesMessages(true);
    bool failed = false;
    ChatKit::sharedInstance()->sendText("again", {}, [&](const QString&) { failed = true; });
    ASSERT_TRUE(ui::waitUntil([&] { return failed; }));
    chat->setRefusesMessages(false);
    const ChatMessage stored = ChatKit::sharedInstance()->newestMessages(1).first();
    ASSERT_EQ(stored.sendStatus, "1");
    auto* cell = showCell(stored);

    ui::tap(cell->sendStatus());
    AlertController* alert = shownAlert(window);
    ASSERT_NE(alert, nullptr);
    EXPECT_EQ(alert->message(), "重新发送消息Y/N");
    ui::tap(ui::findByText(alert, "取消"));
    EXPECT_EQ(chat->count("send"), 1);

    ui::tap(cell->sendStatus());
    ui::tap(ui::findByText(shownAlert(window), "确定"));
    ASSERT_TRUE(ui::waitUntil(
        [] { return ChatKit::sharedInstance()->newestMessages(1).first().sendStatus == "0"; }));
    // The confirmed resend is the second send and turns the stored status to "0".
    EXPECT_EQ(chat->count("send"), 2);

    // A message still being sent is not sent twice.
    cell->setData(cellMessage("text", "0", "2"));
    ui::tap(cell->sendStatus());
    ui::tap(ui::findByText(shownAlert(window), "确定"));
    // Lets any send the tap might start go out before the count is read.
    ui::processEvents();
    EXPECT_EQ(chat->count("send"), 2);
}
