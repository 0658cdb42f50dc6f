#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QLabel>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QPushButton>
#include <QRegularExpression>
#include <QSettings>

#include "../mytasks/FormTestSupport.h"
#include "account/FeedbackViewController.h"
#include "account/LoginViewController.h"
#include "account/MyViewController.h"
#include "account/SettingViewController.h"
#include "account/TextInput.h"
#include "backend/ChatService.h"
#include "cases/FormDataManager.h"
#include "chat/KFChatRoomSupport.h"
#include "chat/KFChatRoomViewController.h"
#include "chat/KFChatTileView.h"
#include "chat/input/KFChatRoomInputView.h"
#include "devserver/DevUsers.h"
#include "kits/ChatKit.h"
#include "kits/ImagePickerController.h"
#include "kits/LocationKit.h"
#include "kits/PushKit.h"
#include "mytasks/MissionCell.h"
#include "mytasks/MissionOrder.h"
#include "mytasks/MissionViewController.h"
#include "mytasks/Multiselect.h"
#include "mytasks/OrderTableViewController.h"
#include "mytasks/SubmitSuccessViewController.h"
#include "mytasks/WidgetView.h"
#include "platform/AlertController.h"
#include "platform/ImageView.h"
#include "platform/NavigationController.h"
#include "platform/TableView.h"
#include "platform/TextView.h"
#include "services/QWDatePicker.h"
#include "services/VTAlertView.h"
#include "services/VTLoginTool.h"
#include "shell/AppDelegateFixture.h"
#include "shell/IDView.h"
#include "shell/VTTabBar.h"
#include "shell/VTTabbarController.h"
#include "support/DemoWorld.h"
#include "support/GuideSignIn.h"
#include "support/Toasts.h"
#include "taskdetail/OrderDetailViewController.h"

using backend::Response;

// The demo user, signed in on an earlier run, starts the app against the dev back end's demo
// world, which binds a user's own data to the session a sign-in starts. The back end can be
// taken down: the gateway in front of it then answers every request "502 Bad Gateway", or hold
// the sign-ins' answers back, or answer them "请先登录". The user's other phones reach the back
// end directly.
class SessionTest : public AppDelegateTest {
protected:
    void SetUp() override {
        AppDelegateTest::SetUp();
        demoWorld::serve(devServer, *backend, homePath());
        // The gateway in front of the demo world.
        backend->route("/*", [this](const backend::Request& request) {
            if (down) return Response::bytes("<html>502 Bad Gateway</html>", "text/html", 502);
            if (signInsWantASession && request.path.endsWith("/MobileUser/login"))
                return Response::envelope(1, "请先登录");
            Response answer = devServer.answer(request);
            answer.held = (holdSignIns && request.path.endsWith("/MobileUser/login")) ||
                          (holdRoleChecks && request.path.endsWith("/User/checkIdentity"));
            return answer;
        });
        // The user's other phones reach the demo world directly.
        ASSERT_NE(devServer.listenLocal(), 0);
        storeSignedInUser();
        UserDefaults::standardUserDefaults().setObject("master", "type");
    }

    int signIns() const { return backend->apiCount("MobileUser/login"); }

    // Whether the app holds a session of the back end.
    bool holdsASession() const {
        return ApiCookieJar::instance()
            ->headerFor(QUrl(backend->apiBaseUrl()))
            .contains(QByteArray(DevSessions::kCookieName) + "=");
    }

    // The "我的" tab opened from the market's: the name its header shows once the profile has
    // answered.
    QString myName() {
        auto* tabs = qobject_cast<VTTabbarController*>(root());
        if (!tabs) return QString();
        const int asked = backend->apiCount("User/GetDetailUsrMsg");
        ui::tapOnWindow(tabs->myView()->buttons().value(0));
        ui::tapOnWindow(tabs->myView()->buttons().value(2));
        auto* stack = qobject_cast<NavigationController*>(tabs->viewControllers().value(2));
        auto* my = stack ? qobject_cast<MyViewController*>(stack->topViewController()) : nullptr;
        if (!my) return QString();
        if (!ui::waitUntil([&] { return backend->apiCount("User/GetDetailUsrMsg") > asked; }))
            return QString();
        settle();
        return my->nameLabel()->text();
    }

    // Whether the latest profile asked for carried the session the back end handed out.
    bool profileCarriedTheSession() const {
        const QList<backend::Request> asked = backend->apiRequests("User/GetDetailUsrMsg");
        return !asked.isEmpty() &&
               asked.last().header("Cookie").contains(QByteArray(DevSessions::kCookieName) + "=");
    }

    // The "我的" tab opened from the market's (again, when it was open before).
    MyViewController* openMy() {
        auto* tabs = qobject_cast<VTTabbarController*>(root());
        if (!tabs) return nullptr;
        ui::tapOnWindow(tabs->myView()->buttons().value(0));
        ui::tapOnWindow(tabs->myView()->buttons().value(2));
        auto* stack = qobject_cast<NavigationController*>(tabs->viewControllers().value(2));
        return stack ? qobject_cast<MyViewController*>(stack->topViewController()) : nullptr;
    }

    // An API request of another phone of the user's, which keeps its own session.
    QJsonObject fromOtherPhone(const QString& method, const QJsonObject& body) {
        QNetworkRequest request(QUrl(devServer.baseUrl() + "API/" + method));
        request.setHeader(QNetworkRequest::ContentTypeHeader, "application/json");
        std::unique_ptr<QNetworkReply> reply(
            otherPhone.post(request, QJsonDocument(body).toJson(QJsonDocument::Compact)));
        EXPECT_TRUE(ui::waitUntil([&] { return reply->isFinished(); }));
        return QJsonDocument::fromJson(reply->readAll()).object();
    }

    // The other phone signs in with `password`, as the demo user or the user of `mobile`; the
    // answer's "retCode".
    QString signInOnOtherPhone(const QString& password,
                               const QString& mobile = DevUsers::kDemoMobile) {
        return fromOtherPhone("MobileUser/login",
                              {{"mobile", mobile}, {"passWord", DevUsers::md5(password)}})
            .value("retCode")
            .toVariant()
            .toString();
    }

    // The other phone signs in and changes the password from `password` to `changed`, of the
    // demo user or of the user of `mobile` and `userId`.
    void changeOnOtherPhone(const QString& password, const QString& changed,
                            const QString& mobile = DevUsers::kDemoMobile,
                            qint64 userId = DevUsers::kDemoUserId) {
        ASSERT_EQ(signInOnOtherPhone(password, mobile), "0");
        ASSERT_EQ(fromOtherPhone("User/changePassword", {{"userId", userId},
                                                         {"passWord", DevUsers::md5(password)},
                                                         {"newPassword", DevUsers::md5(changed)}})
                      .value("retCode")
                      .toVariant()
                      .toString(),
                  "0");
    }

