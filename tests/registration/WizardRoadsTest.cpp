/*
 * Walks each branch of the registration wizard by taps against the fake back end. It checks every
 * step's request, the final save, the stored role and how the wizard ends. SetUp queues replies
 * for the step requests and counts the window's root changes. reach returns each next step and
 * records it, so expectScreensGone can wait until every screen reached and the role choice are
 * deleted. answers strips the user keys off the per-step requests, so each test compares only what
 * each step sent. Other tests cover the skip link, closing and reopening the wizard, a reply that
 * arrives after closing, long skill texts and the role prompt over the main screens.
 */
#include <QJsonArray>
#include <QJsonDocument>

#include "app/ScreenRegistry.h"
#include "kits/ShareKit.h"
#include "platform/AlertController.h"
#include "platform/UserDefaults.h"
#include "registration/AgeViewController.h"
#include "registration/BusinessCell.h"
#include "registration/BusinessViewController.h"
#include "registration/ChoseRegionViewController.h"
#include "registration/CompanyNameViewController.h"
#include "registration/HeadIconViewController.h"
#include "registration/InviteMethodViewController.h"
#include "registration/JobTimeViewController.h"
#include "registration/PersonNameViewController.h"
#include "registration/PositionViewController.h"
#include "registration/RoleChooseViewController.h"
#include "registration/SelectRegionViewController.h"
#include "registration/SexViewController.h"
#include "registration/SuccessViewController.h"
#include "registration/TaskTypeViewController.h"
#include "registration/TeamIconViewController.h"
#include "registration/TeamNameViewController.h"
#include "registration/ToDoViewController.h"
#include "registration/WizardSupport.h"
#include "registration/WizardTestData.h"
#include "shell/IDView.h"
#include "shell/VTTabbarController.h"
#include "support/FakeStorage.h"
#include "support/Leaving.h"
#include "teams/InviteWayViewController.h"

using backend::Response;

// Each branch of the wizard walked by taps from the role choice after account creation,
// against the fake back end: every step's request, the final save, and the end on the main
// screens (or at the invitation of the new team).
class WizardRoadsTest : public WizardTest {
protected:
    void SetUp() override {
        WizardTest::SetUp();
        ScreenRegistry::registerScreens();
        storage = std::make_unique<FakeStorage>(*backend);
        // Starts every test with the role "NO" stored, so any other value later must come from a
        // save.
        UserDefaults::standardUserDefaults().setObject("NO", "type");
        // Every per-step answer is accepted with code 0; saveIdentityInfo is queued by each test
        // just before its last step, so an early save would get no answer.
        backend->replyEnvelope("User/updateIdentityInfo", 0);
        backend->replyEnvelope("Frame/GetAllSku", "0", "", wizardtest::categories());
        backend->replyEnvelope("Frame/GetCityOrder", 0, "", wizardtest::workCities());
        backend->replyEnvelope("Frame/GetCity", 0, "", wizardtest::regions());
        backend->replyEnvelope("Comp/checkCompName", 0, "", "1");

        makeWizardWindow();
        choice = new RoleChooseViewController();
        window->setRootViewController(new NavigationController(choice));
        // Counts each root switch, so tests can tell the wizard ended with exactly one and none
        // came before.
        QObject::connect(window, &Window::rootChanged, [this] { ++rootChanges; });
        ui::processEvents();
    }

