#include <QDateTime>
#include <QScopeGuard>
#include <QTest>
#include <QThreadPool>
#include <algorithm>
#include <functional>

#include "ChatRoomFixture.h"
#include "HeldStoreReader.h"
#include "chat/cells/KFChatRoomInvestigateCell.h"
#include "chat/cells/KFChatRoomTextCell.h"
#include "chat/input/KFChatRoomMoreView.h"
#include "chat/input/TCMessageManagerFaceView.h"
#include "platform/BoundTo.h"
#include "platform/Clock.h"
#include "platform/EmojiLabel.h"
#include "platform/Keyboard.h"
#include "platform/MenuController.h"
#include "platform/NotificationCenter.h"
#include "platform/RefreshHeader.h"
#include "platform/RotatingImageView.h"
#include "platform/Screen.h"
#include "platform/WorkerThreads.h"
#include "support/HostileTexts.h"

class ChatRoomTest : public ChatRoomFixture {
protected:
    // How long a wait for a text of megabytes may take: it is built, sent, parsed, stored,
    // read and laid out several times over, each many times slower under the sanitizers and
    // on a loaded machine than a short text's few milliseconds.
    static constexpr int kMegabyteTextMs = 30000;

    // What a text cell shows of `text` and the height of that, worked out once per text: a
    // label lays a long text out in one document, which takes seconds under the sanitizers,
    // on the thread that also runs the chat service.
    struct Shown {
        QString plain;
        int height = 0;
    };
    const Shown& shownOf(const QString& text) {
        auto it = shown_.find(text);
        if (it == shown_.end()) {
            std::unique_ptr<EmojiLabel> label(KFChatRoomTextCell::makeTextLabel());
            label->setEmojiText(text);
            it = shown_.insert(text,
                               {label->plainText(),
                                label->sizeThatFits(KFChatRoomTextCell::maxTextWidth()).height()});
        }
        return *it;
    }
    QHash<QString, Shown> shown_;
    // Texts of many lengths, so that rows differ in height.
    static QString textNumber(int i) {
        return QString("消息%1 ").arg(i) + QString("长").repeated(i % 7 * 9);
    }
    void receiveTexts(int first, int count, qint64 startTime) {
        const int before = int(ChatKit::sharedInstance()->newestMessages(100000).size());
        for (int i = first; i < first + count; ++i)
            chat->pushMessage(
                {{"kind", "text"},
                 {"text", textNumber(i)},
                 // Some rows follow the one above within three minutes.
                 {"time", QString::number(startTime + i * (i % 3 ? 60000 : 200000))}});
        ASSERT_TRUE(ui::waitUntil([&] {
            return ChatKit::sharedInstance()->newestMessages(100000).size() == before + count;
        }));
    }
    // The rows are the store's newest records, oldest on top, each once, at the height of
    // its text and time line, and every row on screen shows its record.
    void expectRowsShowTheStore() {
        const QList<ChatMessage> newest =
            ChatKit::sharedInstance()->newestMessages(room->dataNum());
        ASSERT_EQ(rows(), newest.size());
        QStringList ids;
        for (const ChatMessage& m : room->dataArray()) ids.append(m.id);
        QStringList expected;
        for (const ChatMessage& m : newest) expected.append(m.id);
        ASSERT_EQ(ids.join(' ').toStdString(), expected.join(' ').toStdString());
        TableView* table = room->chatTableView();
        qreal y = 0;
        for (int row = 0; row < rows(); ++row) {
            const ChatMessage& m = newest[newest.size() - 1 - row];
            const int text =
                shownOf(m.textLeftOut ? ChatKit::sharedInstance()->message(m.id)->text : m.text)
                    .height;
            const qreal height = qMax((room->showsTime(row) ? 45 : 15) + text + 21, 65);
            ASSERT_EQ(table->rectForRowAtIndexPath({0, row}).top(), y) << row;
            ASSERT_EQ(table->rectForRowAtIndexPath({0, row}).height(), height) << row;
            y += height;
        }
        for (TableCell* cell : table->visibleCells()) {
            auto* chatCell = qobject_cast<KFChatRoomBaseCell*>(cell);
            const auto path = table->indexPathForCell(cell);
            ASSERT_TRUE(chatCell && path);
            EXPECT_EQ(chatCell->message().id, newest[newest.size() - 1 - path->row].id);
            EXPECT_EQ(!chatCell->timeLabel()->isHidden(), room->showsTime(path->row));
        }
    }
};

TEST_F(ChatRoomTest, ArrivalsDeletionsAndOlderPagesKeepTheRowsTrue) {
    receiveTexts(0, 25, 1700000000000);
    openRoom();
    RefreshHeader* header = room->chatTableView()->refreshHeader();
    header->beginRefreshing();
    header->beginRefreshing();
    ASSERT_EQ(room->dataNum(), 30);
    expectRowsShowTheStore();

    // A burst of arrivals: the newest thirty show, each once, in order.
    receiveTexts(25, 40, 1700000000000);
    ASSERT_TRUE(ui::waitUntil([&] { return room->dataArray().first().text == textNumber(64); }));
    expectRowsShowTheStore();
    EXPECT_EQ(room->chatTableView()->contentOffset().y(),
              room->chatTableView()->maximumContentOffset().y())
        << "the room shows the newest row";

    // Records deleted from the store leave; older ones fill the list to thirty.
    const QString middle = room->dataArray()[12].id;
    const QString newest = room->dataArray()[0].id;
    ChatKit::sharedInstance()->removeMessage(middle);
    ChatKit::sharedInstance()->removeMessage(newest);
    NotificationCenter::defaultCenter().post(ChatKit::kMsgReload);
    ASSERT_TRUE(ui::waitUntil([&] { return room->dataArray()[0].id != newest; }));
    expectRowsShowTheStore();

    // An older page joins at the top; the rows below keep their places after it.
    const qreal before = room->chatTableView()->contentSize().height();
    header->beginRefreshing();
    ASSERT_EQ(room->dataNum(), 40);
    expectRowsShowTheStore();
    EXPECT_GT(room->chatTableView()->contentSize().height(), before);
}