    // The other phone resets the password by a texted code, as a forgotten one.
    void resetOnOtherPhone(const QString& password) {
        const QString mobile = "13800138000";
        ASSERT_EQ(fromOtherPhone("Frame/SendMessage", {{"mobiles", mobile}, {"flag", "REG"}})
                      .value("retCode")
                      .toVariant()
                      .toString(),
                  "0");
        std::unique_ptr<QNetworkReply> sms(
            otherPhone.get(QNetworkRequest(QUrl(devServer.baseUrl() + "dev/sms"))));
        ASSERT_TRUE(ui::waitUntil([&] { return sms->isFinished(); }));
        const QString texted = QRegularExpression("code for " + mobile + ": (\\d{6})\\s*$")
                                   .match(QString::fromUtf8(sms->readAll()))
                                   .captured(1);
        ASSERT_FALSE(texted.isEmpty());
        ASSERT_EQ(fromOtherPhone("Frame/CheckRegCode", {{"mobile", mobile}, {"regcode", texted}})
                      .value("retCode")
                      .toVariant()
                      .toString(),
                  "0");
        ASSERT_EQ(fromOtherPhone("User/forgotPassword",
                                 {{"mobile", mobile}, {"passWord", DevUsers::md5(password)}})
                      .value("retCode")
                      .toVariant()
                      .toString(),
                  "0");
    }

    // The other phone signs in and grabs for the user the market's task of the `cpId`, whose
    // form has a widget of every kind when its id is even; the task's name.
    QString grabOnOtherPhone(qint64 cpId) {
        const QJsonObject task = fromOtherPhone("MobileBusi/recommendList", {{"cpId", cpId}})
                                     .value("retObj")
                                     .toArray()
                                     .first()
                                     .toObject();
        EXPECT_EQ(signInOnOtherPhone("vantiro123"), "0");
        EXPECT_EQ(fromOtherPhone("Case/grabCase", {{"pid", task.value("pid")}, {"userId", 10001}})
                      .value("retObj")
                      .toObject()
                      .value("code")
                      .toInt(-1),
                  0);
        return task.value("pname").toString();
    }

    // The demo user, whose account has no role yet, launched: the role check at the start
    // finds none, and the role prompt it brings is closed.
    void launchWithoutARole() {
        const QString dataDir = homePath() + "/devserver";
        QJsonArray users = DevUsers::load(dataDir);
        QJsonObject demo = DevUsers::findById(users, 10001);
        demo.remove("type");
        DevUsers::put(users, demo);
        ASSERT_TRUE(DevUsers::save(dataDir, users));
        UserDefaults::standardUserDefaults().setObject("NO", "type");
        launch();
        ASSERT_TRUE(ui::waitUntil([&] { return qobject_cast<VTTabbarController*>(root()); }));
        ASSERT_TRUE(ui::waitUntil([&] { return holdsASession(); }));
        QPushButton* close = nullptr;
        ASSERT_TRUE(ui::waitUntil([&] {
            close = ui::findByName<QPushButton>(delegate->window(), "identityClose");
            return close && ui::isTappable(close);
        }));
        ui::tapOnWindow(close);
        settle();
    }

    // The settings opened from the "我的" tab.
    SettingViewController* openSettings() {
        MyViewController* my = openMy();
        if (!my) return nullptr;
        ui::tapOnWindow(my->tableView()->cellForRowAtIndexPath(IndexPath{2, 2}));
        return qobject_cast<SettingViewController*>(
            my->navigationController()->topViewController());
    }

    // Signs out in the settings, then in as `account`.
    void signOutAndInAs(const QString& account, const QString& password) {
        SettingViewController* settings = openSettings();
        ASSERT_NE(settings, nullptr);
        ui::tapOnWindow(settings->logoutButton());
        ui::signInFromTheGuide(delegate->window(), account, password);
    }

    AlertController* shownAlert() const {
        for (auto* alert : delegate->window()->findChildren<AlertController*>())
            if (alert->isVisible()) return alert;
        return nullptr;
    }

    // Taps "我的"'s customer-service row and the sheet's online chat.
    void startChat(MyViewController* my) {
        ui::tapOnWindow(my->tableView()->cellForRowAtIndexPath(IndexPath{2, 1}));
        ASSERT_NE(shownAlert(), nullptr);
        ui::tapOnWindow(ui::findByText(shownAlert(), "Tavik--在线客服"));
    }

    // Chooses the first agent group once the chat has signed in; the room that opens, once
    // the robot serves it (none when it did not open).
    KFChatRoomViewController* chooseTheFirstGroup(MyViewController* my) {
        if (!ui::waitUntil([&] { return shownAlert() != nullptr; }, 15000)) return nullptr;
        ui::tapOnWindow(ui::findByText(shownAlert(), "售前咨询"));
        KFChatRoomViewController* room = nullptr;
        const bool opened = ui::waitUntil([&] {
            room = qobject_cast<KFChatRoomViewController*>(
                my->navigationController()->topViewController());
            return room && room->view()->isVisible() &&
                   room->titleView()->stateInfoLabel()->text() == "机器人客服";
        });
        return opened ? room : nullptr;
    }

    // The customer-service room opened from "我的" as the user does.
    KFChatRoomViewController* openChatRoom(MyViewController* my) {
        startChat(my);
        return chooseTheFirstGroup(my);
    }

    // The user whose session the app's cookie names, or 0.
    qint64 sessionUser() const {
        return DevSessions::userOfCookies(
            ApiCookieJar::instance()->headerFor(QUrl(backend->apiBaseUrl())));
    }

    // The row of the user's case of the task `taskName` in the "待处理" list of "我的任务",
    // opened from the tab bar; once a tap reaches it (the list's busy overlay gone).
    MissionCell* pendingCase(const QString& taskName) {
        auto* tabs = qobject_cast<VTTabbarController*>(root());
        if (!tabs) return nullptr;
        ui::tapOnWindow(tabs->myView()->buttons().value(1));
        auto* stack = qobject_cast<NavigationController*>(tabs->viewControllers().value(1));
        auto* mission =
            stack ? qobject_cast<MissionViewController*>(stack->viewControllers().value(0))
                  : nullptr;
        if (!mission) return nullptr;
        MissionCell* row = nullptr;
        ui::waitUntil(
            [&] {
                for (MissionCell* cell : mission->tableView()->findChildren<MissionCell*>())
                    if (ui::isTappable(cell) && mission->currentType() == 1 &&
                        cell->orderView()->titleLabel()->text() == taskName)
                        row = cell;
                return row != nullptr;
            },
            10000);
        return row;
    }

    // The work order of a case in progress, opened as the user does: its row of "我的任务",
    // then "开始工作" on the task's detail; once the form shows its widgets.
    OrderTableViewController* openWorkOrder(MissionCell* row) {
        if (!row) return nullptr;
        ui::tapOnWindow(row);
        OrderDetailViewController* detail = nullptr;
        if (!ui::waitUntil(
                [&] {
                    detail = root()->findChild<OrderDetailViewController*>();
                    return detail && ui::isTappable(detail->earnBtn());
                },
                10000) ||
            !ui::waitForRequestsToFinish())
            return nullptr;
        NavigationController* stack = detail->navigationController();
        ui::tapOnWindow(detail->earnBtn());
        OrderTableViewController* form = nullptr;
        ui::waitUntil(
            [&] {
                form = qobject_cast<OrderTableViewController*>(stack->topViewController());
                return form && form->bottomBtn();
            },
            10000);
        return form && form->bottomBtn() ? form : nullptr;
    }