    // The wizard's top screen once it is a T (and the step's requests have ended).
    template <class T>
    T* reach() {
        T* step = nullptr;
        EXPECT_TRUE(ui::waitUntil([&] {
            // When the wizard comes from the role prompt, wizardPresenter is set and polled in
            // place of the role choice.
            ViewController* presenter = wizardPresenter ? wizardPresenter.data() : choice.data();
            auto* navigation = qobject_cast<NavigationController*>(
                presenter ? presenter->presentedViewController() : nullptr);
            step = navigation ? qobject_cast<T*>(navigation->topViewController()) : nullptr;
            return step != nullptr;
        })) << T::staticMetaObject.className();
        ui::waitForRequestsToFinish();
        // Every step reached is kept as a weak pointer for expectScreensGone.
        if (step) screens.append(step);
        return step;
    }
    // Card steps name their cards choiceCard plus a tag; the tag picks the card, and the tests
    // read its meaning only from the answers sent.
    void tapCard(QWidget* screen, int tag) {
        ASSERT_NE(screen, nullptr);
        regtest::tapInWindow(screen->findChild<QWidget*>(QString("choiceCard%1").arg(tag)));
    }
    // The bodies of every per-answer request, in order, without the three shared keys.
    QList<QJsonObject> answers() const {
        QList<QJsonObject> bodies;
        for (const backend::Request& request : backend->apiRequests("User/updateIdentityInfo")) {
            QJsonObject body = request.json;
            // Every request must carry user 42 and its mobile; take removes them, so only type and
            // the step's own answer are left to compare.
            EXPECT_EQ(body.take("userId"), QJsonValue(42));
            EXPECT_EQ(body.take("mobile"), QJsonValue("13912345678"));
            bodies.append(body);
        }
        return bodies;
    }
    // The employer's steps from the name to the success screen.
    SuccessViewController* walkTheEmployerWizard() {
        typeAndGoOn(reach<PersonNameViewController>(), "王经理");
        tapCard(reach<SexViewController>()->view(), 1001);
        typeAndGoOn(reach<CompanyNameViewController>(), "四方传媒");
        typeAndGoOn(reach<PositionViewController>(), "市场总监");
        TaskTypeViewController* taskType = reach<TaskTypeViewController>();
        // Returns null if the task type, to-do or region step never comes, so the caller's
        // ASSERT_NE stops the test there.
        if (!taskType) return nullptr;
        // The second task type row, which the expectations show as skuList "20".
        tapRow(taskType->tableView(), 0, 1);
        ToDoViewController* todo = reach<ToDoViewController>();
        if (!todo) return nullptr;
        wizardtest::paste(todo->textView(), "地推");
        regtest::tapInWindow(todo->nextButton());
        SelectRegionViewController* regions = reach<SelectRegionViewController>();
        if (!regions) return nullptr;
        // Row (1, 0) is the first hot city; the save carries cityList "1".
        tapRow(regions->tableView(), 1, 0);
        // Queued only now, so the save is answered just on this last step.
        backend->replyEnvelope("User/saveIdentityInfo", 0);
        regtest::tapInWindow(regions->submitButton());
        return reach<SuccessViewController>();
    }
    void expectScreensGone() {
        // Done only once every reached screen and the role choice have been deleted, not merely
        // hidden.
        EXPECT_TRUE(ui::waitUntil([&] {
            for (const auto& screen : screens)
                if (screen) return false;
            return !choice;
        }));
    }

    std::unique_ptr<FakeStorage> storage;
    QPointer<RoleChooseViewController> choice;
    // The screen the wizard is presented from when it is not the role choice.
    QPointer<ViewController> wizardPresenter;
    QList<QPointer<ViewController>> screens;
    int rootChanges = 0;
};