// A read of the store made while the kit writes may take in a record stored after it took
// the store's list of changes, so that the next list tells that record's insertion again: a
// change the user makes to the record once it shows, told in that same list, shows too.
TEST_F(ChatRoomTest, ARecordTakenInBeforeItsInsertionWasListedShowsWhatBecomesOfIt) {
    ChatKit* kit = ChatKit::sharedInstance();
    auto storedNewest = [kit](const QString& text) {
        QString id;
        EXPECT_TRUE(ui::waitUntil([&] {
            const QList<ChatMessage> newest = kit->newestMessages(1);
            id = !newest.isEmpty() && newest.first().text == text ? newest.first().id : QString();
            return !id.isEmpty();
        }));
        return id;
    };
    auto cellOf = [&](const QString& id) -> KFChatRoomBaseCell* {
        for (TableCell* cell : room->chatTableView()->visibleCells()) {
            auto* chatCell = qobject_cast<KFChatRoomBaseCell*>(cell);
            if (chatCell && chatCell->message().id == id) return chatCell;
        }
        return nullptr;
    };
    const struct {
        const char* name;
        // Stores the record; returns its id.
        std::function<QString()> store;
        // Changes it once it shows.
        std::function<void(const QString& id)> change;
        // Whether the room shows it as it is now.
        std::function<bool(const QString& id)> shownAsStored;
    } cases[] = {
        {"received, then deleted by the user",
         [&] {
             chat->pushMessage({{"kind", "text"}, {"text", "删我"}, {"time", "9000"}});
             return storedNewest("删我");
         },
         [&](const QString& id) {
             auto* cell = qobject_cast<KFChatRoomTextCell*>(cellOf(id));
             ASSERT_NE(cell, nullptr);
             const QPoint at = ui::frameInWindow(cell->textLabel()).center();
             QTest::mousePress(window->windowHandle(), Qt::LeftButton, {}, at);
             ASSERT_TRUE(ui::waitUntil([] { return MenuController::visibleMenu() != nullptr; }));
             QTest::mouseRelease(window->windowHandle(), Qt::LeftButton, {}, at);
             ui::tapOnWindow(ui::findByText(window, "删除"));
             ASSERT_NE(shownAlert(), nullptr);
             ui::tapOnWindow(ui::findByText(shownAlert(), "确定"));
             ASSERT_FALSE(kit->message(id));
         },
         [&](const QString& id) {
             return std::none_of(room->dataArray().cbegin(), room->dataArray().cend(),
                                 [&](const ChatMessage& m) { return m.id == id; }) &&
                    !cellOf(id);
         }},
        {"sent, then taken by the service",
         [&] {
             chat->holdAnswers("send");
             ui::type(field(), "sent");
             QTest::keyClick(field(), Qt::Key_Return);
             return storedNewest("sent");
         },
         [&](const QString& id) {
             chat->releaseHeld();
             ASSERT_TRUE(ui::waitUntil([&] {
                 const std::optional<ChatMessage> stored = kit->message(id);
                 return stored && stored->sendStatus == "0";
             }));
         },
         [&](const QString& id) {
             const KFChatRoomBaseCell* cell = cellOf(id);
             return cell && cell->message().sendStatus == "0" && !ui::isShown(cell->sendStatus());
         }},
    };
    // The kit tells each change of the store in a notice.
    NotificationRecorder notices({ChatKit::kMsgReload});
    auto everyChangeTold = [&, since = kit->storeRevision()] {
        return quint64(notices.count(ChatKit::kMsgReload)) >= kit->storeRevision() - since;
    };
    receive({1000, 2000});
    const auto store = std::make_shared<HeldStoreReader>(kit);
    openRoom(QString(), store);
    ASSERT_EQ(rows(), 2);
    qint64 time = 3000;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A record arrives; the room's read is held once it has taken the list of changes.
        store->holdNextReadAt(HeldStoreReader::At::AfterChanges);
        receive({time += 1000});
        ASSERT_TRUE(ui::waitUntil([&] { return store->holdsARead(); }));
        // The record is stored meanwhile and joins the rows; the next read is held before it
        // takes its list.
        store->holdNextReadAt(HeldStoreReader::At::BeforeChanges);
        const QString id = c.store();
        ASSERT_TRUE(ui::waitUntil(everyChangeTold));
        store->goOn();
        ASSERT_TRUE(ui::waitUntil([&] { return cellOf(id) != nullptr; }));
        ASSERT_TRUE(ui::waitUntil([&] { return store->holdsARead(); }));
        c.change(id);
        ASSERT_TRUE(ui::waitUntil(everyChangeTold));
        store->goOn();
        EXPECT_TRUE(ui::waitUntil([&] { return c.shownAsStored(id); }));
        expectRowsShowTheStore();
    }
}

TEST_F(ChatRoomTest, ARoomOpenedAfterTheLastReloadShowsTheStoredRecords) {
    QObject observer;
    int reloads = 0;
    NotificationCenter::defaultCenter().addObserver(&observer, ChatKit::kMsgReload,
                                                    [&](const Notification&) { ++reloads; });
    receive({1000, 2000});
    // Every reload the kit posted has arrived before the room exists.
    ASSERT_TRUE(ui::waitUntil([&] { return reloads == 2; }));
    openRoom();
    EXPECT_EQ(rows(), 2);
}

TEST_F(ChatRoomTest, RowsAreTheStoresNewestRecordsOldestOnTop) {
    receive({1000, 2000, 3000});
    openRoom();
    ASSERT_EQ(rows(), 3);
    chat->pushMessage({{"kind", "text"}, {"text", "新消息"}, {"time", "4000"}});
    ASSERT_TRUE(ui::waitUntil([&] { return rows() == 4; }));
    const auto* last = qobject_cast<KFChatRoomBaseCell*>(
        room->chatTableView()->cellForRowAtIndexPath(IndexPath::indexPathForRow(3, 0)));
    ASSERT_NE(last, nullptr);
    EXPECT_EQ(last->message().text, "新消息");
    EXPECT_EQ(last->message().createTime, "4000");
    // Only the newest ten are read.
    receive({5000, 6000, 7000, 8000, 9000, 10000, 11000});
    ASSERT_TRUE(ui::waitUntil([&] { return room->dataArray().first().createTime == "11000"; }));
    EXPECT_EQ(rows(), 10);
}