    // The form's widget of the id, scrolled to stand under the navigation bar.
    static WidgetView* widgetOf(OrderTableViewController* form, const QString& id) {
        auto* view = form->scrollView()->contentView()->findChild<WidgetView*>("widget_" + id);
        if (!view) return nullptr;
        form->scrollView()->setContentOffset(QPointF(0, view->geometry().top()));
        ui::processEvents();
        return view;
    }

    // The demo worker's case in progress, of which the back end holds answers (the place and a
    // photo), in the short form.
    const QString task = "门店海报张贴";
    const QString caseId = "90001";
    const QString backEndPlace = "国贸商城北门";

    // The sign-in screen the app went to, or nullptr.
    LoginViewController* signInScreen() const {
        auto* guide = qobject_cast<NavigationController*>(root());
        return guide ? qobject_cast<LoginViewController*>(guide->topViewController()) : nullptr;
    }

    bool down = false;
    // The gateway answers the sign-ins "请先登录".
    bool signInsWantASession = false;
    // The gateway holds the sign-ins' answers back until released.
    bool holdSignIns = false;
    // The gateway holds the role checks' answers back until released.
    bool holdRoleChecks = false;
    backend::Server devServer;
    QNetworkAccessManager otherPhone;
};

// A start whose sign-in does not get through leaves the user signed in without the back end's
// session. The sign-in goes again until it does: after growing intervals, when the app becomes
// active, and when the network comes back. Then the session goes with the user's requests and
// "我的" shows their own data.
TEST_F(SessionTest, ASignInThatDidNotGetThroughGoesAgainUntilTheUserHasASession) {
    enum class Trigger { Retry, Activation, Network };
    const struct Case {
        const char* name;
        Trigger trigger;
    } cases[] = {
        {"after an interval", Trigger::Retry},
        {"when the app becomes active", Trigger::Activation},
        {"when the network comes back", Trigger::Network},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ui::forgetToasts();
        backend->clearLog();
        ApiCookieJar::instance()->clear();
        down = true;
        launch();
        ASSERT_TRUE(ui::waitUntil([&] { return qobject_cast<VTTabbarController*>(root()); }));
        EXPECT_EQ(ui::toasts().value(0), "连接失败");
        EXPECT_EQ(stored("isOnline"), "YES");
        EXPECT_EQ(myName().toStdString(), "---（--）")
            << "nothing of the user's own without a session";
        VTLoginTool* signIn = VTLoginTool::shareLoginTool();
        ASSERT_TRUE(ui::waitUntil([&] { return !signIn->isSigningIn(); }));
        const int before = signIns();
        const int aliasCalls = PushKit::shared().aliasCalls();

        switch (c.trigger) {
            case Trigger::Retry:
                // It goes again while the back end is down too, and once it is up.
                ASSERT_TRUE(ui::waitUntil([&] { return signIns() > before; }, 15000));
                down = false;
                break;
            case Trigger::Activation:
                down = false;
                Application::shared().enterBackground();
                Application::shared().becomeActive();
                EXPECT_TRUE(signIn->isSigningIn()) << "the activation signs in at once";
                break;
            case Trigger::Network:
                // The intervals are dropped while the network is gone; its return signs in.
                Reachability::shared().setReachableForTesting(false);
                down = false;
                Reachability::shared().setReachableForTesting(true);
                ASSERT_TRUE(ui::waitUntil([&] { return signIns() == before + 1; }));
                break;
        }
        // Signed in: the device takes the user's push alias.
        ASSERT_TRUE(ui::waitUntil(
            [&] { return PushKit::shared().aliasCalls() > aliasCalls && holdsASession(); }, 30000));
        EXPECT_EQ(PushKit::shared().alias(), QString("10001"));
        EXPECT_EQ(stored("isOnline"), "YES");
        EXPECT_EQ(myName().toStdString(), "演示用户");
        EXPECT_TRUE(profileCarriedTheSession());
        Application::shared().setDelegate(nullptr);
        delegate.reset();
    }
}

// One sign-in at a time: while the launch screen's is on its way, the network's return and the
// app's activation send no other; the one on its way decides.
TEST_F(SessionTest, NoSecondSignInGoesWhileOneIsOnItsWay) {
    backend->onApi("MobileUser/login", [this](const backend::Request& request) {
        Response held = devServer.answer(request);
        held.held = true;
        return held;
    });
    launch();
    ASSERT_TRUE(ui::waitUntil([&] { return backend->heldCount() == 1; }));
    Reachability::shared().setReachableForTesting(false);
    Reachability::shared().setReachableForTesting(true);
    Application::shared().enterBackground();
    Application::shared().becomeActive();
    settle();
    EXPECT_EQ(signIns(), 1);

    backend->releaseHeld();
    ASSERT_TRUE(ui::waitUntil([&] { return qobject_cast<VTTabbarController*>(root()); }));
    EXPECT_EQ(myName().toStdString(), "演示用户");
    EXPECT_TRUE(profileCarriedTheSession());
    // Signed in with a session, the app signs in again only when the network comes back.
    Application::shared().enterBackground();
    Application::shared().becomeActive();
    settle();
    EXPECT_EQ(signIns(), 1);
}

// The back end ends this phone's session mid-run when the user changes or resets the password
// on another phone. The next own request refused "请先登录" starts the background sign-in at
// once: the password changed, the sign-in screen shows the back end's text and the password
// is forgotten; still the user's password (reset to the same one), "我的" asks again with the
// new session and shows what the other phone saved.
TEST_F(SessionTest, ASessionEndedOnAnotherPhoneSignsInAgainAtTheFirstRefusal) {
    const QString renamed = "另一部手机";
    const struct Case {
        const char* name;
        std::function<void()> onOtherPhone;
        bool stillThePassword;
    } cases[] = {
        {"the password changed",
         [&] {
             ASSERT_EQ(fromOtherPhone("User/changePassword",
                                      {{"userId", 10001},
                                       {"passWord", DevUsers::md5("vantiro123")},
                                       {"newPassword", DevUsers::md5("changed88")}})
                           .value("retCode")
                           .toVariant()
                           .toString(),
                       "0");
         },
         false},
        {"the password reset to the same", [&] { resetOnOtherPhone("vantiro123"); }, true},
    };
    const QString dataDir = homePath() + "/devserver";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ui::forgetToasts();
        ApiCookieJar::instance()->clear();
        otherPhone.setCookieJar(new QNetworkCookieJar());
        storeSignedInUser();
        QJsonArray users = DevUsers::load(dataDir);
        QJsonObject demo = DevUsers::findById(users, 10001);
        demo.insert("passWord", DevUsers::md5("vantiro123"));
        demo.insert("nickName", "演示用户");
        DevUsers::put(users, demo);
        ASSERT_TRUE(DevUsers::save(dataDir, users));
        launch();
        ASSERT_TRUE(ui::waitUntil([&] { return qobject_cast<VTTabbarController*>(root()); }));
        MyViewController* my = openMy();
        ASSERT_NE(my, nullptr);
        ASSERT_TRUE(ui::waitUntil([&] { return my->nameLabel()->text() == "演示用户"; }));
        ASSERT_TRUE(holdsASession());
        settle();

        // The other phone renames the user, then changes or resets the password.
        ASSERT_EQ(signInOnOtherPhone("vantiro123"), "0");
        ASSERT_EQ(
            fromOtherPhone("User/updateDetailUsrMsg", {{"userId", 10001}, {"usrName", renamed}})
                .value("retCode")
                .toVariant()
                .toString(),
            "0");
        c.onOtherPhone();
        const int before = signIns();

        my = openMy();
        ASSERT_NE(my, nullptr);
        if (c.stillThePassword) {
            ASSERT_TRUE(ui::waitUntil([&] { return my->nameLabel()->text() == renamed; }))
                << "the profile asked again with the new session";
            EXPECT_TRUE(profileCarriedTheSession());
            EXPECT_EQ(stored("isOnline"), "YES");
            EXPECT_FALSE(CredentialStore::passwordDigest().isEmpty());
        } else {
            ASSERT_TRUE(ui::waitUntil([&] {
                auto* guide = qobject_cast<NavigationController*>(root());
                return guide && qobject_cast<LoginViewController*>(guide->topViewController());
            }));
            EXPECT_EQ(ui::toasts().value(0), "手机号或密码错误");
            EXPECT_EQ(stored("isOnline"), "NO");
            EXPECT_TRUE(CredentialStore::passwordDigest().isEmpty()) << "the password forgotten";
            EXPECT_EQ(PushKit::shared().alias(), QString(""));
        }
        EXPECT_EQ(signIns(), before + 1);
        EXPECT_FALSE(ui::toasts().contains("请先登录"));
        Application::shared().setDelegate(nullptr);
        delegate.reset();
    }
}