TEST_F(WizardRoadsTest, TheIndividualWalksFromTheNameToTheMainScreens) {
    regtest::tapInWindow(choice->identityView()->personView());
    typeAndGoOn(reach<PersonNameViewController>(), "张 三");
    // Card 1002 yields sex "1" in the answers below.
    tapCard(reach<SexViewController>()->view(), 1002);
    AgeViewController* age = reach<AgeViewController>();
    // The birth date shown is left unchanged, and both the step and the save must send that same
    // text.
    const QString birth = age->dateLabel()->text();
    regtest::tapInWindow(age->nextButton());
    regtest::tapInWindow(reach<HeadIconViewController>()->nextButton());
    BusinessViewController* business = reach<BusinessViewController>();
    // Rows 2 then 0; skuList keeps that tap order as "30,10".
    tapRow(business->tableView(), 0, 2);
    tapRow(business->tableView(), 0, 0);
    regtest::tapInWindow(business->nextButton());
    // Card 1003 yields workTime "3", a string in the step's request but the number 3 in the final
    // save.
    tapCard(reach<JobTimeViewController>()->view(), 1003);
    ChoseRegionViewController* cities = reach<ChoseRegionViewController>();
    tapRow(cities->tableView(), 2, 0);
    backend->replyEnvelope("User/saveIdentityInfo", 0);
    regtest::tapInWindow(cities->submitButton());

    ASSERT_TRUE(ui::waitUntil(
        [&] { return qobject_cast<VTTabbarController*>(window->rootViewController()); }));
    // The head picture is the only upload; its storage key is what headPortrait must carry.
    ASSERT_EQ(storage->objects().size(), 1);
    const QString head = storage->objects()[0].key;
    EXPECT_EQ(answers(), (QList<QJsonObject>{{{"type", "master"}, {"userName", "张 三"}},
                                             {{"type", "master"}, {"sex", "1"}},
                                             {{"type", "master"}, {"birth", birth}},
                                             {{"type", "master"}, {"headPortrait", head}},
                                             {{"type", "master"}, {"skuList", "30,10"}},
                                             {{"type", "master"}, {"workTime", "3"}}}));
    EXPECT_EQ(backend->lastApiBody("User/saveIdentityInfo"), (QJsonObject{{"userId", 42},
                                                                          {"mobile", "13912345678"},
                                                                          {"type", "master"},
                                                                          {"userName", "张 三"},
                                                                          {"sex", "1"},
                                                                          {"birth", birth},
                                                                          {"skuList", "30,10"},
                                                                          {"cityList", "131"},
                                                                          {"workTime", 3},
                                                                          {"headPortrait", head}}));
    EXPECT_EQ(UserDefaults::standardUserDefaults().stringForKey("type"), "master");
    // isOnline YES and one root change show that the wizard ended straight on the tab bar, with no
    // success screen in between.
    EXPECT_EQ(UserDefaults::standardUserDefaults().stringForKey("isOnline"), "YES");
    EXPECT_EQ(rootChanges, 1);
    expectScreensGone();
}

// A skill's name and introduction too long for their row end with an ellipsis that fits in
// it, as the individual meets them on the way through the wizard; a short one shows whole.
TEST_F(WizardRoadsTest, SkillRowsEndTextsTooLongForThemWithAnEllipsis) {
    const QString name = "商超门店地推与校园扫码推广服务专员";
    const QString introduction = "在商场超市门口向顾客派发传单并讲解活动内容，引导顾客扫码关注";
    // Only the first category's name and introduction are lengthened; the second row keeps its
    // short texts as the uncut case.
    QJsonArray categories = wizardtest::categories();
    QJsonObject first = categories[0].toObject();
    first["Name"] = name;
    first["Introduce"] = introduction;
    categories[0] = first;
    backend->replyEnvelope("Frame/GetAllSku", "0", "", categories);
    regtest::tapInWindow(choice->identityView()->personView());
    typeAndGoOn(reach<PersonNameViewController>(), "张 三");
    tapCard(reach<SexViewController>()->view(), 1002);
    regtest::tapInWindow(reach<AgeViewController>()->nextButton());
    regtest::tapInWindow(reach<HeadIconViewController>()->nextButton());
    BusinessViewController* business = reach<BusinessViewController>();
    ASSERT_NE(business, nullptr);
    // Four rows must have loaded and laid out before any cell is read.
    ASSERT_TRUE(ui::waitUntil([&] { return business->businessArray().size() == 4; }));
    ui::processEvents();

    struct Case {
        int row;
        QString title;
        QString subtitle;
        bool cut;
    } cases[] = {{0, name, introduction, true}, {1, "扫码", "简介", false}};
    for (const Case& c : cases) {
        auto* cell = qobject_cast<BusinessCell*>(
            business->tableView()->cellForRowAtIndexPath(IndexPath::indexPathForRow(c.row, 0)));
        ASSERT_NE(cell, nullptr) << c.row;
        const QPair<QLabel*, QString> lines[] = {{cell->titleLabel(), c.title},
                                                 {cell->subTitleLabel(), c.subtitle}};
        for (const auto& [label, whole] : lines) {
            SCOPED_TRACE(whole.toStdString());
            EXPECT_EQ(label->text(), whole);
            // The fitting text is what the label's font gives for its content width with the
            // ellipsis at the right; it ends in U+2026 only in the long case.
            const QString fitting = label->fontMetrics().elidedText(whole, Qt::ElideRight,
                                                                    label->contentsRect().width());
            EXPECT_EQ(fitting.endsWith(QChar(0x2026)), c.cut) << fitting.toStdString();
            // What the row shows is what a label of the fitting text shows.
            const QImage shown = window->grab(ui::frameInWindow(label)).toImage();
            // Swapping in the fitting text and back lets one label be grabbed both ways; restoring
            // the whole text leaves the next pass unchanged.
            label->setText(fitting);
            const QImage asFitting = window->grab(ui::frameInWindow(label)).toImage();
            label->setText(whole);
            EXPECT_TRUE(shown == asFitting) << "the row cuts the text otherwise";
        }
    }
}