TEST_F(ChatRoomTest, ATypedTextShowsOnceTheKitHasStoredIt) {
    openRoom();
    ui::type(field(), "hello");
    QTest::keyClick(field(), Qt::Key_Return);
    EXPECT_EQ(field()->text(), "");
    ASSERT_TRUE(ui::waitUntil([&] { return rows() == 1; }));
    ASSERT_TRUE(ui::waitUntil([&] { return room->dataArray().first().sendStatus == "0"; }));
    EXPECT_EQ(room->dataArray().first().text, "hello");
    EXPECT_EQ(chat->frames("send").last().value("text").toString(), "hello");

    // Return in an empty field sends nothing and inserts no line break; blanks are sent.
    QTest::keyClick(field(), Qt::Key_Return);
    EXPECT_EQ(field()->text(), "");
    ui::type(field(), "   ");
    QTest::keyClick(field(), Qt::Key_Return);
    ASSERT_TRUE(ui::waitUntil([&] { return chat->count("send") == 2; }));
    EXPECT_EQ(chat->frames("send").last().value("text").toString(), "   ");
}

TEST_F(ChatRoomTest, AMessageThatFailsShowsItsMarkAndResendsFromIt) {
    openRoom();
    chat->setRefusesMessages(true);
    ui::type(field(), "fail");
    QTest::keyClick(field(), Qt::Key_Return);
    ASSERT_TRUE(
        ui::waitUntil([&] { return rows() == 1 && room->dataArray().first().sendStatus == "1"; }));
    auto* cell = qobject_cast<KFChatRoomBaseCell*>(
        room->chatTableView()->cellForRowAtIndexPath(IndexPath::indexPathForRow(0, 0)));
    ASSERT_NE(cell, nullptr);
    EXPECT_TRUE(ui::isShown(cell->sendStatus()));
    chat->setRefusesMessages(false);
    ui::tap(cell->sendStatus());
    ASSERT_NE(shownAlert(), nullptr);
    ui::tap(ui::findByText(shownAlert(), "确定"));
    ASSERT_TRUE(ui::waitUntil([&] { return room->dataArray().first().sendStatus == "0"; }));
    EXPECT_EQ(rows(), 1);
}

TEST_F(ChatRoomTest, PullingDownReadsTenMoreUntilThereAreNoMore) {
    const struct {
        int stored;
        QList<bool> noMoreAfterPull;
    } cases[] = {{0, {true}}, {10, {false, true}}, {15, {false, true}}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.stored);
        QList<qint64> times;
        for (int i = 0; i < c.stored; ++i) times.append(1000 + i);
        if (!times.isEmpty()) receive(times);
        openRoom();
        RefreshHeader* header = room->chatTableView()->refreshHeader();
        int asked = 10;
        for (bool noMore : c.noMoreAfterPull) {
            header->beginRefreshing();
            asked += 10;
            EXPECT_EQ(room->dataNum(), asked);
            EXPECT_EQ(header->title(RefreshControl::Idle) == "没有更多消息", noMore);
            EXPECT_FALSE(header->isRefreshing());
        }
        EXPECT_EQ(rows(), c.stored);
        nav->popViewController(false);
        ASSERT_TRUE(ui::waitUntil([&] { return room.isNull(); }));
        ChatKit::sharedInstance()->logout();
        ASSERT_TRUE(ui::waitUntil([] { return !ChatKit::sharedInstance()->isSignedIn(); }));
        ASSERT_TRUE(signIn(QString::number(100 + c.stored)));
    }
}

TEST_F(ChatRoomTest, TimeLinesAndRowHeights) {
    const qint64 t0 = 1700000000000;
    receive({t0, t0 + 179999, t0 + 179999 + 180000, t0 + 100});
    openRoom();
    TableView* table = room->chatTableView();
    ASSERT_EQ(rows(), 4);
    EXPECT_TRUE(room->showsTime(0));
    EXPECT_FALSE(room->showsTime(1));
    EXPECT_TRUE(room->showsTime(2));
    EXPECT_TRUE(room->showsTime(3));  // older than the row above
    // One-line texts: 65 without the time line, 45 + h + 21 with it.
    EXPECT_EQ(room->heightForRowAtIndexPath(table, IndexPath::indexPathForRow(1, 0)), 65);
    EXPECT_GT(room->heightForRowAtIndexPath(table, IndexPath::indexPathForRow(0, 0)), 65);
}

// Rows that did not change show their time texts as of the latest message too.
TEST_F(ChatRoomTest, EarlierRowsShowTheirTimeAsOfTheLatestMessage) {
    const QDateTime now = QDateTime::fromMSecsSinceEpoch(1700000000000);
    Clock::setNowForTesting(now);
    const auto realClock = qScopeGuard([] { Clock::resetForTesting(); });
    openRoom();
    receive({now.toMSecsSinceEpoch() - 30000});
    ASSERT_TRUE(ui::waitUntil([&] { return rows() == 1; }));
    auto timeOfRow = [&](int row) {
        auto* cell = qobject_cast<KFChatRoomBaseCell*>(
            room->chatTableView()->cellForRowAtIndexPath(IndexPath::indexPathForRow(row, 0)));
        return cell && ui::isShown(cell->timeLabel()) ? cell->timeLabel()->text() : QString();
    };
    ASSERT_TRUE(ui::waitUntil([&] { return timeOfRow(0) == "30 秒前"; }));
    Clock::setNowForTesting(now.addSecs(150));
    receive({now.addSecs(150).toMSecsSinceEpoch()});
    ASSERT_TRUE(ui::waitUntil([&] { return rows() == 2 && timeOfRow(1) == "0 秒前"; }));
    EXPECT_EQ(timeOfRow(0), "3 分钟前");
}