// A worker fills in a case's work order while the password is changed on another phone. The
// submission is refused for want of a session, the background sign-in for the password, and
// the app goes to the sign-in screen: what the worker typed and the photo taken stay on the
// phone as the case's draft, the user's own, and after signing in with the new password the
// case is marked as having one and its form opens with them, not with the back end's answers.
TEST_F(SessionTest, AWorkOrderOpenWhenTheSessionEndsKeepsItsAnswersAsTheDraft) {
    LocationKit::shared().setPositionForTesting(GeoCoordinate{39.915, 116.404});
    const QString camera = homePath() + "/camera.png";
    QImage seen(600, 800, QImage::Format_RGB32);
    seen.fill(QColor(0, 0, 255));
    ASSERT_TRUE(seen.save(camera));
    QSettings ini(homePath() + "/vantiro.ini", QSettings::IniFormat);
    ini.setValue("VANTIRO_CAMERA_SOURCE", camera);
    ini.sync();
    launch();
    ASSERT_TRUE(ui::waitUntil([&] { return qobject_cast<VTTabbarController*>(root()); }));
    ASSERT_TRUE(ui::waitUntil([&] { return holdsASession(); }));

    OrderTableViewController* form = openWorkOrder(pendingCase(task));
    ASSERT_NE(form, nullptr);
    ASSERT_EQ(form->instanceid(), caseId);
    WidgetView* place = widgetOf(form, "201");
    ASSERT_EQ(place->textView()->text(), backEndPlace);
    typeText(place->textView(), "二层");
    putKeyboardAway(form->keyboardTopView());
    // The back end's photo is cleared and a new one taken with the camera.
    WidgetView* photo = widgetOf(form, "202");
    tapThroughWindow(photo->clearButton());
    ASSERT_EQ(form->infoDic().value("202").toString(), "");
    tapThroughWindow(photo->imageView());
    QWidget* window = delegate->window();
    ASSERT_TRUE(ui::waitUntil([&] { return ui::findByText(window, "拍照") != nullptr; }));
    tapThroughWindow(ui::findByText(window, "拍照"));
    auto* picker = qobject_cast<ImagePickerController*>(form->presentedViewController());
    ASSERT_NE(picker, nullptr);
    tapThroughWindow(ui::findByText(picker->view(), "拍照"));
    ASSERT_TRUE(
        ui::waitUntil([&] { return !form->infoDic().value("202").toString().isEmpty(); }, 10000));
    const QJsonObject typed = form->infoDic();
    EXPECT_EQ(typed.value("201").toString(), backEndPlace + "二层");
    EXPECT_FALSE(typed.value("202@time").toString().isEmpty());

    ASSERT_NO_FATAL_FAILURE(changeOnOtherPhone("vantiro123", "changed88"));
    ui::forgetToasts();
    tapThroughWindow(form->bottomBtn());
    ASSERT_TRUE(ui::waitUntil([&] { return window->findChild<VTAlertView*>() != nullptr; }));
    tapThroughWindow(ui::findByText(window->findChild<VTAlertView*>(), "确认提交"));
    ASSERT_TRUE(ui::waitUntil([&] {
        auto* guide = qobject_cast<NavigationController*>(root());
        return guide && qobject_cast<LoginViewController*>(guide->topViewController());
    }));
    EXPECT_EQ(ui::toasts(), QStringList{"手机号或密码错误"});
    const QList<FormDataModel> kept = FormDataManager::fetchFormDataWithUserID("10001");
    ASSERT_EQ(kept.size(), 1) << "the draft is the signed-out user's";
    EXPECT_EQ(kept.first().orderID, caseId);

    ASSERT_NO_FATAL_FAILURE(
        ui::signInOnTheSignInScreen(delegate->window(), "13800138000", "changed88"));
    MissionCell* row = pendingCase(task);
    ASSERT_NE(row, nullptr);
    EXPECT_TRUE(ui::isShown(row->orderView()->saveMark()));
    form = openWorkOrder(row);
    ASSERT_NE(form, nullptr);
    EXPECT_EQ(widgetOf(form, "201")->textView()->text(), backEndPlace + "二层");
    for (const char* key : {"201", "202", "202@time", "202@location"})
        EXPECT_EQ(form->infoDic().value(key), typed.value(key)) << key;
}

// A work order submitted and accepted is the back end's: when the session ends under the
// result screen (the password changed on another phone, and the network's return signs in
// again), nothing of the form stays as a draft.
TEST_F(SessionTest, ASubmittedWorkOrderKeepsNoDraftWhenTheSessionEnds) {
    LocationKit::shared().setPositionForTesting(GeoCoordinate{39.915, 116.404});
    launch();
    ASSERT_TRUE(ui::waitUntil([&] { return qobject_cast<VTTabbarController*>(root()); }));
    ASSERT_TRUE(ui::waitUntil([&] { return holdsASession(); }));
    OrderTableViewController* form = openWorkOrder(pendingCase(task));
    ASSERT_NE(form, nullptr);
    typeText(widgetOf(form, "201")->textView(), "二层");
    putKeyboardAway(form->keyboardTopView());
    QWidget* window = delegate->window();
    tapThroughWindow(form->bottomBtn());
    ASSERT_TRUE(ui::waitUntil([&] { return window->findChild<VTAlertView*>() != nullptr; }));
    tapThroughWindow(ui::findByText(window->findChild<VTAlertView*>(), "确认提交"));
    ASSERT_TRUE(ui::waitUntil(
        [&] { return qobject_cast<SubmitSuccessViewController*>(form->presentedViewController()); },
        10000));

    ASSERT_NO_FATAL_FAILURE(changeOnOtherPhone("vantiro123", "changed88"));
    Reachability::shared().setReachableForTesting(false);
    Reachability::shared().setReachableForTesting(true);
    ASSERT_TRUE(ui::waitUntil([&] {
        auto* guide = qobject_cast<NavigationController*>(root());
        return guide && qobject_cast<LoginViewController*>(guide->topViewController());
    }));
    EXPECT_TRUE(FormDataManager::fetchFormDataWithUserID("10001").isEmpty());
}