TEST_F(WizardRoadsTest, TheEmployerWalksFromTheNameToTheSuccessScreen) {
    regtest::tapInWindow(choice->identityView()->employerView());
    SuccessViewController* success = walkTheEmployerWizard();
    ASSERT_NE(success, nullptr);

    // The company name is checked with the server before the wizard goes on.
    EXPECT_EQ(backend->lastApiBody("Comp/checkCompName"), (QJsonObject{{"compName", "四方传媒"}}));
    EXPECT_EQ(answers(), (QList<QJsonObject>{{{"type", "compA"}, {"userName", "王经理"}},
                                             {{"type", "compA"}, {"sex", "0"}},
                                             {{"type", "compA"}, {"pdName", "四方传媒"}},
                                             {{"type", "compA"}, {"position", "市场总监"}},
                                             {{"type", "compA"}, {"skuList", "20"}},
                                             {{"type", "compA"}, {"demand", "地推"}}}));
    EXPECT_EQ(backend->lastApiBody("User/saveIdentityInfo"), (QJsonObject{{"userId", 42},
                                                                          {"mobile", "13912345678"},
                                                                          {"type", "compA"},
                                                                          {"userName", "王经理"},
                                                                          {"sex", "0"},
                                                                          {"pdName", "四方传媒"},
                                                                          {"position", "市场总监"},
                                                                          {"skuList", "20"},
                                                                          {"demand", "地推"},
                                                                          {"cityList", "1"}}));
    EXPECT_EQ(UserDefaults::standardUserDefaults().stringForKey("type"), "compA");
    // No root change yet: the success screen waits for its home button.
    EXPECT_EQ(rootChanges, 0);

    regtest::tapInWindow(success->homeButton());
    ASSERT_TRUE(ui::waitUntil(
        [&] { return qobject_cast<VTTabbarController*>(window->rootViewController()); }));
    EXPECT_EQ(rootChanges, 1);
    expectScreensGone();
}