// A pull-down brings the time texts of the rows still on screen up to now, with older rows
// pulled in above them or none left to pull in.
TEST_F(ChatRoomTest, APullDownShowsTheRowsTimesAsOfNow) {
    const QDateTime now = QDateTime::fromMSecsSinceEpoch(1700000000000);
    const auto realClock = qScopeGuard([] { Clock::resetForTesting(); });
    for (const int stored : {2, 12}) {
        SCOPED_TRACE(stored);
        Clock::setNowForTesting(now);
        // Four minutes apart, the newest 6 minutes old: every row shows its time.
        QList<qint64> times;
        for (int i = stored - 1; i >= 0; --i)
            times.append(now.toMSecsSinceEpoch() - (6 + 4 * i) * 60000);
        receive(times);
        openRoom();
        TableView* table = room->chatTableView();
        ASSERT_TRUE(ui::waitUntil([&] { return rows() == std::min(stored, 10); }));

        // Two minutes later the user scrolls to the top and pulls down.
        Clock::setNowForTesting(now.addSecs(120));
        for (int flick = 0; flick < 10; ++flick) {
            const int left = int(table->contentOffset().y() - table->minimumContentOffset().y());
            if (left <= 0) break;
            ui::drag(table->viewport(), QPoint(180, 20),
                     QPoint(180, 20 + std::clamp(left, 20, 280)), 12);
        }
        ASSERT_TRUE(ui::waitUntil(
            [&] { return table->contentOffset().y() == table->minimumContentOffset().y(); }));
        ASSERT_EQ(room->dataNum(), 10);
        ui::drag(table->viewport(), QPoint(180, 20), QPoint(180, 300), 12);
        ASSERT_TRUE(ui::waitUntil([&] { return room->dataNum() == 20; }));
        ASSERT_TRUE(ui::waitUntil([&] { return rows() == stored; }));
        ui::processEvents();
        int checked = 0;
        for (TableCell* cell : table->visibleCells()) {
            auto* chatCell = qobject_cast<KFChatRoomBaseCell*>(cell);
            if (!chatCell || !ui::isShown(chatCell->timeLabel())) continue;
            const qint64 age =
                now.addSecs(120).toMSecsSinceEpoch() - chatCell->message().createTime.toLongLong();
            EXPECT_EQ(chatCell->timeLabel()->text(), QString("%1 分钟前").arg(age / 60000));
            ++checked;
        }
        EXPECT_GE(checked, 2);

        nav->popViewController(false);
        ASSERT_TRUE(ui::waitUntil([&] { return room.isNull(); }));
        ChatKit::sharedInstance()->logout();
        ASSERT_TRUE(ui::waitUntil([] { return !ChatKit::sharedInstance()->isSignedIn(); }));
        ASSERT_TRUE(signIn(QString::number(200 + stored)));
    }
}

// Lines break as Chinese is set: no line of a bubble begins with closing punctuation or
// ends with opening punctuation, in rows laid out on the GUI thread (texts stored before the
// room opened) and on a worker (texts arriving in an open room) alike.
TEST_F(ChatRoomTest, NoLineBeginsWithClosingOrEndsWithOpeningPunctuation) {
    // How many Han characters a line of a bubble holds.
    std::unique_ptr<EmojiLabel> measure(KFChatRoomTextCell::makeTextLabel());
    measure->setEmojiText(QString(60, QChar(0x5B57)));
    measure->resize(measure->sizeThatFits(KFChatRoomTextCell::maxTextWidth()));
    const int n = int(measure->lines().value(0).size());
    ASSERT_GT(n, 2);
    const QString han(n, QChar(0x5B57));
    // Each would put its punctuation at a line's edge if lines broke at any character.
    const QStringList texts{han + "，好的", han + "。", han.left(n - 1) + "（好的）",
                            han.left(n - 1) + "“好”"};
    auto receiveTexts = [&] {
        const int before = int(ChatKit::sharedInstance()->newestMessages(100).size());
        for (const QString& text : texts) chat->pushMessage({{"kind", "text"}, {"text", text}});
        ASSERT_TRUE(ui::waitUntil([&] {
            return ChatKit::sharedInstance()->newestMessages(100).size() == before + texts.size();
        }));
    };
    // The newest four rows are on screen, each broken as Chinese is set.
    auto expectChineseBreaks = [&] {
        auto newestShown = [&] {
            QStringList ids;
            for (TableCell* cell : room->chatTableView()->visibleCells())
                if (auto* chatCell = qobject_cast<KFChatRoomBaseCell*>(cell))
                    ids.append(chatCell->message().id);
            for (int i = 0; i < 4; ++i)
                if (!ids.contains(room->dataArray()[i].id)) return false;
            return true;
        };
        ASSERT_TRUE(ui::waitUntil(newestShown));
        QStringList checked;
        for (TableCell* cell : room->chatTableView()->visibleCells()) {
            auto* textCell = qobject_cast<KFChatRoomTextCell*>(cell);
            if (!textCell) continue;
            checked.append(textCell->message().id);
            const QStringList lines = textCell->textLabel()->lines();
            const QString text = textCell->message().text;
            EXPECT_EQ(lines.join(QString()), text);
            EXPECT_GE(lines.size(), 2) << text.toStdString();
            for (qsizetype i = 0; i < lines.size(); ++i) {
                ASSERT_FALSE(lines[i].isEmpty()) << text.toStdString();
                if (i > 0) {
                    EXPECT_FALSE(QStringLiteral("，。）”").contains(lines[i].front()))
                        << lines.join('|').toStdString();
                }
                if (i + 1 < lines.size()) {
                    EXPECT_FALSE(QStringLiteral("（“").contains(lines[i].back()))
                        << lines.join('|').toStdString();
                }
            }
        }
        for (int i = 0; i < 4; ++i) EXPECT_TRUE(checked.contains(room->dataArray()[i].id)) << i;
    };
    receiveTexts();
    openRoom();
    ASSERT_TRUE(ui::waitUntil([&] { return rows() == 4; }));
    expectChineseBreaks();
    receiveTexts();
    ASSERT_TRUE(ui::waitUntil([&] { return rows() == 8; }));
    expectChineseBreaks();
}

TEST_F(ChatRoomTest, RowHeightsByKind) {
    receive({1000}, "voice");
    receive({1001}, "image");
    receive({1002}, "investigate");
    receive({1003}, "file");
    receive({1004}, "unknown");
    openRoom();
    TableView* table = room->chatTableView();
    const int expected[] = {45 + 45, 15 + 140, 15 + 145, 15 + 100, 15};
    for (int row = 0; row < 5; ++row)
        EXPECT_EQ(room->heightForRowAtIndexPath(table, IndexPath::indexPathForRow(row, 0)),
                  expected[row])
            << row;
    auto* plain = table->cellForRowAtIndexPath(IndexPath::indexPathForRow(4, 0));
    ASSERT_NE(plain, nullptr);
    EXPECT_EQ(plain->reuseIdentifier(), "KFChatRoomBaseCell");
}