// The back end ends this phone's session while the user is in the customer-service room, or
// before the user opens it: the chat service closes the room's connection, and refuses a
// sign-in with the ended session. That refusal starts the background sign-in as a request
// refused "请先登录" does: still the user's password, the room connects with the new session
// and what the user types is sent; the password changed, the sign-in screen shows the back
// end's text.
TEST_F(SessionTest, AChatSignInRefusedForItsEndedSessionGoesAgainWithTheNewOne) {
    const auto resetToTheSame = [&] { resetOnOtherPhone("vantiro123"); };
    const auto change = [&] { changeOnOtherPhone("vantiro123", "changed88"); };
    const struct Case {
        const char* name;
        std::function<void()> onOtherPhone;
        bool stillThePassword;
        bool roomOpenBefore;
    } cases[] = {
        {"reset to the same in the room", resetToTheSame, true, true},
        {"reset to the same, the room opened after", resetToTheSame, true, false},
        {"changed in the room", change, false, true},
        {"changed, the room opened after", change, false, false},
    };
    backend::ChatService* chat = devServer.findChild<backend::ChatService*>();
    ASSERT_NE(chat, nullptr);
    qputenv("VANTIRO_CHAT_URL", chat->url().toUtf8());
    const auto unset = qScopeGuard([] { qunsetenv("VANTIRO_CHAT_URL"); });
    const QString dataDir = homePath() + "/devserver";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ui::forgetToasts();
        storeSignedInUser();
        QJsonArray users = DevUsers::load(dataDir);
        QJsonObject demo = DevUsers::findById(users, 10001);
        demo.insert("passWord", DevUsers::md5("vantiro123"));
        DevUsers::put(users, demo);
        ASSERT_TRUE(DevUsers::save(dataDir, users));
        launch();
        ASSERT_TRUE(ui::waitUntil([&] { return qobject_cast<VTTabbarController*>(root()); }));
        MyViewController* my = openMy();
        ASSERT_NE(my, nullptr);
        ASSERT_TRUE(ui::waitUntil([&] { return my->nameLabel()->text() == "演示用户"; }));
        KFChatRoomViewController* room = nullptr;
        if (c.roomOpenBefore) {
            room = openChatRoom(my);
            ASSERT_NE(room, nullptr);
        }
        NotificationRecorder connection({ChatKit::kDisconnected, ChatKit::kReconnected});
        int chatSignIns = 0;
        QObject counter;
        QObject::connect(chat, &backend::ChatService::frameReceived, &counter,
                         [&](const QString& type) { chatSignIns += type == "login"; });

        ASSERT_EQ(signInOnOtherPhone("vantiro123"), "0");
        const int before = signIns();
        c.onOtherPhone();
        if (c.roomOpenBefore)
            ASSERT_TRUE(
                ui::waitUntil([&] { return connection.count(ChatKit::kDisconnected) == 1; }));
        else
            startChat(my);
        if (c.stillThePassword) {
            if (c.roomOpenBefore)
                ASSERT_TRUE(ui::waitUntil(
                    [&] { return connection.count(ChatKit::kReconnected) == 1; }, 15000));
            else
                room = chooseTheFirstGroup(my);
            ASSERT_NE(room, nullptr);
            EXPECT_EQ(chatSignIns, 2) << "refused with the ended session, taken with the new one";
            ui::type(room->chatInputView()->inputView(), "still there?");
            QTest::keyClick(room->chatInputView()->inputView(), Qt::Key_Return);
            ASSERT_TRUE(ui::waitUntil([&] {
                const QList<ChatMessage>& rows = room->dataArray();
                return std::any_of(rows.cbegin(), rows.cend(), [](const ChatMessage& row) {
                    return row.text == "still there?" && row.sendStatus == ChatSendStatus::kSent;
                });
            })) << "the typed text's row shows it sent";
            EXPECT_NE(room->titleView()->stateInfoLabel()->text(), chatroom::waitingText());
            EXPECT_EQ(stored("isOnline"), "YES");
        } else {
            ASSERT_TRUE(ui::waitUntil([&] {
                auto* guide = qobject_cast<NavigationController*>(root());
                return guide && qobject_cast<LoginViewController*>(guide->topViewController());
            }));
            EXPECT_EQ(ui::toasts().value(0), "手机号或密码错误");
            EXPECT_EQ(stored("isOnline"), "NO");
            EXPECT_EQ(chatSignIns, 1) << "refused with the ended session";
        }
        EXPECT_EQ(signIns(), before + 1);
        EXPECT_FALSE(ui::toasts().contains("连接客服失败，请重试"));
        Application::shared().setDelegate(nullptr);
        delegate.reset();
    }
}

// A start whose sign-in did not get through: the user opens "我的" while the sign-in that
// goes again is on its way. The profile refused for want of a session waits for that
// sign-in (no second one goes) and is asked again once it is accepted.
TEST_F(SessionTest, AScreenOpenedBeforeTheSignInGotThroughFillsOnceItDoes) {
    down = true;
    launch();
    ASSERT_TRUE(ui::waitUntil([&] { return qobject_cast<VTTabbarController*>(root()); }));
    ASSERT_TRUE(ui::waitUntil([&] { return !VTLoginTool::shareLoginTool()->isSigningIn(); }));
    down = false;
    holdSignIns = true;
    ASSERT_TRUE(ui::waitUntil([&] { return backend->heldCount() == 1; }, 15000));
    const int asked = backend->apiCount("User/GetDetailUsrMsg");
    MyViewController* my = openMy();
    ASSERT_NE(my, nullptr);
    ASSERT_TRUE(ui::waitUntil([&] { return backend->apiCount("User/GetDetailUsrMsg") > asked; }));
    settle();
    EXPECT_FALSE(profileCarriedTheSession());
    EXPECT_EQ(signIns(), 2) << "the start's and the one on its way";

    backend->releaseHeld();
    ASSERT_TRUE(ui::waitUntil([&] { return my->nameLabel()->text() == "演示用户"; }));
    EXPECT_TRUE(profileCarriedTheSession());
    EXPECT_EQ(signIns(), 2);
    EXPECT_FALSE(ui::toasts().contains("请先登录"));
}

// Taps "退出登录" at the moment the sign-in's answer comes in: before the app has handled the
// first of what the network delivered for it.
class SignOutAsTheSignInIsAnswered : public QObject {
public:
    explicit SignOutAsTheSignInIsAnswered(QPushButton* logout) : logout_(logout) {
        qApp->installEventFilter(this);
    }
    // Whether the tap came; what the event delivers is handled right after it.
    bool tapped = false;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        auto* answered = qobject_cast<QNetworkReply*>(watched);
        if (event->type() == QEvent::MetaCall && answered && !tapped &&
            answered->url().path().endsWith("/MobileUser/login")) {
            tapped = true;
            qApp->removeEventFilter(this);
            // The tap's click, without turning the event loop inside this event's delivery.
            logout_->click();
        }
        return false;
    }

private:
    QPointer<QPushButton> logout_;
};