TEST_F(WizardRoadsTest, TheTeamCreatorWalksFromTheNameThroughTheInvitationToTheMainScreens) {
    regtest::tapInWindow(choice->identityView()->teamView());
    typeAndGoOn(reach<PersonNameViewController>(), "李队长");
    tapCard(reach<SexViewController>()->view(), 1001);
    AgeViewController* age = reach<AgeViewController>();
    const QString birth = age->dateLabel()->text();
    regtest::tapInWindow(age->nextButton());
    regtest::tapInWindow(reach<HeadIconViewController>()->nextButton());
    // The emoji in the team name must reach pdName and the share title unchanged.
    typeAndGoOn(reach<TeamNameViewController>(), "先锋小队🚀");
    TeamIconViewController* teamIcon = reach<TeamIconViewController>();
    wizardtest::pickAlbumPictureAndGoOn(teamIcon);
    BusinessViewController* business = reach<BusinessViewController>();
    tapRow(business->tableView(), 0, 1);
    regtest::tapInWindow(business->nextButton());
    SelectRegionViewController* regions = reach<SelectRegionViewController>();
    tapRow(regions->tableView(), 1, 0);
    regtest::tapInWindow(regions->submitButton());
    InviteMethodViewController* method = reach<InviteMethodViewController>();
    // The save's reply carries the new team's id 543, which the invitation then holds as the
    // string "543".
    backend->replyEnvelope("User/saveIdentityInfo", 0, "", 543);
    tapRow(method->tableView(), 0, 1);
    InviteWayViewController* invitation = reach<InviteWayViewController>();
    ASSERT_NE(invitation, nullptr);

    // Two uploads, the head and team pictures; their keys come from the fourth and sixth answers,
    // and both must be in tk-image under different keys.
    ASSERT_EQ(storage->objects().size(), 2);
    const QList<QJsonObject> sent = answers();
    ASSERT_EQ(sent.size(), 8);
    const QString head = sent[3].value("headPortrait").toString();
    const QString team = sent[5].value("compHeadPortrait").toString();
    EXPECT_TRUE(storage->object("tk-image", head).has_value());
    EXPECT_TRUE(storage->object("tk-image", team).has_value());
    EXPECT_NE(head, team);
    EXPECT_EQ(sent, (QList<QJsonObject>{{{"type", "compB"}, {"userName", "李队长"}},
                                        {{"type", "compB"}, {"sex", "0"}},
                                        {{"type", "compB"}, {"birth", birth}},
                                        {{"type", "compB"}, {"headPortrait", head}},
                                        {{"type", "compB"}, {"pdName", "先锋小队🚀"}},
                                        {{"type", "compB"}, {"compHeadPortrait", team}},
                                        {{"type", "compB"}, {"skuList", "20"}},
                                        {{"type", "compB"}, {"cityList", "1"}}}));
    // Besides the answers, the save carries joinType 2 and both picture keys.
    EXPECT_EQ(backend->lastApiBody("User/saveIdentityInfo"),
              (QJsonObject{{"userId", 42},
                           {"mobile", "13912345678"},
                           {"type", "compB"},
                           {"userName", "李队长"},
                           {"sex", "0"},
                           {"birth", birth},
                           {"skuList", "20"},
                           {"pdName", "先锋小队🚀"},
                           {"cityList", "1"},
                           {"joinType", 2},
                           {"headPortrait", head},
                           {"compHeadPortrait", team}}));
    EXPECT_EQ(invitation->teamId(), "543");
    EXPECT_EQ(invitation->identityModel(), choice->identityModel());
    EXPECT_EQ(UserDefaults::standardUserDefaults().stringForKey("type"), "compB");
    // The success toast but no root change: the wizard stays on the invitation.
    EXPECT_TRUE(ui::toasts().contains("设置成功"));
    EXPECT_EQ(rootChanges, 0);

    // The new team invites by WeChat with the names typed in the wizard, and opens its QR code.
    backend->replyEnvelope(
        "MobileBusi/GetShareInfoResponse", 0, "",
        QJsonArray{QJsonObject{{"type", "100901"},
                               {"linkUrl", "http://127.0.0.1/invite/team"},
                               {"title", "$USER$邀请您加入$COMP$"},
                               {"content", "$SN$邀请您: $linkUrl$"},
                               {"iconUrl", "http://127.0.0.1/teams/picture/0.svg"}}});
    backend->replyEnvelope("Frame/getShortParam", 0, "", "K7 2+");
    regtest::tapInWindow(invitation->tileWithTag(1002));
    ASSERT_TRUE(ui::waitUntil([] { return ShareKit::shares().size() == 1; }));
    // The template is asked for by its type as a number, with kind 1.
    EXPECT_EQ(backend->lastApiBody("MobileBusi/GetShareInfoResponse"),
              (QJsonObject{{"type", 100901}, {"kind", 1}}));
    // The short param request sends its data as a JSON string naming inviter 42 and team 543.
    EXPECT_EQ(QJsonDocument::fromJson(
                  backend->lastApiBody("Frame/getShortParam").value("data").toString().toUtf8())
                  .object(),
              (QJsonObject{
                  {"invitecode", 42}, {"compId", 543}, {"isUrl", 1}, {"isTeam", 1}, {"isSec", 0}}));
    const ShareKit::Share shared = ShareKit::shares().first();
    EXPECT_EQ(shared.title, "李队长邀请您加入先锋小队🚀");
    EXPECT_EQ(shared.text, "李队长邀请您: http://127.0.0.1/invite/team?p=K7%202%2B");
    EXPECT_EQ(shared.url.toString(QUrl::FullyEncoded), "http://127.0.0.1/invite/team?p=K7%202%2B");
    AlertController* told = nullptr;
    ASSERT_TRUE(ui::waitUntil([&] { return (told = window->findChild<AlertController*>()); }));
    EXPECT_EQ(told->message(), "分享成功");
    // The share's alert is closed by its first action, and its removal is waited for before the
    // done button is tapped.
    told->tapAction(0);
    ui::waitUntil([&] { return window->findChild<AlertController*>() == nullptr; });

    // "取消" in the closing reminder keeps the invitation; "我已邀请" ends the wizard.
    regtest::tapInWindow(invitation->doneButton());
    QPushButton* stay = nullptr;
    ASSERT_TRUE(ui::waitUntil([&] {
        stay = ui::findAllByText<QPushButton>(window, "取消").value(0);
        return stay != nullptr;
    }));
    regtest::tapInWindow(stay);
    ASSERT_TRUE(
        ui::waitUntil([&] { return ui::findAllByText<QPushButton>(window, "取消").isEmpty(); }));
    // reach returning the same screen proves 取消 left the invitation on top.
    EXPECT_EQ(reach<InviteWayViewController>(), invitation);

    // The second done tap brings the reminder back; its 我已邀请 button ends the wizard on the tab bar
    // with one root change.
    regtest::tapInWindow(invitation->doneButton());
    QPushButton* invited = nullptr;
    ASSERT_TRUE(ui::waitUntil([&] {
        invited = ui::findAllByText<QPushButton>(window, "我已邀请").value(0);
        return invited != nullptr;
    }));
    regtest::tapInWindow(invited);
    ASSERT_TRUE(ui::waitUntil(
        [&] { return qobject_cast<VTTabbarController*>(window->rootViewController()); }));
    EXPECT_EQ(rootChanges, 1);
    expectScreensGone();
}

