// The fuzz run of the app's API: while the app is made to send each path of api-paths.txt,
// again and again for under a minute, the back end answers with hostile forms (extreme
// numbers, wrong types, huge lists, junk, overlong bodies, HTTP faults) of what the dev back
// end answers to the same request. The map service's answers, the storage service's answer
// to an upload and the chat service's frames get the same. The sanitizers of the test build
// catch what the readers get wrong.
#include <QElapsedTimer>
#include <QFile>
#include <QJsonDocument>
#include <QLabel>
#include <QNetworkReply>
#include <QPushButton>
#include <QRegularExpression>
#include <QSet>

#include "HostileAnswers.h"
#include "account/DetailSureViewController.h"
#include "account/FeedbackViewController.h"
#include "account/ForgetPWViewController.h"
#include "account/LoginViewController.h"
#include "account/MyViewController.h"
#include "account/NameViewController.h"
#include "account/PWEditViewController.h"
#include "account/UserInfoViewController.h"
#include "account/WorkCityViewController.h"
#include "app/AppDelegate.h"
#include "app/ScreenRegistry.h"
#include "backend/ChatService.h"
#include "devserver/DevRoutes.h"
#include "kits/ChatKit.h"
#include "kits/LocationKit.h"
#include "kits/Reachability.h"
#include "market/CategpriesViewController.h"
#include "market/CityRequestTool.h"
#include "market/HomeViewController.h"
#include "market/JudgeBussinessCycleTool.h"
#include "market/LocationTool.h"
#include "messages/MessageListViewController.h"
#include "messages/MsgContentViewController.h"
#include "mytasks/MissionDetailViewController.h"
#include "mytasks/MissionViewController.h"
#include "mytasks/OrderTableViewController.h"
#include "mytasks/SubmitSuccessViewController.h"
#include "mytasks/WidgetView.h"
#include "platform/Application.h"
#include "platform/BoundedNetwork.h"
#include "platform/CredentialStore.h"
#include "platform/NavigationController.h"
#include "platform/NotificationCenter.h"
#include "platform/RefreshFooter.h"
#include "platform/RefreshHeader.h"
#include "platform/Singletons.h"
#include "platform/TableView.h"
#include "platform/TextField.h"
#include "platform/TextView.h"
#include "platform/UserDefaults.h"
#include "platform/Window.h"
#include "registration/BusinessViewController.h"
#include "registration/InputView.h"
#include "registration/InviteMethodViewController.h"
#include "registration/RegistViewController.h"
#include "registration/SelectRegionViewController.h"
#include "registration/TeamNameViewController.h"
#include "services/StringMD5.h"
#include "services/VTAlertView.h"
#include "services/VTImageUploadTool.h"
#include "services/VTNetworkingTool.h"
#include "shell/CheckIdentityTool.h"
#include "shell/GuiderViewController.h"
#include "shell/IdentityModel.h"
#include "support/AppTest.h"
#include "support/DemoWorld.h"
#include "taskdetail/MapViewController.h"
#include "taskdetail/OrderDetailViewController.h"
#include "teams/InviteWayViewController.h"
#include "teams/MethodViewController.h"
#include "teams/SearchViewController.h"
#include "teams/TeamDetailViewController.h"
#include "teams/TeamListViewController.h"
#include "teams/TeamMemeberViewController.h"
#include "wallet/AuditingViewController.h"
#include "wallet/BalanceViewController.h"
#include "wallet/BillViewController.h"
#include "wallet/ExtensionView.h"
#include "wallet/MoneyViewController.h"
#include "wallet/WalletViewController.h"

using backend::Request;
using backend::Response;

namespace {
// After the first pass over every path, new runs start until this long has passed.
constexpr qint64 kBudgetMs = 30000;
const QString kEveryPath = QStringLiteral("*");
// Every request of the app ends within the network's deadline, answered or not, so one still
// in flight after it (and a margin for a busy machine's event loop) has escaped its bounds. A
// shorter wait measures the speed of the run instead: the back end, its hostile answers and
// the app share one thread, which a loaded machine gives a fraction of a core.
constexpr int kSettleMs = BoundedNetworkAccessManager::kDeadlineMs + 15000;
// The chat's requests fail after this long without their answer.
constexpr char kChatTimeoutMs[] = "2500";

// The other services' answers the run reaches, by what stands for them in a run and the
// trigger that asks for them: a route of the back end, or the chat service's frames that
// answer a sign-in, a download, any other request, or that it pushes of its own.
struct ServiceAnswer {
    // The back end's route pattern for a map or storage answer, or a "chat:" name that is compared
    // with what chatTarget returns for each frame.
    QString target;
    // The trigger() name that makes the app reach this answer; the test adds it to its trigger
    // list if api-paths.txt does not already name it.
    QString trigger;
};
// Built once, on the first call. The test walks it twice, once to install routes and once to queue
// runs, so both walks see the same entries in the same order.
const QList<ServiceAnswer>& serviceAnswers() {
    static const QList<ServiceAnswer> list{{"/map/regeo", "map"},     {"/map/district", "map"},
                                           {"/storage/*", "upload"},  {"chat:login", "chat"},
                                           {"chat:download", "chat"}, {"chat:push", "chat"},
                                           {"chat:other", "chat"}};
    return list;
}

// What stands in a run for a frame of the chat service answering `answering`.
QString chatTarget(const QString& answering) {
    // A frame that answers no request was pushed by the service of its own accord.
    if (answering.isEmpty()) return "chat:push";
    // Only sign-in and download get targets of their own; any other request falls into one shared
    // target, so a frame answering "send" maps to "chat:other".
    if (answering == "login" || answering == "download") return "chat:" + answering;
    return "chat:other";
}

// The seed of the hostile answers comes from the environment when that variable holds an unsigned
// 32-bit number. Otherwise a fixed default applies, so runs without the variable repeat each
// other.
quint32 seed() {
    bool ok = false;
    // toUInt clears ok when the variable is unset, empty, negative, not a number or too large for
    // 32 bits, and in each of these cases the default applies.
    const quint32 fromEnvironment = qEnvironmentVariable("VANTIRO_FUZZ_SEED").toUInt(&ok);
    return ok ? fromEnvironment : 20261213;
}

// One line of api-paths.txt. The path is relative to "/API/", as the route check and the
// comparison of sent requests both show, and the trigger names the branch of trigger() that sends
// it.
struct ListedPath {
    QString path;
    QString trigger;
};

// Uses EXPECT rather than ASSERT because ASSERT cannot return a list. A file that does not open
// gives an empty list, and the test then asserts against that.
QList<ListedPath> listedPaths() {
    QFile file(VANTIRO_API_PATHS);
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << VANTIRO_API_PATHS;
    QList<ListedPath> list;
    // If the file did not open, readAll gives empty bytes; they split into one empty line, which
    // the next check skips.
    for (const QByteArray& raw : file.readAll().split('\n')) {
        const QString line = QString::fromUtf8(raw).trimmed();
        // Trimming comes first, so indented comments and lines of only spaces are skipped too.
        if (line.isEmpty() || line.startsWith('#')) continue;
        // Runs of any whitespace separate the fields, and the line is already trimmed, so no empty
        // field leads. For example, "user/login<TAB>  signin" splits into ["user/login",
        // "signin"].
        const QStringList fields = line.split(QRegularExpression("\\s+"));
        EXPECT_EQ(fields.size(), 2) << qPrintable(line);
        // A line with another number of fields is reported by the check above and left out of the
        // list, so it cannot shift the fields of later lines.
        if (fields.size() == 2) list.append({fields[0], fields[1]});
    }
    return list;
}
}  // namespace