TEST_F(ChatRoomTest, AVeryLongTextShowsWholeAtItsHeight) {
    receiveTexts(0, 3, 1700000000000);
    // Lines of letters, a link and digits, longer than a screen many times over.
    QString text;
    for (int i = 0; text.size() < 60000; ++i)
        text += QString("第%1行 www.example.com/%1 abcdefghij\n").arg(i);
    chat->pushMessage({{"kind", "text"}, {"text", text}, {"time", "1700000900000"}});
    openRoom();
    ASSERT_TRUE(ui::waitUntil([&] { return room->dataArray().first().text == text; }));
    std::unique_ptr<EmojiLabel> label(KFChatRoomTextCell::makeTextLabel());
    label->setEmojiText(text);
    const int expected = label->sizeThatFits(KFChatRoomTextCell::maxTextWidth()).height();
    TableView* table = room->chatTableView();
    const IndexPath last = IndexPath::indexPathForRow(3, 0);
    ASSERT_TRUE(ui::waitUntil([&] { return table->rectForRowAtIndexPath(last).height() > 1000; }));
    EXPECT_EQ(table->rectForRowAtIndexPath(last).height(), 45 + expected + 21);
    expectRowsShowTheStore();
    // The row's cell shows the whole text, and the rows above stay as they were.
    room->chatTableView()->scrollToRowAtIndexPath(last, TableView::ScrollPositionTop, false);
    ASSERT_TRUE(ui::waitUntil([&] {
        auto* cell = qobject_cast<KFChatRoomTextCell*>(table->cellForRowAtIndexPath(last));
        return cell && cell->textLabel()->plainText() == label->plainText();
    }));
    auto* cell = qobject_cast<KFChatRoomTextCell*>(table->cellForRowAtIndexPath(last));
    EXPECT_EQ(cell->textLabel()->height(), expected);
    EXPECT_EQ(cell->textLabel()->links(), label->links());
}

// The chat service's texts are shown as they are: marked links and faces are the only
// formats the bubble adds, and a picture of the text's own is never loaded.
TEST_F(ChatRoomTest, AServicesTextIsShownAsItIsNeverAsMarkup) {
    openRoom();
    hostile::Reads reads(*backend);
    qint64 time = 1700000000000;
    for (const hostile::Text& c : reads.texts()) {
        SCOPED_TRACE(c.name);
        time += 1000;
        chat->pushMessage({{"kind", "text"}, {"text", c.text}, {"time", QString::number(time)}});
        TableView* table = room->chatTableView();
        ASSERT_TRUE(ui::waitUntil(
            [&] {
                if (rows() == 0) return false;
                const IndexPath last = IndexPath::indexPathForRow(rows() - 1, 0);
                table->scrollToRowAtIndexPath(last, TableView::ScrollPositionTop, false);
                auto* cell = qobject_cast<KFChatRoomTextCell*>(table->cellForRowAtIndexPath(last));
                return cell && cell->textLabel()->plainText() == c.text;
            },
            30000));
        EXPECT_FALSE(reads.anyRead());
    }
}

// Chinese texts of megabytes go whole both ways over the open room's connection: every
// character takes three bytes, so a message cut into frames of a fixed size would part
// characters between frames, and the reader at the other end closes the connection at a
// frame that ends inside a character.
TEST_F(ChatRoomTest, ChineseTextsOfMegabytesGoWholeBothWays) {
    openRoom();
    NotificationRecorder recorder({ChatKit::kDisconnected});
    const QString received(360000, QChar(u'汉'));
    chat->pushMessage({{"kind", "text"}, {"text", received}, {"time", "1700000900000"}});
    ASSERT_TRUE(ui::waitUntil(
        [&] {
            return !room->dataArray().isEmpty() &&
                   room->dataArray().first().textKey() == ChatMessage::keyOfText(received);
        },
        kMegabyteTextMs));
    // The service takes a sent one whole, and refuses it as it refuses any text that long.
    const QString sent(360000, QChar(u'字'));
    field()->setText(sent);
    QTest::keyClick(field(), Qt::Key_Return);
    ASSERT_TRUE(ui::waitUntil(
        [&] {
            return chat->count("send") == 1 &&
                   ChatKit::sharedInstance()->newestMessages(1).value(0).sendStatus == "1";
        },
        kMegabyteTextMs));
    EXPECT_EQ(chat->frames("send")[0].value("text").toString(), sent);
    EXPECT_EQ(recorder.count(ChatKit::kDisconnected), 0);
}

// Long texts pasted and sent in the room: each row shows its own text whole, at its height,
// while it is sent and once it has failed.
TEST_F(ChatRoomTest, LongTextsSentFromTheRoomShowWholeInTheirRows) {
    openRoom();
    const auto longText = [](QChar mark) {
        QString text;
        for (int i = 0; text.size() < 40000; ++i)
            text += QString("%1第%2行 www.example.com/%2 abcdefghij\n").arg(mark).arg(i);
        return text;
    };
    const QStringList texts = {longText('A'), longText('B')};
    for (const QString& text : texts) {
        field()->setText(text);
        QTest::keyClick(field(), Qt::Key_Return);
    }
    // The service takes no text that long: both are marked failed.
    ASSERT_TRUE(ui::waitUntil(
        [&] {
            return rows() == 2 && room->dataArray()[0].sendStatus == "1" &&
                   room->dataArray()[1].sendStatus == "1";
        },
        kMegabyteTextMs));
    EXPECT_EQ(chat->frames("send").size(), 2);

    TableView* table = room->chatTableView();
    for (int row = 0; row < 2; ++row) {
        SCOPED_TRACE(row);
        const Shown& shown = shownOf(texts[row]);
        const int text = shown.height;
        const IndexPath path = IndexPath::indexPathForRow(row, 0);
        const qreal height = (room->showsTime(row) ? 45 : 15) + text + 21;
        ASSERT_TRUE(
            ui::waitUntil([&] { return table->rectForRowAtIndexPath(path).height() == height; },
                          kMegabyteTextMs));
        table->scrollToRowAtIndexPath(path, TableView::ScrollPositionTop, false);
        ASSERT_TRUE(ui::waitUntil(
            [&] {
                auto* cell = qobject_cast<KFChatRoomTextCell*>(table->cellForRowAtIndexPath(path));
                return cell && cell->textLabel()->plainText() == shown.plain;
            },
            kMegabyteTextMs));
        auto* cell = qobject_cast<KFChatRoomTextCell*>(table->cellForRowAtIndexPath(path));
        EXPECT_EQ(cell->textLabel()->height(), text);
        EXPECT_TRUE(ui::isShown(cell->sendStatus()));
    }
}