// The role choice fills the white screen with its grey content from the top, over the whole
// width and at least down to the bottom.
TEST_F(WizardRoadsTest, TheRoleChoiceCoversItsWhiteScreen) {
    EXPECT_EQ(choice->view()->palette().color(QPalette::Window), QColor(Qt::white));
    IdentityView* content = choice->identityView();
    EXPECT_EQ(content->backgroundColor(), QColor("#F0F0F0"));
    const QRect frame = ui::frameInWindow(content);
    EXPECT_EQ(frame.topLeft(), QPoint(0, 0));
    EXPECT_EQ(frame.width(), window->width());
    // bottom() is inclusive for both rects, so >= means the grey reaches the window's last pixel
    // row.
    EXPECT_GE(frame.bottom(), window->rect().bottom());
    EXPECT_TRUE(regtest::takesTaps(choice->identityView()->skipButton()));
}

// The skip link leaves for the main screens without a role: only "isOnline" is written, and
// a later "ChangeRoot" finds the main screens in place and changes nothing.
TEST_F(WizardRoadsTest, TheSkipLinkEntersTheAppWithoutARole) {
    UserDefaults& defaults = UserDefaults::standardUserDefaults();
    // Removed first, so the YES below can only come from the skip.
    defaults.removeObjectForKey("isOnline");
    regtest::tapInWindow(choice->identityView()->skipButton());
    ASSERT_TRUE(ui::waitUntil(
        [&] { return qobject_cast<VTTabbarController*>(window->rootViewController()); }));
    EXPECT_EQ(defaults.stringForKey("isOnline"), "YES");
    // The role stays "NO" while the user id is stored as "42".
    EXPECT_EQ(defaults.stringForKey("type"), "NO");
    EXPECT_EQ(defaults.stringForKey("userID"), "42");
    EXPECT_EQ(rootChanges, 1);
    EXPECT_TRUE(ui::waitUntil([&] { return !choice; })) << "the registration stack is released";

    ViewController* tabs = window->rootViewController();
    // With isOnline removed again, a ChangeRoot must leave both the root and the default
    // untouched.
    defaults.removeObjectForKey("isOnline");
    NotificationCenter::defaultCenter().post("ChangeRoot");
    ui::processEvents();
    EXPECT_EQ(window->rootViewController(), tabs);
    EXPECT_EQ(rootChanges, 1);
    EXPECT_FALSE(defaults.hasKey("isOnline"));
}