// A background sign-in on its way when the user signs out is dropped, whether its answer
// comes once another user has signed in or just as the user signs out: the new user's
// sign-in carries nothing of the former user's session, and their session and stored
// sign-in stay as they are.
TEST_F(SessionTest, ASignInOnItsWayWhenTheUserSignsOutNeverBringsTheirSessionBack) {
    const QString dataDir = homePath() + "/devserver";
    QJsonArray users = DevUsers::load(dataDir);
    DevUsers::put(users, QJsonObject{{"userId", 10002},
                                     {"mobile", "13800138001"},
                                     {"passWord", DevUsers::md5("other123")},
                                     {"nickName", "第二用户"},
                                     {"type", "master"}});
    ASSERT_TRUE(DevUsers::save(dataDir, users));
    for (const bool asTheUserSignsOut : {false, true}) {
        SCOPED_TRACE(asTheUserSignsOut ? "answered as the user signs out"
                                       : "answered once another user signed in");
        ApiCookieJar::instance()->clear();
        storeSignedInUser();
        UserDefaults::standardUserDefaults().setObject("master", "type");
        launch();
        ASSERT_TRUE(ui::waitUntil([&] { return qobject_cast<VTTabbarController*>(root()); }));
        ASSERT_TRUE(ui::waitUntil([&] { return sessionUser() == 10001; }));
        settle();

        // The network comes back: the background sign-in goes, and its answer is late.
        holdSignIns = true;
        Reachability::shared().setReachableForTesting(false);
        Reachability::shared().setReachableForTesting(true);
        ASSERT_TRUE(ui::waitUntil([&] { return backend->heldCount() == 1; }));
        holdSignIns = false;
        if (asTheUserSignsOut) {
            SettingViewController* settings = openSettings();
            ASSERT_NE(settings, nullptr);
            SignOutAsTheSignInIsAnswered signOut(settings->logoutButton());
            backend->releaseHeld();
            ASSERT_TRUE(ui::waitUntil([&] { return signOut.tapped; }));
            EXPECT_EQ(sessionUser(), 0) << "signed out, the app holds no session";
            ASSERT_NO_FATAL_FAILURE(
                ui::signInFromTheGuide(delegate->window(), "13800138001", "other123"));
        } else {
            ASSERT_NO_FATAL_FAILURE(signOutAndInAs("13800138001", "other123"));
            backend->releaseHeld();
            ASSERT_TRUE(
                ui::waitUntil([&] { return !VTLoginTool::shareLoginTool()->isSigningIn(); }));
        }
        EXPECT_FALSE(backend->apiRequests("MobileUser/login")
                         .last()
                         .header("Cookie")
                         .contains(DevSessions::kCookieName))
            << "the new user's sign-in";
        settle();
        EXPECT_EQ(sessionUser(), 10002) << "the new user's session";
        EXPECT_EQ(stored("userAccount"), "13800138001");
        EXPECT_EQ(stored("userID"), "10002");
        EXPECT_EQ(stored("isOnline"), "YES");
        EXPECT_EQ(CredentialStore::passwordDigest(), DevUsers::md5("other123"));
        MyViewController* my = openMy();
        ASSERT_NE(my, nullptr);
        EXPECT_TRUE(ui::waitUntil(
            [&] { return my->nameLabel() && my->nameLabel()->text() == "第二用户"; }));
        Application::shared().setDelegate(nullptr);
        delegate.reset();
    }
}

// The session ended on another phone: the feedback the user sends is refused "请先登录" and
// waits for the sign-in it starts, under the busy overlay it asked for, so a second tap sends
// nothing. Accepted, the sign-in sends the feedback once more: it is kept once and the screen
// shows the one result. Refused (the password changed), it leads to the sign-in screen with
// no overlay over it, and the feedback is not sent again.
TEST_F(SessionTest, ARequestWaitingForItsSignInKeepsItsScreenBusyAndGoesOnce) {
    const QString dataDir = homePath() + "/devserver";
    const auto timesKept = [&](const QString& text) {
        QFile kept(dataDir + "/feedback.json");
        int times = 0;
        if (kept.open(QIODevice::ReadOnly))
            for (const QJsonValue& entry : QJsonDocument::fromJson(kept.readAll()).array())
                times += entry.toObject().value("content").toString() == text;
        return times;
    };
    for (const bool stillThePassword : {true, false}) {
        SCOPED_TRACE(stillThePassword ? "the sign-in accepted" : "the sign-in refused");
        ApiCookieJar::instance()->clear();
        otherPhone.setCookieJar(new QNetworkCookieJar());
        storeSignedInUser();
        launch();
        ASSERT_TRUE(ui::waitUntil([&] { return qobject_cast<VTTabbarController*>(root()); }));
        MyViewController* my = openMy();
        ASSERT_NE(my, nullptr);
        ASSERT_TRUE(ui::waitUntil([&] { return my->nameLabel()->text() == "演示用户"; }));
        ASSERT_TRUE(holdsASession());
        ui::tapOnWindow(my->tableView()->cellForRowAtIndexPath(IndexPath{2, 0}));
        auto* feedback =
            qobject_cast<FeedbackViewController*>(my->navigationController()->topViewController());
        ASSERT_NE(feedback, nullptr);
        const QString text = stillThePassword ? "希望能按距离排序" : "希望能按价格排序";
        inputText(feedback->textView(), text);
        const auto send = [&] {
            const auto found = ui::findAllByText<QAbstractButton>(delegate->window(), "提交");
            ASSERT_EQ(found.size(), 1);
            ui::tapOnWindow(found.first());
        };
        if (stillThePassword) {
            resetOnOtherPhone("vantiro123");
        } else {
            ASSERT_NO_FATAL_FAILURE(changeOnOtherPhone("vantiro123", "changed88"));
        }
        settle();
        ui::forgetToasts();
        const int sent = backend->apiCount("MobileBusi/AddFeedback");

        holdSignIns = true;
        ASSERT_NO_FATAL_FAILURE(send());
        ASSERT_TRUE(ui::waitUntil([&] { return backend->heldCount() == 1; }))
            << "the sign-in the refusal started";
        holdSignIns = false;
        ProgressHUD* overlay = VTNetworkingTool::sharedInstance()->hud();
        EXPECT_TRUE(overlay->isShowing()) << "the screen is busy";
        ASSERT_NO_FATAL_FAILURE(send());
        settle();
        EXPECT_EQ(backend->apiCount("MobileBusi/AddFeedback"), sent + 1)
            << "the second tap sent nothing";
        EXPECT_TRUE(overlay->isShowing());

        backend->releaseHeld();
        if (stillThePassword) {
            ASSERT_TRUE(ui::waitUntil(
                [&] { return my->navigationController()->topViewController() == my; }));
            EXPECT_EQ(backend->apiCount("MobileBusi/AddFeedback"), sent + 2)
                << "the refused one and its second";
            EXPECT_EQ(ui::toasts(), QStringList{"反馈成功"});
            EXPECT_EQ(timesKept(text), 1);
        } else {
            ASSERT_TRUE(ui::waitUntil([&] { return signInScreen() != nullptr; }));
            EXPECT_EQ(ui::toasts(), QStringList{"手机号或密码错误"});
            settle();
            EXPECT_EQ(backend->apiCount("MobileBusi/AddFeedback"), sent + 1);
            EXPECT_EQ(timesKept(text), 0);
        }
        EXPECT_FALSE(overlay->isShowing());
        EXPECT_EQ(VTNetworkingTool::sharedInstance()->showHudCount(), 0);
        Application::shared().setDelegate(nullptr);
        delegate.reset();
    }
}