// Texts longer than the store's lists carry, one on the newest page and one on an older
// page: each shows whole at its height when the room opens again and when its page is
// pulled down, each once, and the store keeps them whole.
TEST_F(ChatRoomTest, VeryLongTextsShowWholeOnEveryPageOfARoomOpenedAgain) {
    const auto longText = [](QChar mark) {
        QString text;
        for (int i = 0; text.size() < 300000; ++i)
            text += QString("%1第%2行 www.example.com/%2 abcdefghij\n").arg(mark).arg(i);
        return text;
    };
    const QString older = longText('A');
    const QString newer = longText('B');
    const auto receiveLong = [&](const QString& text, qint64 time) {
        const auto stored = ChatKit::sharedInstance()->newestMessages(100).size();
        chat->pushMessage({{"kind", "text"}, {"text", text}, {"time", QString::number(time)}});
        ASSERT_TRUE(ui::waitUntil(
            [&] { return ChatKit::sharedInstance()->newestMessages(100).size() == stored + 1; },
            kMegabyteTextMs));
    };
    receiveLong(older, 1700000000000);
    receiveTexts(0, 12, 1700000100000);
    receiveLong(newer, 1700009000000);
    receiveTexts(12, 3, 1700009100000);

    TableView* table = nullptr;
    // The row of `text` shows it whole, at its height.
    const auto expectShownWhole = [&](const QString& text) {
        const auto shown = std::find_if(
            room->dataArray().cbegin(), room->dataArray().cend(),
            [&](const ChatMessage& m) { return m.textKey() == ChatMessage::keyOfText(text); });
        ASSERT_NE(shown, room->dataArray().cend());
        const IndexPath path =
            IndexPath::indexPathForRow(int(room->dataArray().cend() - shown) - 1, 0);
        const Shown& whole = shownOf(text);
        ASSERT_TRUE(ui::waitUntil(
            [&] {
                return table->rectForRowAtIndexPath(path).height() ==
                       (room->showsTime(path.row) ? 45 : 15) + whole.height + 21;
            },
            kMegabyteTextMs));
        table->scrollToRowAtIndexPath(path, TableView::ScrollPositionTop, false);
        ASSERT_TRUE(ui::waitUntil(
            [&] {
                auto* cell = qobject_cast<KFChatRoomTextCell*>(table->cellForRowAtIndexPath(path));
                return cell && cell->textLabel()->plainText() == whole.plain;
            },
            kMegabyteTextMs));
    };

    openRoom();
    table = room->chatTableView();
    ASSERT_EQ(rows(), 10);
    expectShownWhole(newer);
    nav->popViewController(false);
    ASSERT_TRUE(ui::waitUntil([&] { return room.isNull(); }));

    openRoom();
    table = room->chatTableView();
    ASSERT_EQ(rows(), 10);
    EXPECT_TRUE(room->dataArray()[3].textLeftOut) << "the room read its page without the text";
    expectShownWhole(newer);
    expectRowsShowTheStore();

    room->chatTableView()->refreshHeader()->beginRefreshing();
    ASSERT_EQ(room->dataNum(), 20);
    ASSERT_EQ(rows(), 17);
    expectShownWhole(older);
    expectShownWhole(newer);
    expectRowsShowTheStore();
    const QList<ChatMessage> stored = ChatKit::sharedInstance()->newestMessages(20);
    EXPECT_EQ(ChatKit::sharedInstance()->message(stored[3].id)->text, newer);
    EXPECT_EQ(ChatKit::sharedInstance()->message(stored[16].id)->text, older);
}

// A text of megabytes takes a worker for seconds while it is laid out, and a machine of one
// processor has one thread in each pool: what arrives meanwhile, and what the user sends,
// shows at once, before the text is laid out; the text shows whole once it is.
TEST_F(ChatRoomTest, WhatArrivesShowsWhileALongTextIsLaidOutOnAMachineOfOneProcessor) {
    // Qt's shared pool and the app's worker threads as a machine of one processor has them.
    const struct OneProcessor {
        OneProcessor() {
            for (QThreadPool* pool : pools) pool->setMaxThreadCount(1);
        }
        ~OneProcessor() {
            for (int i = 0; i < 2; ++i) pools[i]->setMaxThreadCount(counts[i]);
        }
        QThreadPool* const pools[2] = {QThreadPool::globalInstance(), workerThreads()};
        const int counts[2] = {pools[0]->maxThreadCount(), pools[1]->maxThreadCount()};
    } machine;
    QString text;
    for (int i = 0; text.size() < 300000; ++i)
        text += QString("第%1行 www.example.com/%1 abcdefghij\n").arg(i);
    chat->pushMessage({{"kind", "text"}, {"text", text}, {"time", "1700000000000"}});
    ASSERT_TRUE(ui::waitUntil(
        [&] { return ChatKit::sharedInstance()->newestMessages(1).size() == 1; }, kMegabyteTextMs));

    // The room opens with the text on its page; its worker waits for the text's read.
    const auto store = std::make_shared<HeldStoreReader>(ChatKit::sharedInstance());
    store->holdNextReadAt(HeldStoreReader::At::WholeText);
    openRoom(QString(), store);
    ASSERT_EQ(rows(), 1);
    ASSERT_TRUE(ui::waitUntil([&] { return store->holdsARead(); }));
    const auto newestShown = [&](const QString& shown, int count) {
        return ui::waitUntil(
            [&] { return rows() == count && room->dataArray().first().text == shown; });
    };
    chat->pushMessage({{"kind", "text"}, {"text", "新消息"}, {"time", "1700000100000"}});
    EXPECT_TRUE(newestShown("新消息", 2));
    ui::tapOnWindow(field());
    ui::type(field(), "thanks");
    QTest::keyClick(field(), Qt::Key_Return);
    EXPECT_TRUE(newestShown("thanks", 3));
    ASSERT_TRUE(store->holdsARead()) << "the text was being laid out all the while";

    store->goOn();
    const IndexPath first = IndexPath::indexPathForRow(0, 0);
    const Shown& whole = shownOf(text);
    EXPECT_TRUE(ui::waitUntil(
        [&] {
            return room->chatTableView()->rectForRowAtIndexPath(first).height() ==
                   45 + whole.height + 21;
        },
        kMegabyteTextMs));
}