// Holds the back ends of a run. devServer holds the dev back end's routes and gives the valid
// answers, and chat is a local chat service. The inherited `backend` is the server whose requests
// the test reads and whose routes it fills with handlers that pass those answers on, mutated or
// not. Each run builds the app anew through trigger() and tears it down with closeApp().
class ApiFuzzTest : public AppTest {
protected:
    void SetUp() override {
        // Runs first, because homePath() and the inherited backend that the later steps use belong
        // to the base fixture.
        AppTest::SetUp();
        ScreenRegistry::registerScreens();
        // Gives the dev routes a data folder inside the test's home, so their files are made fresh
        // for this test.
        DevContext context{devServer, homePath() + "/devserver"};
        installAllRoutes(context);
        // A zero from listenLocal fails the test here, before any handler could forward to a
        // server that does not listen.
        ASSERT_NE(devServer.listenLocal(), 0);
        chat = std::make_unique<backend::ChatService>();
        ASSERT_NE(chat->listenLocal(), 0);
        // The app finds the chat service and its timeout only through these variables, so they are
        // set before any trigger starts the kit.
        qputenv("VANTIRO_CHAT_URL", chat->url().toUtf8());
        qputenv("VANTIRO_CHAT_TIMEOUT_MS", kChatTimeoutMs);
    }

    void TearDown() override {
        // The app is closed while the base fixture's state still exists. The chat service goes
        // only after that, and the variables are cleared so that a later test does not inherit
        // them.
        closeApp();
        AppTest::TearDown();
        chat.reset();
        qunsetenv("VANTIRO_CHAT_URL");
        qunsetenv("VANTIRO_CHAT_TIMEOUT_MS");
    }

    // A user who signed in before, in a city of the demo world, inside a business circle.
    static void storeSignedInUser() {
        // Each pair is stored with the value first and the key second, as setObject takes them.
        // The city code and position are the ones that the workcity and map triggers also use.
        auto& defaults = UserDefaults::standardUserDefaults();
        // The first std::pair fixes the element type at const char* pairs, and every later braced
        // entry converts to it.
        for (const auto& [key, value] : {std::pair{"isOnline", "YES"},
                                         {"userAccount", "13800138000"},
                                         {"userID", "10001"},
                                         {"type", "master"},
                                         {"kNetStatus", "YES"},
                                         {"CityID", "131"},
                                         {"Longitude", "116.404"},
                                         {"Latitude", "39.915"},
                                         {"Address", "北京市东城区东长安街1号"},
                                         {"ShortAddress", "东长安街"}})
            defaults.setObject(QString::fromUtf8(value), QString::fromUtf8(key));
        defaults.synchronize();
        // Stores the digest of the same password that the signin, password and wallet triggers
        // type, so the app's own checks of it match.
        CredentialStore::setPasswordDigest(stringMD5::md5StringWithString("vantiro123"));
    }

    void launch() {
        // Reachability is forced to reachable before launch, so the app sends its requests instead
        // of taking the offline path.
        Reachability::shared().setReachableForTesting(true);
        // The fixture owns the delegate, and closeApp detaches it from Application before
        // destroying it.
        delegate = std::make_unique<AppDelegate>();
        Application::shared().setDelegate(delegate.get());
        Application::shared().launch();
    }

    NavigationController* showInNavigation(ViewController* screen) {
        // Each call makes a new window. The window of the previous run was deleted by closeApp,
        // and the QPointer goes null if something else deleted it first.
        window = makeWindow();
        // The new navigation takes the screen as its root, and the window takes the navigation, so
        // closeApp's delete of the window frees both.
        auto* navigation = new NavigationController(screen);
        window->setRootViewController(navigation);
        return navigation;
    }

    // Waits until no request is in flight any more, the answers' follow-ups included.
    static bool settle() {
        // Polls with event processing, so answers arrive and the requests they start are counted
        // too. It gives up and returns false after kSettleMs. Only replies that are children of
        // VTNetworkingTool are seen; the map trigger waits for the location tool's replies itself.
        return ui::waitUntil(
            [] {
                ui::processEvents();
                return VTNetworkingTool::sharedInstance()->findChildren<QNetworkReply*>().isEmpty();
            },
            kSettleMs);
    }

    // The addresses of the requests still in flight, for a run that did not settle.
    static std::string inFlight() {
        // Used only in the failure message of a run that did not settle, to name what was still
        // open.
        QStringList urls;
        for (const QNetworkReply* reply :
             VTNetworkingTool::sharedInstance()->findChildren<QNetworkReply*>())
            urls.append(reply->url().toString());
        return urls.join(", ").toStdString();
    }