// A person wizard closed on its first step, then the team card: the one record now carries
// the team's role, the team wizard opens at index 1, and its end switches the root once.
TEST_F(WizardRoadsTest, AClosedWizardLeavesTheChoiceOpenForAnotherRole) {
    regtest::tapInWindow(choice->identityView()->personView());
    PersonNameViewController* person = reach<PersonNameViewController>();
    ASSERT_NE(person, nullptr);
    // The shared record takes the role as soon as a card is tapped.
    EXPECT_EQ(choice->identityModel()->type(), "master");
    regtest::tapInWindow(ui::findByName<QPushButton>(person->view(), "closeButton"));
    ASSERT_TRUE(ui::waitUntil([&] { return choice->presentedViewController() == nullptr; }));

    regtest::tapInWindow(choice->identityView()->teamView());
    PersonNameViewController* team = reach<PersonNameViewController>();
    ASSERT_NE(team, nullptr);
    // A new wizard, at ID 1 for the team, sharing the role choice's single record, which now says
    // compB.
    EXPECT_NE(team, person);
    EXPECT_EQ(team->ID(), 1);
    EXPECT_EQ(team->identityModel(), choice->identityModel());
    EXPECT_EQ(choice->identityModel()->type(), "compB");

    // What the team wizard's last screen posts during registration.
    NotificationCenter::defaultCenter().post("ChangeRoot");
    ASSERT_TRUE(ui::waitUntil(
        [&] { return qobject_cast<VTTabbarController*>(window->rootViewController()); }));
    EXPECT_EQ(rootChanges, 1);
    EXPECT_EQ(UserDefaults::standardUserDefaults().stringForKey("isOnline"), "YES");
    // type stays "NO": a ChangeRoot alone saves no role.
    EXPECT_EQ(UserDefaults::standardUserDefaults().stringForKey("type"), "NO");
    expectScreensGone();
}

