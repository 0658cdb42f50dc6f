#pragma once
#include <QLabel>
#include <QPushButton>
#include <memory>

#include "chat/KFChatRoomViewController.h"
#include "chat/KFChatTileView.h"
#include "chat/cells/KFChatRoomBaseCell.h"
#include "chat/input/KFChatRoomInputView.h"
#include "kits/ChatKit.h"
#include "platform/AlertController.h"
#include "platform/NavigationController.h"
#include "platform/TextView.h"
#include "platform/Window.h"
#include "support/ChatTest.h"

// A signed-in user with the chat room pushed on a navigation stack, as the "我的" tab does.
class ChatRoomFixture : public ChatTest {
protected:
    void SetUp() override {
        ChatTest::SetUp();
        window = makeWindow();
        ASSERT_TRUE(signIn());
        chat->setRobotAnswers(false);
    }

    // The room follows the kit's store, or the one `store` reads, which the fixture keeps
    // until the rooms have gone with the window (a room's last read may come after the test).
    KFChatRoomViewController* openRoom(const QString& peerId = QString(),
                                       std::shared_ptr<const ChatStoreReader> store = nullptr) {
        if (!nav) {
            nav = new NavigationController(new ViewController());
            window->setRootViewController(nav);
        }
        room = store ? new KFChatRoomViewController(store.get()) : new KFChatRoomViewController();
        if (store) readers_.append(std::move(store));
        room->setPeerId(peerId);
        room->setIsPush(true);
        nav->pushViewController(room, false);
        EXPECT_TRUE(ui::waitUntil([&] { return room && room->view()->isVisible(); }));
        // The conversation begun on appearing has been answered.
        EXPECT_TRUE(ui::waitUntil([&] { return chat->count("begin") >= 1; }));
        return room;
    }

    // Stores received texts created at the given times through the service.
    void receive(const QList<qint64>& times, const QString& kind = "text") {
        const int before = int(ChatKit::sharedInstance()->newestMessages(1000).size());
        for (qint64 t : times)
            chat->pushMessage({{"kind", kind}, {"text", "消息"}, {"time", QString::number(t)}});
        ASSERT_TRUE(ui::waitUntil([&] {
            return ChatKit::sharedInstance()->newestMessages(1000).size() == before + times.size();
        }));
    }

    AlertController* shownAlert() const {
        for (auto* alert : window->findChildren<AlertController*>())
            if (alert->isVisible()) return alert;
        return nullptr;
    }
    QStringList actionTitles(AlertController* alert) const {
        QStringList titles;
        for (const auto& action : alert->actions()) titles.append(action.title);
        return titles;
    }
    TextView* field() const { return room->chatInputView()->inputView(); }
    QString stateText() const { return room->titleView()->stateInfoLabel()->text(); }
    int rows() const { return room->chatTableView()->numberOfRowsInSection(0); }

    Window* window = nullptr;
    QPointer<NavigationController> nav;
    QPointer<KFChatRoomViewController> room;

private:
    QList<std::shared_ptr<const ChatStoreReader>> readers_;
};