    void closeApp() {
        // The delegate is detached from Application before it is destroyed, so Application is
        // never left pointing at a freed delegate.
        if (delegate) {
            Application::shared().setDelegate(nullptr);
            delegate.reset();
        }
        // delete on the data of a null QPointer does nothing, so runs that made no window are
        // fine.
        delete window.data();
        // Lets deferred deletions of the window's screens run before the singletons are reset.
        ui::processEvents();
        // Shared tools such as VTNetworkingTool and ChatKit start the next run fresh, with no
        // callbacks left pointing at screens that no longer exist.
        Singletons::resetAll();
        ui::processEvents();
    }

    // The ways of making the app send its paths, by the names api-paths.txt uses.
    void trigger(const QString& name) {
        if (name == "launch") {
            storeSignedInUser();
            launch();
            // Waits until the window shows something other than the launch screen, or shows
            // nothing, so the requests of the start are under way before the run settles.
            ui::waitUntil([this] {
                return !delegate->window()->rootViewController() ||
                       !delegate->window()->rootViewController()->inherits("LaunchViewController");
            });
        } else if (name == "signin") {
            // Marked as signed out, so launch shows the guide screen with its sign-in button.
            UserDefaults::standardUserDefaults().setObject("NO", "isOnline");
            launch();
            auto* navigation =
                qobject_cast<NavigationController*>(delegate->window()->rootViewController());
            auto* guide = navigation
                              ? qobject_cast<GuiderViewController*>(navigation->topViewController())
                              : nullptr;
            // A fatal failure here only leaves trigger(); the run loop checks HasFatalFailure
            // afterwards and ends the test.
            ASSERT_NE(guide, nullptr);
            ui::tap(guide->nibLoginButton());
            auto* login = qobject_cast<LoginViewController*>(navigation->topViewController());
            ASSERT_NE(login, nullptr);
            // Cleared so the typed number does not join any text the field may already show.
            login->phoneNum()->clear();
            ui::type(login->phoneNum(), "13800138000");
            ui::type(login->passWord(), "vantiro123");
            ui::tap(login->loginButton());
        } else if (name == "home") {
            storeSignedInUser();
            // Screens are held through QPointer because a hostile answer can close and delete
            // them, and every later use checks them first.
            QPointer<HomeViewController> home = new HomeViewController();
            showInNavigation(home);
            // The first load is settled before the pull-to-refresh, so the refresh sends a request
            // of its own instead of joining one in flight.
            settle();
            if (home && home->mainTableView() && home->mainTableView()->refreshHeader())
                home->mainTableView()->refreshHeader()->beginRefreshing();
        } else if (name == "categories") {
            storeSignedInUser();
            QPointer<CategpriesViewController> screen = new CategpriesViewController();
            screen->setSku("1");
            screen->setSkuName("地推");
            showInNavigation(new ViewController())->pushViewController(screen, false);
            settle();
            // The list exists once the categories have come.
            if (screen && screen->tableView() && screen->tableView()->refreshFooter())
                screen->tableView()->refreshFooter()->beginRefreshing();
        } else if (name == "mission") {
            storeSignedInUser();
            // Puts the demo back end's state in place for user 10001, which the screens of this
            // run ask about.
            demoWorld::signIn(10001);
            showInNavigation(new MissionViewController());
            // The mission screen loads its list when this notification arrives, not when it is
            // shown.
            NotificationCenter::defaultCenter().post("MissionRefreshNoti", true);
        } else if (name == "mytab") {
            storeSignedInUser();
            demoWorld::signIn(10001);
            QPointer<MyViewController> my = new MyViewController();
            showInNavigation(my);
            settle();
            // The team row opens the team list, which loads itself.
            if (my && my->tableView())
                ui::tap(my->tableView()->cellForRowAtIndexPath(IndexPath{0, 1}));
            settle();
        } else if (name == "password") {
            storeSignedInUser();
            QPointer<PWEditViewController> edit = new PWEditViewController();
            showInNavigation(new ViewController())->pushViewController(edit, false);
            ui::processEvents();
            // Each field is checked first, because a screen that failed to build them would
            // otherwise crash the run instead of the code under test.
            if (edit && edit->oldTextFild() && edit->newTextField() && edit->sureButton()) {
                ui::type(edit->oldTextFild(), "vantiro123");
                ui::type(edit->newTextField(), "newpass1");
                ui::tap(edit->sureButton());
            }
        } else if (name == "teamwizard") {
            // The team creator's steps that ask the back end: the name check and its answer,
            // the business list and its answer, and the final save.
            storeSignedInUser();
            demoWorld::signIn(10001);
            // One identity record is shared by all three steps, as the steps of the wizard read
            // and fill the same record.
            auto record = std::make_shared<IdentityModel>();
            record->setType("compB");
            record->setUserName("李队长");
            record->setSex("0");
            record->setBirth("1990-01-02");
            record->setCityList("1");
            auto* first = new TeamNameViewController();
            first->setID(1);
            first->setIdentityModel(record);
            QPointer<TeamNameViewController> teamName = first;
            NavigationController* navigation = showInNavigation(first);
            teamName->nameField()->setText("先锋小队");
            ui::tap(teamName->nextButton());
            settle();
            QPointer<BusinessViewController> business = new BusinessViewController();
            business->setID(1);
            business->setIdentityModel(record);
            // The business step is pushed by hand, so it loads its list whatever the name check
            // answered.
            navigation->pushViewController(business, false);
            settle();
            // A business is chosen only when the list came back non-empty; a hostile answer can
            // leave it empty, and there is then no row to select.
            if (business && !business->businessArray().isEmpty()) {
                business->didSelectRowAtIndexPath(business->tableView(),
                                                  IndexPath::indexPathForRow(0, 0));
                ui::tap(business->nextButton());
                settle();
            }
            QPointer<InviteMethodViewController> method = new InviteMethodViewController();
            method->setID(1);
            method->setIdentityModel(record);
            navigation->pushViewController(method, false);
            ui::processEvents();
            if (method)
                method->didSelectRowAtIndexPath(method->tableView(),
                                                IndexPath::indexPathForRow(1, 0));
        } else if (name == "forgotpassword") {
            // The last step of a forgotten password sends the new one.
            QPointer<ForgetPWViewController> last = new ForgetPWViewController();
            last->setTargetTelephone("13800138000");
            // Starts the screen at its last step, so it does not wait on the earlier steps'
            // answers.
            last->setCurrentStepIndex(2);
            showInNavigation(new ViewController())->pushViewController(last, false);
            ui::processEvents();
            if (last && last->inputView()) {
                ui::type(last->inputView()->textField(), "newpass88");
                ui::tap(last->sureButton());
            }
            settle();
            // Several buttons may carry the text; the last one found is tapped, as in the other
            // triggers.
            const auto enter = ui::findAllByText<QAbstractButton>(window, "进入Tavik市场");
            if (!enter.isEmpty()) ui::tap(enter.last());
        } else if (name == "taskdetail") {
            storeSignedInUser();
            demoWorld::signIn(10001);
            openTaskDetail();
        } else if (name == "missiondetail") {
            // A case of the demo user under review: its answers load, then its review is undone.
            storeSignedInUser();
            demoWorld::signIn(10001);
            QPointer<MissionDetailViewController> detail = new MissionDetailViewController();
            detail->setOrderModel(OrderModel::orderModelWithDictionary(
                {{"NId", "3"}, {"pid", "705"}, {"cpId", "805"}, {"instanceId", "90002"}}));
            showInNavigation(new ViewController())->pushViewController(detail, false);
            settle();
            // Undoes the case's review directly, whether or not the screen's first answers came.
            if (detail) detail->requestToGiveUpOrder();
        } else if (name == "workorder") {
            storeSignedInUser();
            demoWorld::signIn(10001);
            // Fixes the position, so the form's location check has one to send.
            LocationKit::shared().setPositionForTesting(GeoCoordinate{39.915, 116.404});
            QPointer<OrderTableViewController> form = new OrderTableViewController();
            form->setInstanceid("90001");
            form->setPid("41");
            form->setOrderNID("2");
            form->setIsInCity("1");
            form->setIsHaveGrid("0");
            showInNavigation(new ViewController())->pushViewController(form, false);
            settle();
            // The short form of an odd task needs one typed answer before it can be sent.
            if (form && form->widgetViewAt(0) && form->widgetViewAt(0)->textView())
                ui::type(form->widgetViewAt(0)->textView(), "fuzz");
            if (form && form->bottomBtn()) {
                ui::tap(form->bottomBtn());
                // A confirmation dialog may stand between the tap and the request; it is tapped
                // only if it appeared.
                if (QWidget* confirm = ui::findByText(window, "确认提交")) ui::tap(confirm);
            }
        } else if (name == "submitresult") {
            // The result of a submitted case: its review undone, then the task grabbed again.
            storeSignedInUser();
            demoWorld::signIn(10001);
            NavigationController* navigation = showInNavigation(new ViewController());
            // Two passes over fresh result screens: the first undoes the review and confirms it,
            // the second grabs the task again.
            for (bool undo : {true, false}) {
                QPointer<SubmitSuccessViewController> result = new SubmitSuccessViewController();
                result->setInstanceID("90002");
                result->setPid("1001");
                result->setCpId("5001");
                result->setCompId("301");
                result->setCaseJson(R"({"201":"fuzz"})");
                // Both callbacks are set to empty functions, so the screen has something to call
                // when it closes or grabs again.
                result->setColseCallBack([] {});
                result->setOnceMoreCallBack([](const QString&) {});
                navigation->topViewController()->presentViewController(result, false);
                if (undo) {
                    result->undoClick();
                    if (QWidget* confirm = ui::findByText(window, "确认撤销")) ui::tap(confirm);
                } else {
                    ui::tap(result->onceMoreButton());
                }
                settle();
                // The result screen is dismissed before the next pass, so the next one is
                // presented on the root again.
                if (result) result->dismissViewController(false);
            }
        } else if (name == "registration") {
            // A new number: checked, its code texted and checked, the account made.
            UserDefaults::standardUserDefaults().setObject("NO", "isOnline");
            launch();
            auto* navigation =
                qobject_cast<NavigationController*>(delegate->window()->rootViewController());
            auto* guide = navigation
                              ? qobject_cast<GuiderViewController*>(navigation->topViewController())
                              : nullptr;
            ASSERT_NE(guide, nullptr);
            // Goes through the guide screen's registration button, as a new user would.
            ui::tap(guide->nibRegisterButton());
            auto* numberStep = qobject_cast<RegistViewController*>(navigation->topViewController());
            ASSERT_NE(numberStep, nullptr);
            // Each registration run gets its own number: the first gives "139" plus "00000001",
            // that is 13900000001, and the next 13900000002. The dev back end therefore never sees
            // a number twice in one test.
            const QString number = QString("139%1").arg(++registrations_, 8, 10, QChar('0'));
            ui::type(numberStep->inputView()->textField(), number);
            ui::tap(numberStep->sureButton());
            settle();
            auto* codeStep = qobject_cast<RegistViewController*>(navigation->topViewController());
            // If the tap did not lead to a new step, as with a hostile answer, there is no code to
            // enter, and the trigger ends.
            if (!codeStep || codeStep == numberStep) return;
            // Enters the code that the dev back end logged for this very number.
            ui::type(codeStep->inputView()->textField(), textedCode(number));
            ui::tap(codeStep->sureButton());
        } else if (name == "wizard") {
            // The service regions of an employer (saved) and of a team creator (sent).
            storeSignedInUser();
            demoWorld::signIn(10001);
            NavigationController* navigation = showInNavigation(new ViewController());
            // Role 2 stands for the employer record and role 1 for the team creator's, as the type
            // set below shows.
            for (qint32 role : {2, 1}) {
                auto record = std::make_shared<IdentityModel>();
                record->setType(role == 2 ? "compA" : "compB");
                record->setUserName("李四");
                QPointer<SelectRegionViewController> step = new SelectRegionViewController();
                step->setID(role);
                step->setIdentityModel(record);
                auto* wizard = new NavigationController(step);
                wizard->setNavigationBarHidden(true);
                navigation->topViewController()->presentViewController(wizard, false);
                settle();
                // Acts only if the region list loaded with at least three entries and a province
                // in the third, so a hostile answer that left it short is skipped.
                if (step && step->dataSourceArray().size() > 2 &&
                    !step->dataSourceArray().at(2).province.isEmpty()) {
                    const IndexPath path = IndexPath::indexPathForRow(0, 2);
                    // Scrolled into view first, so that cellForRowAtIndexPath finds a cell for the
                    // row to tap.
                    step->tableView()->scrollToRowAtIndexPath(path, TableView::ScrollPositionMiddle,
                                                              false);
                    ui::processEvents();
                    if (TableCell* cell = step->tableView()->cellForRowAtIndexPath(path))
                        ui::tap(cell);
                    // The step is checked again, because the tap can have led to its deletion.
                    if (step) ui::tap(step->submitButton());
                }
                settle();
                // The wizard presented for this role is dismissed, so the next role presents on
                // the same root.
                navigation->topViewController()->dismissViewController(false);
            }
        } else if (name == "cities") {
            // The city list needs no screen; the shared tool sends the request on its own.
            CityRequestTool::sharedInstance()->getCityList();
        } else if (name == "location") {
            storeSignedInUser();
            // The shared tool checks the stored position against the business circles, sending its
            // requests without any screen.
            JudgeBussinessCycleTool::shareJudgeTool()->isUserLocationInBussinessCycle();
        } else if (name == "identity") {
            storeSignedInUser();
            demoWorld::signIn(10001);
            // A window exists before the check starts, so whatever the tool shows has one to
            // appear in.
            window = makeWindow();
            CheckIdentityTool::shareIdentityTool()->checkIdentityToolBlock([] {});
        } else if (name == "wallet") {
            storeSignedInUser();
            demoWorld::signIn(10001);
            NavigationController* navigation = showInNavigation(new ViewController());
            QPointer<WalletViewController> wallet = new WalletViewController();
            navigation->pushViewController(wallet, false);
            settle();
            // The money button opens the withdrawal screen. It is cast from the top of the stack
            // below, because a hostile answer may have stopped it from opening.
            if (wallet) ui::tap(wallet->extensionView()->moneyBtn());
            settle();
            if (auto* withdrawal =
                    qobject_cast<MoneyViewController*>(navigation->topViewController())) {
                // An amount and the stored password are filled in, so the withdrawal request is
                // sent rather than stopped by the form.
                withdrawal->textField1()->setText("10");
                withdrawal->textField2()->setText("vantiro123");
                ui::tap(withdrawal->withdrawButton());
                settle();
            }
            // Three list screens in turn: each is pushed, loaded, asked for its next page, and
            // popped back to the root before the next one.
            for (MoneyListViewController* list : std::initializer_list<MoneyListViewController*>{
                     new BillViewController(), new BalanceViewController(),
                     new AuditingViewController()}) {
                QPointer<MoneyListViewController> shown = list;
                navigation->pushViewController(list, false);
                settle();
                // The footer's refresh asks for the next page, the request that only a good first
                // page leads to in normal use.
                if (shown) shown->moneyTableView()->refreshFooter()->beginRefreshing();
                settle();
                navigation->popToRootViewController(false);
            }
        } else if (name == "messages") {
            storeSignedInUser();
            demoWorld::signIn(10001);
            NavigationController* navigation = showInNavigation(new ViewController());
            QPointer<MessageListViewController> list = new MessageListViewController();
            navigation->pushViewController(list, false);
            settle();
            // Open each message of the first page, answering the invitations on the way.
            for (int row = 0; list && row < std::min<qsizetype>(list->listArray().size(), 10);
                 ++row) {
                const IndexPath path = IndexPath::indexPathForRow(row, 0);
                // Scrolled to the top so the row's cell exists and can be tapped.
                list->listTable()->scrollToRowAtIndexPath(path, TableView::ScrollPositionTop,
                                                          false);
                ui::processEvents();
                ui::tap(list->listTable()->cellForRowAtIndexPath(path));
                settle();
                if (auto* content =
                        qobject_cast<MsgContentViewController*>(navigation->topViewController())) {
                    // The accept button is tapped only when it exists and is shown, which is the
                    // case for invitation messages.
                    if (content->acceptButton() && ui::isShown(content->acceptButton()))
                        ui::tap(content->acceptButton());
                    settle();
                    // Returns to the list and not to the root, so the next row can be opened.
                    navigation->popToViewController(list, false);
                }
            }
            // Deletes the first message through the table's delete action, which sends the delete
            // request.
            if (list && !list->listArray().isEmpty())
                list->commitDeleteForRowAtIndexPath(list->listTable(),
                                                    IndexPath::indexPathForRow(0, 0));
        } else if (name == "teams") {
            storeSignedInUser();
            demoWorld::signIn(10001);
            NavigationController* navigation = showInNavigation(new ViewController());
            QPointer<TeamListViewController> list = new TeamListViewController();
            navigation->pushViewController(list, false);
            settle();
            // Joins or leaves the team on top, confirming the alert.
            auto answerFooter = [navigation] {
                auto* page =
                    qobject_cast<TeamDetailViewController*>(navigation->topViewController());
                // Ends quietly when the top is not a team page or its footer is missing or
                // disabled, as after a hostile answer.
                if (!page || !page->footerButton() || !page->footerButton()->isEnabled()) return;
                ui::tap(page->footerButton());
                // Taps every button inside the page's alerts whose text matches one of the three
                // actions, confirming whichever alert the footer opened.
                for (VTAlertView* alert : page->view()->findChildren<VTAlertView*>())
                    for (QPushButton* button : alert->findChildren<QPushButton*>())
                        if (button->text() == "加入" || button->text() == "申请加入" ||
                            button->text() == "我要退出")
                            ui::tap(button);
                settle();
            };
            // Open each team, join or leave it, and confirm.
            for (int row = 0; list && row < std::min<qsizetype>(list->teamListArray().size(), 5);
                 ++row) {
                const IndexPath path = IndexPath::indexPathForRow(row, 0);
                list->teamListTableView()->scrollToRowAtIndexPath(
                    path, TableView::ScrollPositionTop, false);
                ui::processEvents();
                list->didSelectRowAtIndexPath(list->teamListTableView(), path);
                settle();
                answerFooter();
                // Returns to the list only if it still exists; popping to a deleted screen is not
                // attempted.
                if (list) navigation->popToViewController(list, false);
                settle();
            }
            if (!list) return;
            // Opens the search controller, whose search bar and result table are used below.
            list->searchTeam();
            if (SearchViewController* search = list->searchController()) {
                search->searchBar()->setText("推广");
                search->searchBarSearchButtonClicked();
                settle();
                // The first result is selected only when the search returned any.
                if (!search->dataArray().isEmpty())
                    search->didSelectRowAtIndexPath(search->searchResultTable(),
                                                    IndexPath::indexPathForRow(0, 0));
                settle();
                answerFooter();
            }
        } else if (name == "invite") {
            storeSignedInUser();
            demoWorld::signIn(10001);
            // Writes a contact book with two cards into the test's home. The variable set below
            // points the app's contact reading at this file.
            QFile book(homePath() + "/contacts.vcf");
            if (book.open(QIODevice::WriteOnly))
                book.write(
                    "BEGIN:VCARD\nN:李;明;;;\nTEL:13912340001\nEND:VCARD\n"
                    "BEGIN:VCARD\nN:;Bob;;;\nTEL:+86 139-0000-0002\nEND:VCARD\n");
            // Closed before the app reads it, so the written bytes are on disk.
            book.close();
            qputenv("VANTIRO_CONTACTS", book.fileName().toUtf8());
            NavigationController* navigation = showInNavigation(new ViewController());
            // The member list with its filter, then every channel of the member invitation, of
            // the team the demo user made (the "teams" trigger may have left the others; keys
            // are made only for a member).
            QPointer<TeamMemeberViewController> members = new TeamMemeberViewController();
            members->setTeamID("305");
            members->setTeamName("演示推广团队");
            members->setIsInTeam(true);
            navigation->pushViewController(members, false);
            settle();
            // The filter is switched on and then off, and each switch loads the members anew.
            if (members) members->changIsMy(true);
            settle();
            if (members) members->changIsMy(false);
            settle();
            // addMember is expected to push the method screen, which is then taken from the top of
            // the stack.
            if (members) members->addMember();
            QPointer<MethodViewController> method =
                qobject_cast<MethodViewController*>(navigation->topViewController());
            // Three rows in turn and then the first. Before each, the stack returns to the method
            // screen, since a row may have pushed another screen over it.
            for (int row : {1, 2, 3, 0}) {
                if (!method) break;
                navigation->popToViewController(method, false);
                method->didSelectRowAtIndexPath(method->tableView(),
                                                IndexPath::indexPathForRow(row, 0));
                settle();
            }
            // The registration's invitation of a new team, by its own requests.
            QPointer<InviteWayViewController> way = new InviteWayViewController();
            way->identityModel()->setUserId("10001");
            way->identityModel()->setUserName("演示用户");
            way->setTeamId("305");
            navigation->pushViewController(way, false);
            // Presses two of the screen's invitation buttons by their tags, returning to the
            // screen before each press.
            for (int tag : {1002, 1004}) {
                if (!way) break;
                navigation->popToViewController(way, false);
                way->inviteBtnClick(tag);
                settle();
            }
            // The variable is cleared at the end, so later runs read no contact book.
            qunsetenv("VANTIRO_CONTACTS");
        } else if (name == "profile") {
            // The profile loads itself; its name editor saves one value.
            storeSignedInUser();
            demoWorld::signIn(10001);
            // The profile screen is the root; it loads the profile when shown.
            NavigationController* navigation = showInNavigation(new UserInfoViewController());
            settle();
            QPointer<NameViewController> editor = new NameViewController();
            navigation->pushViewController(editor, false);
            ui::processEvents();
            if (editor && editor->field()) {
                editor->field()->setText("演示用户");
                // Saves the one typed value through the editor, which sends the update.
                editor->save();
            }
            settle();
        } else if (name == "workcity") {
            storeSignedInUser();
            demoWorld::signIn(10001);
            QPointer<WorkCityViewController> cities = new WorkCityViewController();
            // Supplies one city of the demo world, so the screen has something to show without
            // asking.
            cities->setCityArray({QJsonObject{{"cityCode", 131}, {"cityName", "北京市"}}});
            showInNavigation(new ViewController())->pushViewController(cities, false);
            settle();
            // Called by its name as it stands; it runs after the screen settled.
            if (cities) cities->chargePositionSetting();
        } else if (name == "feedback") {
            storeSignedInUser();
            demoWorld::signIn(10001);
            QPointer<FeedbackViewController> feedback = new FeedbackViewController();
            showInNavigation(new ViewController())->pushViewController(feedback, false);
            ui::processEvents();
            if (feedback && feedback->textView()) {
                feedback->textView()->setText("希望增加更多任务");
                // The right bar button's action sends the typed feedback.
                feedback->rightBarItemClick();
            }
        } else if (name == "verification") {
            // The details screen submits three photo keys for review.
            storeSignedInUser();
            demoWorld::signIn(10001);
            QPointer<DetailSureViewController> details = new DetailSureViewController();
            details->setName("张三");
            details->setCdNum("110101199003070011");
            details->setUsrIdFrontImg("upload/20260101/front_10001.jpg");
            details->setUsrIdBackImg("upload/20260101/back_10001.jpg");
            details->setUsrIdHandheldImg("upload/20260101/hand_10001.jpg");
            showInNavigation(new ViewController())->pushViewController(details, false);
            ui::processEvents();
            // Sends the details with the three photo keys. A screen it presents afterwards is
            // dismissed below, so the window closes cleanly.
            if (details) details->uploadMessage();
            settle();
            if (details && details->presentedViewController())
                details->dismissViewController(false);
        } else if (name == "map") {
            // The position's address, then a city's outlines on the map screen.
            storeSignedInUser();
            LocationKit::shared().setPositionForTesting(GeoCoordinate{39.915, 116.404});
            // Counts the address requests before starting, so the wait below looks for a new one
            // and not for earlier runs'.
            const qsizetype addresses = backend->requests("/map/regeo").size();
            LocationTool::shareTool()->startLZKLocation();
            ui::waitUntil([this, addresses] {
                // Also waits for the location tool's own replies, which settle() does not see
                // because they are not children of VTNetworkingTool.
                return backend->requests("/map/regeo").size() > addresses &&
                       LocationTool::shareTool()->findChildren<QNetworkReply*>().isEmpty();
            });
            QPointer<MapViewController> map = new MapViewController();
            map->setAreaLists("131");
            showInNavigation(new ViewController())->pushViewController(map, false);
            ui::processEvents();
            const qsizetype outlines = backend->requests("/map/district").size();
            if (map) map->searhArea("北京市");
            // map is captured as a QPointer, so a deleted map screen ends the wait at once.
            ui::waitUntil([this, map, outlines] {
                return !map || (backend->requests("/map/district").size() > outlines &&
                                map->findChildren<QNetworkReply*>().isEmpty());
            });
        } else if (name == "upload") {
            storeSignedInUser();
            // Held by a shared pointer, so the callback stays valid if it fires after the wait
            // timed out and trigger() returned.
            auto done = std::make_shared<bool>(false);
            VTImageUploadTool* tool = VTImageUploadTool::sharedInstance();
            tool->setUploadCallBack([done](bool, const QString&) { *done = true; });
            QImage photo(64, 48, QImage::Format_RGB32);
            photo.fill(Qt::darkCyan);
            tool->uploadIamge(photo);
            ui::waitUntil([done] { return *done; });
        } else if (name == "chat") {
            openChat();
        } else {
            // A name in the file that trigger() does not know is reported without ending the loop.
            ADD_FAILURE() << "no trigger named " << qPrintable(name)
                          << "; add it to ApiFuzzTest::trigger";
        }
    }