// The name goes without an overlay, so the user may close the wizard before its answer comes:
// the closed wizard takes no further step, also when the answer comes before the event loop
// deletes it, and the role choice opens a new wizard at its name.
TEST_F(WizardRoadsTest, AWizardClosedBeforeTheNameIsAnsweredTakesNoFurtherStep) {
    for (const bool beforeDeletion : {false, true}) {
        SCOPED_TRACE(beforeDeletion ? "answered before the deletion" : "answered after it");
        // Holds back the reply to the name, so the wizard can be closed while its request is still
        // out.
        backend->holdBack("User/updateIdentityInfo", Response::envelope("0", ""));
        regtest::tapInWindow(choice->identityView()->personView());
        PersonNameViewController* person = reach<PersonNameViewController>();
        ASSERT_NE(person, nullptr);
        const QPointer<NavigationController> closed(person->navigationController());
        typeAndGoOn(person, "李四");
        // The request must be held before close is tapped, or the answer could come first.
        ASSERT_TRUE(ui::waitUntil([&] { return backend->heldCount() == 1; }));
        auto* close = ui::findByName<QPushButton>(person->view(), "closeButton");
        // One run taps close without letting deferred deletions run, so the answer meets a wizard
        // still alive; the other waits until the wizard is deleted.
        if (beforeDeletion) {
            ui::tapOnWindowKeepingDeletions(close);
        } else {
            regtest::tapInWindow(close);
            ASSERT_TRUE(ui::waitUntil([&] { return closed.isNull(); }));
        }
        EXPECT_EQ(choice->presentedViewController(), nullptr);

        backend->releaseHeld();
        // The wizard still alive must hold only the name step, so the late answer pushed nothing.
        if (beforeDeletion) {
            ASSERT_TRUE(ui::waitForRequestsKeepingDeletions());
            ASSERT_TRUE(closed) << "the wizard went before its answer came";
            EXPECT_EQ(closed->viewControllers(), QList<ViewController*>{person});
        }
        ASSERT_TRUE(ui::waitForRequestsToFinish());
        EXPECT_TRUE(ui::waitUntil([&] { return closed.isNull(); }));
        // One request per run; clearing the log resets the count for the next run.
        EXPECT_EQ(backend->apiCount("User/updateIdentityInfo"), 1);
        backend->clearLog();
    }
    // After both runs the role choice still opens a fresh wizard at its name.
    regtest::tapInWindow(choice->identityView()->personView());
    EXPECT_NE(reach<PersonNameViewController>(), nullptr);
}

// Over the main screens, the role prompt that the market's role check brings up starts the
// same wizard; its end posts "dismissView", which takes the prompt away, and the main screens
// stay the root.
TEST_F(WizardRoadsTest, TheWizardFromTheRolePromptEndsWithThePromptGone) {
    // checkIdentity answering type "no" makes the tab bar show the role prompt.
    backend->replyEnvelope("User/checkIdentity", 0, "", QJsonObject{{"type", "no"}});
    auto* tabs = new VTTabbarController();
    window->setRootViewController(tabs);
    // Reset after the tab bar becomes root, so only later changes count.
    rootChanges = 0;
    IDView* prompt = nullptr;
    ASSERT_TRUE(ui::waitUntil([&] {
        prompt = tabs->view()->findChild<IDView*>();
        return prompt && ui::isShown(prompt);
    }));
    // The prompt's delegate is the screen that presents the wizard; reach polls it from here on.
    wizardPresenter = dynamic_cast<RootViewController*>(prompt->identityDelegate());
    ASSERT_NE(wizardPresenter, nullptr);
    ASSERT_EQ(prompt->roleViews().size(), 3);
    // The third role view opens the employer wizard, as the saved compA shows.
    regtest::tapInWindow(prompt->roleViews()[2]);
    SuccessViewController* success = walkTheEmployerWizard();
    ASSERT_NE(success, nullptr);
    EXPECT_EQ(backend->lastApiBody("User/saveIdentityInfo").value("type"), "compA");
    EXPECT_TRUE(ui::isShown(prompt)) << "under the wizard until its end";

    regtest::tapInWindow(success->homeButton());
    // The home button must take both the prompt and the wizard away while the tab bar stays the
    // root.
    EXPECT_TRUE(ui::waitUntil([&] {
        return tabs->view()->findChild<IDView*>() == nullptr &&
               wizardPresenter->presentedViewController() == nullptr;
    }));
    EXPECT_EQ(window->rootViewController(), tabs);
    EXPECT_EQ(rootChanges, 0);
    EXPECT_EQ(UserDefaults::standardUserDefaults().stringForKey("type"), "compA");
    expectScreensGone();
}
