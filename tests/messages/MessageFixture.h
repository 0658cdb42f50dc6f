/*
 * Sets up a base for the message-screen tests. SetUp signs in user 42 with city 310100 and makes a
 * window whose root is a navigation controller with a hidden bar over an empty ViewController. It
 * then runs pending events, so later pushes land on a laid-out stack. Helpers build message and
 * page JSON in the back end's shape, wait for API calls and read the top screen.
 */
#pragma once
#include <QJsonArray>
#include <QPointer>

#include "messages/MessageListViewController.h"
#include "messages/MsgContentViewController.h"
#include "platform/NavigationController.h"
#include "platform/UserDefaults.h"
#include "platform/Window.h"
#include "support/AppTest.h"

// A signed-in user with a plain screen under the message list, as a tab pushes it.
class MessageFixture : public AppTest {
protected:
    void SetUp() override {
        AppTest::SetUp();
        auto& defaults = UserDefaults::standardUserDefaults();
        defaults.setObject("42", "userID");
        defaults.setObject("310100", "CityID");
        window = makeWindow();
        root = new ViewController();
        navigation = new NavigationController(root);
        navigation->setNavigationBarHidden(true);
        window->setRootViewController(navigation);
        ui::processEvents();
    }

    // Every field has a default, and entries in extra replace defaults by key, so a test sets only
    // what it checks. The title and content end in the newsId.
    static QJsonObject message(const QString& newsId, const QString& type,
                               const QJsonObject& extra = {}) {
        QJsonObject m{{"newsId", newsId},
                      {"type", type},
                      {"title", "标题" + newsId},
                      {"content", "内容" + newsId},
                      {"create", "2026/12/01 10:20:30"},
                      {"readflag", "0"},
                      {"extraId", "700"},
                      {"compId", "301"},
                      {"compName", "星火团队"},
                      {"compAvator", ""},
                      {"userName", "小助手"},
                      {"userAvator", ""}};
        for (auto it = extra.begin(); it != extra.end(); ++it) m.insert(it.key(), it.value());
        return m;
    }
    static QJsonObject page(const QJsonArray& messages, const QJsonValue& nextTs) {
        return {{"result", messages}, {"nextTs", nextTs}};
    }

    // Both waits must succeed: first the call count reaching count, then the outstanding requests
    // finishing.
    bool waitForCalls(const QString& path, int count) {
        return ui::waitUntil([&] { return backend->apiCount(path) >= count; }) &&
               ui::waitForRequestsToFinish();
    }

    template <class Screen>
    Screen* top() const {
        // Returns null when the top screen is not a Screen.
        return qobject_cast<Screen*>(navigation->topViewController());
    }

    Window* window = nullptr;
    // These pointers turn null once their screen is deleted.
    QPointer<ViewController> root;
    QPointer<NavigationController> navigation;
};