    // A market task: its description, share texts and a grab; then a grabbed case whose node
    // is not known yet, given up.
    void openTaskDetail() {
        // Taps the last button carrying the text, if any; the dialogs and sheets it targets may
        // never appear when an answer was hostile.
        const auto tapButton = [this](const QString& text) {
            const auto found = ui::findAllByText<QAbstractButton>(window, text);
            if (!found.isEmpty()) ui::tap(found.last());
        };
        // A market task of the demo world, given by its ids and count.
        auto market = std::make_shared<OrderHeaderModel>();
        market->pid = "1001";
        market->cpid = "5001";
        market->pcompid = "301";
        market->count = "10";
        QPointer<OrderDetailViewController> detail = new OrderDetailViewController();
        detail->setOrderModel(market);
        NavigationController* navigation = showInNavigation(new ViewController());
        navigation->pushViewController(detail, false);
        settle();
        // Sharing fetches the share texts; settled before the grab so the grab is asked on its
        // own.
        if (detail && detail->shareBtn()) ui::tap(detail->shareBtn());
        settle();
        if (detail && detail->grabBtn()) ui::tap(detail->grabBtn());
        tapButton("我要抢单");
        settle();
        // A copy of the market task marked as grabbed, with its own order id, so the page takes
        // the path of a case that has one.
        auto grabbed = std::make_shared<OrderHeaderModel>(*market);
        grabbed->orderType = 1;
        grabbed->orderID = "110011";
        QPointer<OrderDetailViewController> other = new OrderDetailViewController();
        other->setOrderModel(grabbed);
        navigation->pushViewController(other, false);
        settle();
        if (other && other->giveUpBtn()) ui::tap(other->giveUpBtn());
        // Confirms the give-up when its dialog appeared.
        tapButton("确定");
    }