// A back end whose gateway answers the sign-in itself "请先登录": that is the sign-in's
// refusal, at launch as mid-run (the session ended on another phone). The app goes to the
// sign-in screen with the text, and the user's next sign-in goes and opens their own data.
TEST_F(SessionTest, ASignInAnsweredForWantOfASessionIsRefusedAndTheNextOneGoes) {
    for (const bool atLaunch : {true, false}) {
        SCOPED_TRACE(atLaunch ? "at launch" : "mid-run");
        ui::forgetToasts();
        ApiCookieJar::instance()->clear();
        otherPhone.setCookieJar(new QNetworkCookieJar());
        storeSignedInUser();
        signInsWantASession = atLaunch;
        launch();
        if (!atLaunch) {
            ASSERT_TRUE(ui::waitUntil([&] { return qobject_cast<VTTabbarController*>(root()); }));
            ASSERT_TRUE(ui::waitUntil([&] { return holdsASession(); }));
            resetOnOtherPhone("vantiro123");
            signInsWantASession = true;
            ASSERT_NE(openMy(), nullptr);
        }
        ASSERT_TRUE(ui::waitUntil([&] { return signInScreen() != nullptr; }));
        EXPECT_EQ(ui::toasts().value(0), "请先登录");
        EXPECT_EQ(stored("isOnline"), "NO");
        EXPECT_FALSE(VTLoginTool::shareLoginTool()->isSigningIn());

        signInsWantASession = false;
        const int before = signIns();
        LoginViewController* login = signInScreen();
        login->phoneNum()->clear();
        ui::type(login->phoneNum(), "13800138000");
        login->passWord()->clear();
        ui::type(login->passWord(), "vantiro123");
        ui::tap(login->loginButton());
        ASSERT_TRUE(ui::waitUntil([&] { return qobject_cast<VTTabbarController*>(root()); }));
        EXPECT_EQ(signIns(), before + 1);
        EXPECT_EQ(myName().toStdString(), "演示用户");
        EXPECT_TRUE(profileCarriedTheSession());
        Application::shared().setDelegate(nullptr);
        delegate.reset();
    }
}

// An account without a role runs the role check, which covers the window while it asks, on
// every change of tab. With the password changed on another phone the check is refused for
// want of a session and the background sign-in for the password: the app goes to the sign-in
// screen, where the user types the new password and signs in, nothing left over it.
TEST_F(SessionTest, TheSignInScreenTakesTapsAfterARoleCheckWhoseSignInWasRefused) {
    ASSERT_NO_FATAL_FAILURE(launchWithoutARole());
    changeOnOtherPhone("vantiro123", "changed88");

    auto* tabs = qobject_cast<VTTabbarController*>(root());
    ASSERT_NE(tabs, nullptr);
    const int checks = backend->apiCount("User/checkIdentity");
    ASSERT_TRUE(ui::waitUntil([&] { return ui::isTappable(tabs->myView()->buttons().value(1)); }));
    ui::tapOnWindow(tabs->myView()->buttons().value(1));
    ASSERT_TRUE(ui::waitUntil([&] { return backend->apiCount("User/checkIdentity") > checks; }));
    ASSERT_TRUE(ui::waitUntil([&] { return signInScreen() != nullptr; }));
    EXPECT_EQ(ui::toasts().value(0), "手机号或密码错误");

    ui::signInOnTheSignInScreen(delegate->window(), "13800138000", "changed88");
    EXPECT_EQ(stored("isOnline"), "YES");
}

// Accounts that follow one another on one phone, each signing in on the sign-in screen that the
// previous one's start led to, its password changed on another phone while the app was closed.
// The role gates act on the role of the account signed in, asked of the back end, never on the
// one stored for the previous account; the same account signing in again keeps its own.
TEST_F(SessionTest, EachAccountThatSignsInAfterAnotherIsGatedByItsOwnRole) {
    struct Account {
        QString mobile;
        qint64 userId;
        QString role;  // as the back end keeps it; empty for none
    };
    const Account worker{DevUsers::kDemoMobile, DevUsers::kDemoUserId, "master"};
    const Account employer{"13900139001", 10002, "compA"};
    const Account roleless{"13900139002", 10003, ""};
    const QString dataDir = homePath() + "/devserver";
    QJsonArray users = DevUsers::load(dataDir);
    for (const Account& account : {employer, roleless}) {
        QJsonObject user{{"userId", account.userId},
                         {"mobile", account.mobile},
                         {"passWord", DevUsers::md5("first123")},
                         {"nickName", account.mobile.right(4)}};
        if (!account.role.isEmpty()) user.insert("type", account.role);
        DevUsers::put(users, user);
    }
    ASSERT_TRUE(DevUsers::save(dataDir, users));
    QHash<QString, QString> passwords{{worker.mobile, "vantiro123"},
                                      {employer.mobile, "first123"},
                                      {roleless.mobile, "first123"}};

    enum Gate { Opens, EmployerNotice, RolePrompt };
    const struct {
        const Account& from;
        const Account& to;
        Gate gate;
        QString storedRole;
    } steps[] = {
        {worker, employer, EmployerNotice, "compA"}, {employer, worker, Opens, "master"},
        {worker, worker, Opens, "master"},           {worker, roleless, RolePrompt, "NO"},
        {roleless, worker, Opens, "master"},
    };
    UserDefaults::standardUserDefaults().setObject("小明", "userName");
    int round = 0;
    for (const auto& step : steps) {
        SCOPED_TRACE(QString("%1 after %2").arg(step.to.mobile, step.from.mobile).toStdString());
        // The app closes; the account's password changes on another phone; the app starts on
        // the sign-in screen, where the next account signs in.
        delegate.reset();
        const QString changed = QString("changed%1").arg(++round);
        ASSERT_NO_FATAL_FAILURE(changeOnOtherPhone(passwords[step.from.mobile], changed,
                                                   step.from.mobile, step.from.userId));
        passwords[step.from.mobile] = changed;
        launch();
        ASSERT_TRUE(ui::waitUntil([&] { return signInScreen() != nullptr; }, 10000));
        const int checks = backend->apiCount("User/checkIdentity");
        ASSERT_NO_FATAL_FAILURE(ui::signInOnTheSignInScreen(delegate->window(), step.to.mobile,
                                                            passwords[step.to.mobile]));
        auto* tabs = qobject_cast<VTTabbarController*>(root());
        ASSERT_NE(tabs, nullptr);
        settle();
        const auto noticeShown = [&] {
            return ui::isShown(ui::findByText(delegate->window(), "Tavik提醒"));
        };
        const auto prompt = [&]() -> IDView* {
            for (IDView* shown : tabs->view()->findChildren<IDView*>())
                if (ui::isShown(shown)) return shown;
            return nullptr;
        };
        // What the market shows as it opens, then "我的任务" as the user taps it: the gate's
        // notice or prompt, closed as the user does.
        const auto expectTheGate = [&] {
            switch (step.gate) {
                case Opens:
                    EXPECT_FALSE(noticeShown());
                    EXPECT_EQ(prompt(), nullptr);
                    break;
                case EmployerNotice:
                    ASSERT_TRUE(ui::waitUntil(noticeShown));
                    EXPECT_EQ(prompt(), nullptr);
                    ui::tapOnWindow(ui::findByText(delegate->window(), "好的"));
                    break;
                case RolePrompt:
                    ASSERT_TRUE(ui::waitUntil([&] { return prompt() != nullptr; }));
                    EXPECT_FALSE(noticeShown());
                    ui::tapOnWindow(ui::findByName<QPushButton>(prompt(), "identityClose"));
                    break;
            }
            ASSERT_TRUE(ui::waitUntil([&] { return !noticeShown() && !prompt(); }));
        };
        ASSERT_NO_FATAL_FAILURE(expectTheGate());
        VTTabBarButton* missions = tabs->myView()->buttons().value(1);
        ASSERT_TRUE(ui::waitUntil([&] { return ui::isTappable(missions); }));
        ui::tapOnWindow(missions);
        settle();
        ASSERT_NO_FATAL_FAILURE(expectTheGate());
        EXPECT_EQ(stored("type"), step.storedRole);
        EXPECT_EQ(stored("userID"), QString::number(step.to.userId));
        if (&step.from == &step.to) {
            // Its own role was kept: nothing was asked of the back end.
            EXPECT_EQ(backend->apiCount("User/checkIdentity"), checks);
            EXPECT_EQ(stored("userName"), "小明");
        } else {
            EXPECT_GT(backend->apiCount("User/checkIdentity"), checks);
            // The previous account's name is not put into this one's invitations.
            EXPECT_NE(stored("userName"), "小明");
        }
        UserDefaults::standardUserDefaults().setObject("小明", "userName");
    }
}

