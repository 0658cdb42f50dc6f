#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QLabel>
#include <atomic>

#include "chat/KFChatRoomViewController.h"
#include "chat/KFChatTileView.h"
#include "chat/cells/KFTransferProgress.h"
#include "kits/ChatKit.h"
#include "platform/Clock.h"
#include "platform/Home.h"
#include "platform/NavigationController.h"
#include "platform/TableView.h"
#include "platform/Window.h"
#include "support/ChatTest.h"
#include "support/Gallery.h"

// The chat room with file rows in each state and voice rows of both sides.
class ChatFileRowsGalleryTest : public ChatTest {};

TEST_F(ChatFileRowsGalleryTest, FileAndVoiceRows) {
    Window* window = makeWindow();
    ASSERT_TRUE(signIn());
    chat->setRobotAnswers(false);
    // The clock stands still and the service's messages carry its time, so the rows show
    // the same age in every run.
    Clock::setNowForTesting(QDateTime(QDate(2026, 12, 13), QTime(12, 0, 0)));
    chat->setFrameWriter([stamp = QString::number(Clock::now().toMSecsSinceEpoch())](
                             const QJsonObject& frame, const QString&) {
        QJsonObject written = frame;
        if (written.value("type") == "message") written.insert("time", stamp);
        return QString::fromUtf8(QJsonDocument(written).toJson(QJsonDocument::Compact));
    });
    chat->pushFile("季度报告.pdf", QByteArray(12 * 1024, 'a'));
    chat->pushVoice(QByteArray("ID3") + QByteArray(600, '\0'), 6);
    ASSERT_TRUE(ui::waitUntil([] {
        const auto list = ChatKit::sharedInstance()->newestMessages(5);
        return list.size() == 2 && list[0].text.endsWith(".mp3");
    }));
    QDir().mkpath(Home::documents() + "/Picked");
    QFile file(Home::documents() + "/Picked/清单.xlsx");
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(QByteArray(3000, 'x'));
    file.close();
    // The kit calls back on its own thread.
    auto sent = std::make_shared<std::atomic<bool>>(false);
    ChatKit::sharedInstance()->sendFile("清单.xlsx", "Picked/清单.xlsx", "3 KB", {},
                                        [sent] { *sent = true; }, {});
    ASSERT_TRUE(ui::waitUntil([&] { return sent->load(); }));

    auto* nav = new NavigationController(new ViewController());
    window->setRootViewController(nav);
    auto* room = new KFChatRoomViewController();
    room->setIsPush(true);
    nav->pushViewController(room, false);
    ASSERT_TRUE(ui::waitUntil([&] { return room->view()->isVisible(); }));
    ASSERT_TRUE(ui::waitUntil([&] { return room->chatTableView()->numberOfRowsInSection(0) == 3; }))
        << room->chatTableView()->numberOfRowsInSection(0) << " rows, "
        << ChatKit::sharedInstance()->newestMessages(10).size() << " records";
    // The title shows the agent state the service pushed, not the wait for a connection.
    chat->pushState("robotService");
    ASSERT_TRUE(
        ui::waitUntil([&] { return room->titleView()->stateInfoLabel()->text() == "机器人客服"; }));
    ui::processEvents();
    EXPECT_FALSE(saveToGallery(window, "chat_room_files").isEmpty());
}