    // The customer-service chat as the kit talks to it: sign-in, groups, a conversation, a
    // text, the survey, a human agent; then what the agent pushes, and a pushed file
    // downloaded.
    void openChat() {
        storeSignedInUser();
        // Listens for either outcome of the sign-in. Without one within waitUntil's default time,
        // the chat part of the run ends early.
        NotificationRecorder signIn({ChatKit::kLoginSucceed, ChatKit::kLoginErrorUser});
        ChatKit* kit = ChatKit::sharedInstance();
        kit->registerUser("fuzz-access-id", "演示用户", "10001");
        if (!ui::waitUntil([&] { return !signIn.posts.isEmpty(); })) return;
        // Counts the callbacks still due. Each answered() makes a fresh lambda sharing the count,
        // and its variadic parameters accept whatever the kit's callbacks pass. The shared pointer
        // keeps the count valid if a callback fires after this function returned.
        auto pending = std::make_shared<int>(0);
        const auto answered = [pending] { return [pending](auto&&...) { --*pending; }; };
        *pending += 5;
        kit->agentGroups(answered(), answered());
        kit->beginSession("1001", answered(), answered());
        kit->sendText("你好", answered(), answered());
        kit->surveyOptions(answered(), answered());
        kit->transferToHuman(answered(), answered());
        ui::waitUntil([pending] { return *pending == 0; });
        chat->agentSay("您好，人工客服为您服务。");
        // Pushes an image message whose address lies on the back end, so showing it requests the
        // image.
        chat->pushMessage({{"kind", "image"}, {"text", backend->baseUrl() + "images/a.jpg"}});
        chat->pushFile("说明.pdf", QByteArray(100 * 1024, 'p'));
        chat->endSession();
        QList<ChatMessage> files;
        // Rebuilds the list on each poll, so a file message is never counted twice; it waits up to
        // 3000 ms for at least one.
        ui::waitUntil(
            [kit, &files] {
                files.clear();
                for (const ChatMessage& message : kit->newestMessages(50))
                    if (message.kind == ChatMessageKind::kFile) files.append(message);
                return !files.isEmpty();
            },
            3000);
        for (const ChatMessage& file : files) {
            // Counted before each download starts, so the wait below holds until every download
            // has answered.
            ++*pending;
            kit->downloadFile(file, "fuzz-" + file.id, {}, answered(), answered());
        }
        ui::waitUntil([pending] { return *pending == 0; });
    }