// More long texts than are kept laid out, in one room: each row shows its own text whole
// whenever the user scrolls back to it, also after the others were laid out since, and the
// room stays where the user scrolled while a text is laid out again.
TEST_F(ChatRoomTest, EveryLongTextShowsWholeWhereTheUserScrollsBackToIt) {
    QStringList texts;
    for (QChar mark : {'A', 'B', 'C', 'D'}) {
        QString text;
        for (int i = 0; text.size() < 20000; ++i)
            text += QString("%1第%2行 www.example.com/%2\n").arg(mark).arg(i);
        texts.append(text);
    }
    for (int i = 0; i < texts.size(); ++i)
        chat->pushMessage({{"kind", "text"},
                           {"text", texts[i]},
                           {"time", QString::number(1700000000000 + i * 1000000)}});
    ASSERT_TRUE(ui::waitUntil(
        [&] { return ChatKit::sharedInstance()->newestMessages(10).size() == texts.size(); },
        kMegabyteTextMs));
    openRoom();
    ASSERT_EQ(rows(), texts.size());
    TableView* table = room->chatTableView();
    const auto rowHeight = [&](int row) {
        return table->rectForRowAtIndexPath(IndexPath::indexPathForRow(row, 0)).height();
    };
    // Every row has its text's height once the texts are laid out.
    ASSERT_TRUE(ui::waitUntil(
        [&] {
            for (int row = 0; row < texts.size(); ++row)
                if (rowHeight(row) != 45 + shownOf(texts[row]).height + 21) return false;
            return true;
        },
        kMegabyteTextMs));
    for (int row : {3, 2, 1, 0, 3, 0}) {
        SCOPED_TRACE(row);
        const Shown& whole = shownOf(texts[row]);
        const IndexPath path = IndexPath::indexPathForRow(row, 0);
        table->scrollToRowAtIndexPath(path, TableView::ScrollPositionTop, false);
        const QPointF scrolled = table->contentOffset();
        EXPECT_TRUE(ui::waitUntil(
            [&] {
                auto* cell = qobject_cast<KFChatRoomTextCell*>(table->cellForRowAtIndexPath(path));
                return cell && cell->textLabel()->plainText() == whole.plain &&
                       cell->textLabel()->height() == whole.height;
            },
            kMegabyteTextMs));
        EXPECT_EQ(table->contentOffset(), scrolled);
        EXPECT_EQ(rowHeight(row), 45 + whole.height + 21);
    }
}

TEST_F(ChatRoomTest, AgentStatesInTheTitle) {
    openRoom();
    EXPECT_EQ(room->titleView()->nameLabel()->text(), "客服");
    const struct {
        QString state;
        QString text;
        bool manualShown;
    } steps[] = {
        {"robotService", "机器人客服", true},       {"CustomOnline", "客服在线", false},
        {"customsrvfinish", "客服结束会话", false}, {"robotService", "机器人客服", true},
        {"customClaim", "客服在线", false},
    };
    for (const auto& step : steps) {
        chat->pushState(step.state);
        ASSERT_TRUE(ui::waitUntil([&] { return stateText() == step.text; }))
            << step.state.toStdString();
        EXPECT_EQ(ui::isShown(room->manualButotn()), step.manualShown);
    }
    EXPECT_EQ(shownAlert(), nullptr);
}

TEST_F(ChatRoomTest, OfflineAgentsLeadToTheMessageOrTheExit) {
    openRoom("1002");
    chat->pushState("CustomOffline");
    ASSERT_TRUE(ui::waitUntil([&] { return shownAlert() != nullptr; }));
    EXPECT_EQ(stateText(), "客服离线");
    EXPECT_TRUE(ui::isShown(room->manualButotn()));
    EXPECT_EQ(shownAlert()->message(), "客服不在线，请输入留言信息");
    EXPECT_EQ(actionTitles(shownAlert()), QStringList({"留言", "退出"}));
    ui::tap(ui::findByText(shownAlert(), "退出"));
    ASSERT_TRUE(ui::waitUntil([&] { return room.isNull(); }));
    EXPECT_TRUE(ui::waitUntil([] { return !ChatKit::sharedInstance()->isSignedIn(); }));
}

TEST_F(ChatRoomTest, SwitchingToAHumanAgent) {
    openRoom();
    chat->setAgentOnline(false);
    ui::tap(room->manualButotn());
    ASSERT_TRUE(ui::waitUntil([&] { return shownAlert() != nullptr; }));
    EXPECT_EQ(shownAlert()->message(), "客服不在线，请输入留言信息");
    ui::tap(ui::findByText(shownAlert(), "留言"));
    EXPECT_EQ(chat->count("transfer"), 1);

    chat->setAgentOnline(true);
    ui::tap(room->manualButotn());
    ASSERT_TRUE(ui::waitUntil([&] { return stateText() == "客服在线"; }));
    EXPECT_FALSE(ui::isShown(room->manualButotn()));
    chat->agentSay("人工客服来了");
    ASSERT_TRUE(ui::waitUntil([&] {
        return !room->dataArray().isEmpty() && room->dataArray().first().text == "人工客服来了";
    }));
}

TEST_F(ChatRoomTest, LoggingOutLeavesTheRoom) {
    openRoom();
    ui::tap(room->logoutButton());
    ASSERT_TRUE(ui::waitUntil([&] { return room.isNull(); }));
    EXPECT_TRUE(ui::waitUntil([] { return !ChatKit::sharedInstance()->isSignedIn(); }));
    EXPECT_EQ(nav->viewControllers().size(), 1);
}

TEST_F(ChatRoomTest, TheSurveyFromThePanelAndFromTheService) {
    openRoom();
    ASSERT_TRUE(ui::waitUntil([&] { return room->investigateArray().size() == 4; }));
    ui::tap(room->chatInputView()->addButton());
    ASSERT_TRUE(ui::waitUntil([&] { return ui::isShown(room->addView()); }));
    ui::tap(room->addView()->evaluateBtn());
    ASSERT_NE(shownAlert(), nullptr);
    EXPECT_EQ(shownAlert()->title(), "评价");
    EXPECT_EQ(actionTitles(shownAlert()),
              QStringList({"非常满意", "满意", "一般", "不满意", "取消"}));
    ui::tap(ui::findByText(shownAlert(), "满意"));
    ASSERT_TRUE(ui::waitUntil([&] { return chat->count("survey") == 1; }));
    EXPECT_EQ(chat->frames("survey")[0].value("value").toString(), "4");

    chat->endSession();
    ASSERT_TRUE(ui::waitUntil([&] { return shownAlert() != nullptr; }));
    EXPECT_EQ(shownAlert()->message(), "满意度评价");
    EXPECT_EQ(shownAlert()->preferredStyle(), AlertController::Style::ActionSheet);
    EXPECT_EQ(stateText(), "客服结束会话");
    // The invitation's row comes with the room's next reading of the store.
    EXPECT_TRUE(ui::waitUntil([&] {
        return !room->dataArray().isEmpty() && room->dataArray().first().kind == "investigate";
    }));
}