// A worker has a panel of the work-order form open over the window (the option list, the date
// picker or the photo's source sheet) when the session ends: the password changed on another
// phone, and the network's return signs in again, refused. The app goes to the sign-in screen
// with nothing of the form left over it: its fields take taps and typing and "登录" reaches the
// tab bar. What the worker typed stays as the case's draft: its form opens with it again.
TEST_F(SessionTest, APanelOfTheWorkOrderGoesWithItsScreensToTheSignInScreen) {
    LocationKit::shared().setPositionForTesting(GeoCoordinate{39.915, 116.404});
    launch();
    ASSERT_TRUE(ui::waitUntil([&] { return qobject_cast<VTTabbarController*>(root()); }));
    ASSERT_TRUE(ui::waitUntil([&] { return holdsASession(); }));
    const QString fullFormTask = grabOnOtherPhone(5002);
    ASSERT_FALSE(fullFormTask.isEmpty());
    settle();

    Window* window = delegate->window();
    // The panel the widget's tap opens, once it shows.
    const auto shownPanel = [window](OrderTableViewController* form) -> QWidget* {
        if (auto* options = window->findChild<Multiselect*>(); options && ui::isShown(options))
            return options;
        if (ui::isShown(form->datePicker())) return form->datePicker();
        for (AlertController* sheet : window->findChildren<AlertController*>())
            if (sheet->isVisible() &&
                sheet->preferredStyle() == AlertController::Style::ActionSheet)
                return sheet;
        return nullptr;
    };
    const struct Case {
        const char* name;
        const char* widget;
        QWidget* (*control)(WidgetView*);
        const char* typed;
        const char* password;
    } cases[] = {
        {"the option list", "102", [](WidgetView* w) -> QWidget* { return w->choiceButton(); },
         "南山", "changed81"},
        {"the date picker", "106", [](WidgetView* w) -> QWidget* { return w->choiceButton(); },
         "科技园", "changed82"},
        {"the photo's source sheet", "108",
         [](WidgetView* w) -> QWidget* { return w->imageView(); }, "店", "changed83"},
    };
    QString password = "vantiro123";
    QString typed;
    OrderTableViewController* form = openWorkOrder(pendingCase(fullFormTask));
    ASSERT_NE(form, nullptr);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        typeText(widgetOf(form, "101")->textView(), c.typed);
        typed += c.typed;
        putKeyboardAway(form->keyboardTopView());
        const QJsonObject answers = form->infoDic();
        ASSERT_EQ(answers.value("101").toString(), typed);
        tapThroughWindow(c.control(widgetOf(form, c.widget)));
        ASSERT_TRUE(ui::waitUntil([&] { return shownPanel(form) != nullptr; }));

        ASSERT_NO_FATAL_FAILURE(changeOnOtherPhone(password, c.password));
        password = c.password;
        Reachability::shared().setReachableForTesting(false);
        Reachability::shared().setReachableForTesting(true);
        ASSERT_TRUE(ui::waitUntil([&] { return signInScreen() != nullptr; }));
        ASSERT_NO_FATAL_FAILURE(ui::signInOnTheSignInScreen(window, "13800138000", password));

        form = openWorkOrder(pendingCase(fullFormTask));
        ASSERT_NE(form, nullptr);
        EXPECT_EQ(widgetOf(form, "101")->textView()->text(), typed);
        EXPECT_EQ(form->infoDic(), answers);
    }
}

// An account without a role has the role check cover the window while it asks, on a change of
// tab. While the check still waits for its answer, the password is changed on another phone
// and the network's return signs in again, refused: the app goes to the sign-in screen with
// no cover over it, whose fields take taps and typing, and "登录" reaches the tab bar.
TEST_F(SessionTest, TheRoleCheckCoverGoesWithItsScreensToTheSignInScreen) {
    ASSERT_NO_FATAL_FAILURE(launchWithoutARole());

    auto* tabs = qobject_cast<VTTabbarController*>(root());
    ASSERT_NE(tabs, nullptr);
    ASSERT_TRUE(ui::waitUntil([&] { return ui::isTappable(tabs->myView()->buttons().value(1)); }));
    holdRoleChecks = true;
    ui::tapOnWindow(tabs->myView()->buttons().value(1));
    ASSERT_TRUE(ui::waitUntil([&] { return backend->heldCount() == 1; }));
    holdRoleChecks = false;
    ASSERT_TRUE(
        ui::isShown(ui::findByName<QWidget>(delegate->window(), "CheckIdentityBlockingView")));

    ASSERT_NO_FATAL_FAILURE(changeOnOtherPhone("vantiro123", "changed88"));
    Reachability::shared().setReachableForTesting(false);
    Reachability::shared().setReachableForTesting(true);
    ASSERT_TRUE(ui::waitUntil([&] { return signInScreen() != nullptr; }));
    EXPECT_EQ(ui::toasts().value(0), "手机号或密码错误");
    ASSERT_NO_FATAL_FAILURE(
        ui::signInOnTheSignInScreen(delegate->window(), "13800138000", "changed88"));
    EXPECT_EQ(stored("isOnline"), "YES");

    // The check's late answer leaves the new screens as they are.
    backend->releaseHeld();
    settle();
    EXPECT_TRUE(qobject_cast<VTTabbarController*>(root()));
    EXPECT_EQ(ui::findByName<QWidget>(delegate->window(), "CheckIdentityBlockingView"), nullptr);
}