    // The code the dev back end last texted to the number ("REG code for <number>: <code>").
    QString textedCode(const QString& number) {
        // Asks devServer directly through answer() and not over the network, so the code is read
        // as the dev back end logged it, untouched by hostile answers.
        Request sms;
        sms.method = "GET";
        sms.path = "/dev/sms";
        const QString log = QString::fromUtf8(devServer.answer(sms).body);
        const QRegularExpression pattern("code for " + number + ": ([0-9]+)");
        QString code = "000000";
        // The last match wins, as the loop overwrites the code on each one. For "REG code for
        // 13900000001: 482913", the result is "482913". Without a match it stays at "000000".
        for (auto it = pattern.globalMatch(log); it.hasNext();) code = it.next().captured(1);
        return code;
    }

    // The routes installed in SetUp live here. Every handler on `backend` asks it for the valid
    // answer first.
    backend::Server devServer;
    std::unique_ptr<backend::ChatService> chat;
    std::unique_ptr<AppDelegate> delegate;
    // A QPointer, so closeApp's delete does nothing when the window was already deleted elsewhere.
    QPointer<Window> window;
    // Counts the registration runs over the whole test, giving each one a new number.
    int registrations_ = 0;
};

TEST_F(ApiFuzzTest, EveryPathTakesHostileAnswersWithoutHarm) {
    // Every line of the file is read once; without lines the run has nothing to check, so the test
    // stops.
    const QList<ListedPath> paths = listedPaths();
    ASSERT_FALSE(paths.isEmpty());
    QStringList triggers;
    QSet<QString> listed;
    for (const ListedPath& entry : paths) {
        listed.insert(entry.path);
        // Keeps the triggers in the file's order, each once, so the timed runs cycle through them
        // in a fixed order.
        if (!triggers.contains(entry.trigger)) triggers.append(entry.trigger);
        // A listed path that the dev back end cannot answer would give the handlers nothing to
        // mutate, so each path is checked here.
        EXPECT_TRUE(devServer.hasRoute("/API/" + entry.path))
            << "the dev back end does not serve " << qPrintable(entry.path);
    }
    const quint32 runSeed = seed();
    // Printed so that a failing run can be repeated with the same seed.
    std::printf("fuzz seed %u (set VANTIRO_FUZZ_SEED to repeat another)\n", runSeed);
    HostileAnswers answers(runSeed);
    // The path whose answers are hostile in this run; the others get the dev back end's
    // answers, so the paths a screen sends only after a good answer are reached too.
    QString hostile;
    // One handler per listed path. Each forwards to devServer and mutates only when this path or
    // every path is hostile. `hostile` is captured by reference, so each run's new target takes
    // effect without installing the handlers again.
    for (const QString& path : listed)
        backend->onApi(path, [this, &answers, &hostile, path](const Request& request) {
            const Response valid = devServer.answer(request);
            return hostile == kEveryPath || hostile == path ? answers.mutate(valid) : valid;
        });
    for (const ServiceAnswer& service : serviceAnswers()) {
        if (!triggers.contains(service.trigger)) triggers.append(service.trigger);
        // Chat targets have no route; their frames go through the frame writer below.
        if (service.target.startsWith("chat:")) continue;
        backend->route(service.target, [this, &answers, &hostile,
                                        target = service.target](const Request& request) {
            const Response valid = devServer.answer(request);
            return hostile == kEveryPath || hostile == target ? answers.mutate(valid) : valid;
        });
    }
    // Frames of a hostile target are mutated; the others are written as compact JSON, unchanged.
    chat->setFrameWriter([&answers, &hostile](const QJsonObject& frame, const QString& answering) {
        return hostile == kEveryPath || hostile == chatTarget(answering)
                   ? answers.mutateFrame(frame)
                   : QString::fromUtf8(QJsonDocument(frame).toJson(QJsonDocument::Compact));
    });

    // First each path alone with each trigger that lists it, then each trigger with every
    // path hostile at once; then again with every path hostile until the time is up.
    QList<QPair<QString, QString>> runs;
    // Each file line becomes one run with only its own path hostile; then come the service
    // answers, then each trigger with every path hostile.
    for (const ListedPath& entry : paths) runs.append({entry.trigger, entry.path});
    for (const ServiceAnswer& service : serviceAnswers())
        runs.append({service.trigger, service.target});
    for (const QString& name : triggers) runs.append({name, kEveryPath});
    QElapsedTimer clock;
    clock.start();
    // Every queued run happens even past the budget. After that, runs cycle through the triggers
    // with every path hostile while time remains: with 20 triggers, run 57 uses triggers[17].
    for (qsizetype run = 0; run < runs.size() || clock.elapsed() < kBudgetMs; ++run) {
        const auto [name, target] =
            run < runs.size() ? runs[run] : qMakePair(triggers[run % triggers.size()], kEveryPath);
        SCOPED_TRACE(
            QString("run %1, trigger %2, hostile %3").arg(run).arg(name, target).toStdString());
        // Set before the trigger, so the app's very first request of the run already meets this
        // target's answers.
        hostile = target;
        trigger(name);
        // A run that does not settle is reported by listing its open requests, and closeApp still
        // follows.
        EXPECT_TRUE(settle()) << "requests still in flight: " << inFlight();
        closeApp();
        // An ASSERT that failed inside trigger() ends the test here, after the app was closed.
        if (HasFatalFailure()) return;
    }
    std::printf("fuzz requests %lld in %lld ms\n", qint64(backend->requests().size()),
                clock.elapsed());

    QSet<QString> sent;
    for (const Request& request : backend->requests())
        if (request.path.startsWith("/API/")) sent.insert(request.path.mid(5));
    // Checked in both directions: every listed path was sent, and every path sent is listed.
    for (const QString& path : listed)
        EXPECT_TRUE(sent.contains(path)) << "no trigger made the app send " << qPrintable(path);
    for (const QString& path : sent)
        EXPECT_TRUE(listed.contains(path))
            << "the app sent " << qPrintable(path) << ", which api-paths.txt does not list";
    // Map answers were requested at least once, so their hostile forms were reached.
    EXPECT_FALSE(backend->requests("/map/regeo").isEmpty());
    EXPECT_FALSE(backend->requests("/map/district").isEmpty());
    // The kit's sign-in, sending and downloading each reached the chat service at least once.
    for (const char* request : {"login", "send", "download"})
        EXPECT_GT(chat->count(request), 0) << "the kit never sent " << request;
    qsizetype puts = 0;
    // Counts uploads to storage, which only the upload trigger makes here, so the storage answers
    // were reached.
    for (const Request& request : backend->requests())
        if (request.method == "PUT" && request.path.startsWith("/storage/")) ++puts;
    EXPECT_GT(puts, 0);
}