// The more panel offers the survey only when the conversation begun does, whether the panel
// is first opened before or after the service answers.
TEST_F(ChatRoomTest, TheMorePanelOffersTheSurveyWhenTheConversationDoes) {
    const struct {
        bool offered;
        bool openedBeforeTheAnswer;
    } cases[] = {{true, false}, {false, false}, {true, true}, {false, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(QString("offered %1, opened before the answer %2")
                         .arg(c.offered)
                         .arg(c.openedBeforeTheAnswer)
                         .toStdString());
        chat->setOffersSurvey(c.offered);
        if (c.openedBeforeTheAnswer) chat->holdAnswers("begin");
        openRoom();
        if (!c.openedBeforeTheAnswer) {
            // The state follows the answer to the beginning.
            ASSERT_TRUE(ui::waitUntil([&] { return stateText() == "机器人客服"; }));
        }
        ui::tap(room->chatInputView()->addButton());
        ASSERT_TRUE(ui::waitUntil([&] { return room->addView() && ui::isShown(room->addView()); }));
        if (c.openedBeforeTheAnswer) {
            EXPECT_TRUE(ui::isShown(room->addView()->evaluateBtn()));
            chat->releaseHeld();
            ASSERT_TRUE(ui::waitUntil([&] { return stateText() == "机器人客服"; }));
        }
        EXPECT_EQ(ui::isShown(room->addView()->evaluateBtn()), c.offered);
        EXPECT_EQ(ui::isShown(room->addView()->evaluateLabel()), c.offered);
        nav->popViewController(false);
        ASSERT_TRUE(ui::waitUntil([&] { return room.isNull(); }));
    }
}

// The room asks for the survey's options as it opens; when that answer is later than the
// kit waits, the survey the user opens afterwards asks for them again and offers them once
// they come, but not over a screen the user has gone on to in the meantime.
TEST_F(ChatRoomTest, ASurveyOpenedAfterItsOptionsWentUnansweredAsksForThemAgain) {
    enum class Opener { Panel, ServiceSheet, SurveyRow };
    const struct {
        const char* name;
        Opener opener;
        bool coveredBeforeTheAnswer;
    } cases[] = {{"the panel's item", Opener::Panel, false},
                 {"the service's prompt", Opener::ServiceSheet, false},
                 {"the panel's item, covered by another screen", Opener::Panel, true},
                 {"a survey row", Opener::SurveyRow, false}};
    const QStringList offered = {"非常满意", "满意", "一般", "不满意", "取消"};
    useShortAnswerWaits();
    ASSERT_TRUE(signIn());
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        chat->holdAnswers("surveyOptions");
        openRoom();
        ASSERT_TRUE(ui::waitUntil([&] { return chat->count("surveyOptions") >= 1; }));
        // A request of the test's own, sent after the room's and so timed out after it.
        bool probeTimedOut = false;
        ChatKit::sharedInstance()->surveyOptions(
            {}, boundToGuiThread(window, [&](const QString& reason) {
                probeTimedOut = reason == ChatKit::kNoAnswer;
            }));
        ASSERT_TRUE(
            ui::waitUntil([&] { return probeTimedOut; }, chatAnswerWaits::kShortMs + 10000));
        const int asked = chat->count("surveyOptions");

        KFChatRoomInvestigateCell* row = nullptr;
        if (c.opener == Opener::Panel) {
            ui::tap(room->chatInputView()->addButton());
            ASSERT_TRUE(ui::waitUntil([&] { return ui::isShown(room->addView()); }));
            ui::tap(room->addView()->evaluateBtn());
        } else if (c.opener == Opener::ServiceSheet) {
            chat->endSession();
        } else {
            chat->pushMessage({{"kind", "investigate"}, {"text", ""}});
            ASSERT_TRUE(ui::waitUntil([&] {
                for (auto* cell : window->findChildren<KFChatRoomInvestigateCell*>())
                    if (cell->isVisible()) row = cell;
                return row != nullptr;
            }));
            EXPECT_FALSE(row->submitButton()->isEnabled());
        }
        ASSERT_TRUE(ui::waitUntil([&] { return chat->count("surveyOptions") == asked + 1; }));
        if (c.opener != Opener::SurveyRow) {
            EXPECT_EQ(shownAlert(), nullptr);
        }
        if (c.coveredBeforeTheAnswer) nav->pushViewController(new ViewController(), false);

        bool answered = false;
        chat->releaseHeld();
        ChatKit::sharedInstance()->surveyOptions(
            boundToGuiThread(window, [&](const QList<QVariantMap>&) { answered = true; }), {});
        ASSERT_TRUE(ui::waitUntil([&] { return answered; }));
        EXPECT_EQ(room->investigateArray().size(), 4);
        if (c.coveredBeforeTheAnswer) {
            EXPECT_EQ(shownAlert(), nullptr);
        } else if (c.opener == Opener::SurveyRow) {
            EXPECT_TRUE(ui::isShown(row->star(4)));
            EXPECT_TRUE(row->submitButton()->isEnabled());
        } else {
            ASSERT_NE(shownAlert(), nullptr);
            EXPECT_EQ(actionTitles(shownAlert()), offered);
            ui::tap(ui::findByText(shownAlert(), "取消"));
            ASSERT_TRUE(ui::waitUntil([&] { return shownAlert() == nullptr; }));
        }
        nav->popToRootViewController(false);
        ASSERT_TRUE(ui::waitUntil([&] { return room.isNull(); }));
    }
}

TEST_F(ChatRoomTest, WithoutSurveyOptionsOnlyCancelIsOffered) {
    chat->setSurveyOptions({});
    openRoom();
    ui::tap(room->chatInputView()->addButton());
    ASSERT_TRUE(ui::waitUntil([&] { return ui::isShown(room->addView()); }));
    ui::tap(room->addView()->evaluateBtn());
    // The prompt comes once the options the room asked for at its opening have come.
    ASSERT_TRUE(ui::waitUntil([&] { return shownAlert() != nullptr; }));
    EXPECT_EQ(actionTitles(shownAlert()), QStringList({"取消"}));
}
