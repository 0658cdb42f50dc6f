/*
 * These tests cover OrderTableViewController end to end. A form definition and optional stored
 * answers are served for case "5001", and the controller is pushed on a navigation stack in a 375
 * x 667 window. The worker's actions are replayed through the window: typing, choosing, dragging
 * and tapping. The tests check each widget kind's layout, answers restored from the back end or
 * from a local draft in FormDataManager, locking on redone cases, checks before submitting, the
 * body sent to Case/subCase, location and business-circle gating, the amount shown, and when
 * leaving asks to keep a draft. Fixture helpers wrap the pop-ups (Multiselect, VTAlertView, date
 * picker) so that each test reads as the worker's steps.
 */
#include <QJsonArray>
#include <QJsonDocument>
#include <QLabel>
#include <QPushButton>
#include <QSignalSpy>

#include "FormFixtures.h"
#include "FormTestSupport.h"
#include "cases/FormDataManager.h"
#include "kits/AnalyticsKit.h"
#include "kits/LocationKit.h"
#include "mytasks/Multiselect.h"
#include "mytasks/OrderTableViewController.h"
#include "mytasks/SubmitSuccessViewController.h"
#include "mytasks/ViewStyle.h"
#include "mytasks/WidgetModel.h"
#include "mytasks/WidgetView.h"
#include "platform/AlertController.h"
#include "platform/Application.h"
#include "platform/Clock.h"
#include "platform/DatePicker.h"
#include "platform/Keyboard.h"
#include "platform/NavigationController.h"
#include "platform/NotificationCenter.h"
#include "platform/Screen.h"
#include "platform/ShownText.h"
#include "platform/TextView.h"
#include "platform/Window.h"
#include "services/QWDatePicker.h"
#include "services/VTAlertView.h"
#include "services/VTNetworkingTool.h"
#include "shell/RootScreens.h"
#include "support/AppTest.h"
#include "support/HostileTexts.h"
#include "support/SpinButtons.h"
#include "support/Toasts.h"

using formFixtures::everyWidget;
using formFixtures::items;
using formFixtures::kAddress;
using formFixtures::serveForm;
using formFixtures::settlePosition;
using formFixtures::store;
using formFixtures::stored;
using formFixtures::text;

class OrderTableViewControllerTest : public AppTest {
public:
    void SetUp() override {
        AppTest::SetUp();
        store("userID", "7");
        settlePosition(*backend);
        window = makeWindow();
        root = new ViewController();
        navigation = new NavigationController(root);
        navigation->setNavigationBarHidden(
            true);  // as the app's stacks: the screens draw their own
        window->setRootViewController(navigation);
        ui::processEvents();
    }
    // Pushes a form for case "5001" of task 42 and waits until it is built.
    OrderTableViewController* open(std::function<void(OrderTableViewController*)> configure = {},
                                   bool waitForWidgets = true) {
        form = new OrderTableViewController();
        form->setInstanceid("5001");
        form->setPid("42");
        form->setCpid("77");
        form->setOrderNID("2");
        form->setCompID("9");
        form->setOrderName("门店陈列检查");
        form->setIsInCity("1");
        form->setIsHaveGrid("1");
        if (configure) configure(form);
        const int before = backend->apiCount("Case/getCaseJsons");
        navigation->pushViewController(form, true);
        EXPECT_TRUE(ui::waitUntil([&] {
            return backend->apiCount("Case/getCaseJsons") == before + 1 &&
                   VTNetworkingTool::sharedInstance()->showHudCount() == 0;
        }));
        // Loads that never build widgets pass false, because no bottom button ever appears for
        // them.
        if (waitForWidgets) {
            EXPECT_TRUE(ui::waitUntil([&] { return form->bottomBtn() != nullptr; }));
        }
        return form;
    }
    WidgetView* widget(const QString& id) const {
        // Widgets are found by the object name "widget_" plus their id inside the scroll content.
        return form->scrollView()->contentView()->findChild<WidgetView*>("widget_" + id);
    }
    QString answer(const QString& key) const { return form->infoDic().value(key).toString(); }
    void typeInto(const QString& id, const QString& text) {
        typeText(widget(id)->textView(), text);
    }
    // Chooses options of a choice widget through its pop-up, then confirms.
    void choose(const QString& id, const QList<int>& rows) {
        tapThroughWindow(widget(id)->choiceButton());
        auto* panel = window->findChild<Multiselect*>();
        ASSERT_NE(panel, nullptr);
        for (int row : rows) {
            // Each row is tapped 20 points below its top, row times kRowHeight, and the point is
            // mapped to window coordinates so the tap goes through the window. Row 2 lands at 2 *
            // kRowHeight + 20.
            const QPoint inTable(100, row * Multiselect::kRowHeight + 20);
            tapWindowAt(window, panel->selectTable()->viewport()->mapTo(window, inTable));
        }
        tapThroughWindow(panel->commitBtn());
    }
    // Fills what the form of everyWidget() asks for, choosing its second store type.
    void fillEveryRequiredWidget() {
        // These values reappear in the submission: "6" as feeValue, the first text as
        // specialValue, and the second option of widget 2 giving the amount 8.
        typeInto("1", "南山店");
        choose("2", {1});
        typeInto("4", "6");
        typeInto("7", "13800138000");
    }
    // Done typing, the worker taps the button at the bottom.
    void submit() {
        // The keyboard covers the bottom button (see the keyboard test), so it is put away before
        // the tap.
        putKeyboardAway(form->keyboardTopView());
        tapThroughWindow(form->bottomBtn());
    }
    VTAlertView* alert() const { return window->findChild<VTAlertView*>(); }
    void tapAlertButton(const QString& title) {
        ASSERT_NE(alert(), nullptr);
        tapThroughWindow(ui::findByText(alert(), title));
    }
    bool toastShown(const QString& text) {
        return ui::waitUntil([&] { return ui::toasts().contains(text); });
    }

    Window* window = nullptr;
    ViewController* root = nullptr;
    NavigationController* navigation = nullptr;
    OrderTableViewController* form = nullptr;
};

TEST_F(OrderTableViewControllerTest, BuildsEveryWidgetKindInOrderUnderTheTitle) {
    serveForm(*backend, everyWidget(), QJsonValue(), backend->baseUrl() + "images/");
    open([](OrderTableViewController* f) { f->setOrderName(""); });
    // The request carries pid as the number 42, although it was set as the text "42".
    EXPECT_EQ(backend->lastApiBody("Case/getCaseJsons"),
              (QJsonObject{{"instanceid", "5001"}, {"pid", 42}}));
    EXPECT_EQ(stored("ImgURLHeader"), backend->baseUrl() + "images/");
    // An empty order name makes the title fall back to the app's name.
    EXPECT_TRUE(ui::findByText(window, "Tavik")) << "an empty name gives the app's name";

    const struct {
        const char* id;
        int y;
        int height;
    } rows[] = {{"0", 0, 50},   {"1", 50, 50},   {"2", 100, 50}, {"3", 150, 50},  {"4", 200, 50},
                {"5", 250, 50}, {"6", 300, 120}, {"7", 420, 50}, {"8", 470, 100}, {"9", 570, 50}};
    for (const auto& row : rows) {
        SCOPED_TRACE(row.id);
        ASSERT_NE(widget(row.id), nullptr);
        EXPECT_EQ(widget(row.id)->geometry(), QRect(0, row.y, 375, row.height));
    }
    // The payment definition adds no row, so ten rows remain.
    EXPECT_EQ(form->widgetArray().size(), 10) << "the payment widget is no row";
    EXPECT_EQ(form->scrollView()->contentSize().height(), 620);
    // The scroll view is the window less the 64-point top bar and the 50 and 58 points kept below
    // it.
    EXPECT_EQ(form->scrollView()->geometry(), QRect(0, 64, 375, 667 - 64 - 50 - 58));
    EXPECT_EQ(form->bottomBtn()->text(), "去收款");
    EXPECT_EQ(form->moneyLabel()->text(), "￥0");
    // Every answer starts empty; labels get none.
    const QJsonObject empty{{"1", ""},       {"2", ""},          {"2@value", ""}, {"3", ""},
                            {"3@value", ""}, {"4", ""},          {"5", ""},       {"6", ""},
                            {"6@time", ""},  {"6@location", ""}, {"7", ""},       {"8", ""},
                            {"9", ""}};
    EXPECT_EQ(form->infoDic(), empty);
}

// Each row ends in its light grey line, as the window shows it.
TEST_F(OrderTableViewControllerTest, RowsEndInTheirSeparatorLines) {
    serveForm(*backend, everyWidget(), QJsonValue(), backend->baseUrl() + "images/");
    open();
    const QImage shot = window->grab().toImage();
    for (const char* id : {"1", "2"}) {
        SCOPED_TRACE(id);
        const QRect line = ui::frameInWindow(widget(id)->bottomLine());
        EXPECT_EQ(shot.pixelColor(line.center()), QColor("#DDDDDD"));
        // The window's pixel two points above the line is white, so the grey belongs to the thin
        // line alone.
        EXPECT_EQ(shot.pixelColor(line.center().x(), line.top() - 2), QColor(Qt::white));
    }
}

TEST_F(OrderTableViewControllerTest, StoredAnswersComeBackFromTheBackEndOrTheDraft) {
    // The stored answers include a number, an array and an unknown key, to show how each is
    // handled on restore.
    const QJsonObject answers{{"1", "南山店"},
                              {"2", "b"},
                              {"3", "z,x"},
                              {"4", 12},
                              {"5", "2026-12-01"},
                              {"6", "upload/a.jpg"},
                              {"6@time", "2026-12-01 10:00"},
                              {"7", QJsonArray{1}},
                              {"ghost", "kept out"}};
    const QJsonObject draft{{"1", "草稿店"}, {"2", "c"}};
    for (bool withDraft : {false, true}) {
        SCOPED_TRACE(withDraft);
        // Each round starts without a draft, so only the round with withDraft true finds one.
        FormDataManager::deleteFormDataForOrder("5001");
        if (withDraft) {
            FormDataModel model;
            model.orderID = "5001";
            model.userID = "7";
            model.bussinessDataStr = QString::fromUtf8(QJsonDocument(draft).toJson());
            ASSERT_TRUE(FormDataManager::saveFormDataModel(model));
        }
        serveForm(*backend, everyWidget(), text(answers));
        open();
        // A draft replaces the back end's answers as a whole: widget 3, answered only by the back
        // end, stays empty.
        if (withDraft) {
            EXPECT_EQ(widget("1")->textView()->text(), "草稿店");
            EXPECT_EQ(answer("2@value"), "药店");
            EXPECT_EQ(answer("3"), "") << "the back end's answers are not used";
        } else {
            EXPECT_EQ(widget("1")->textView()->text(), "南山店");
            EXPECT_EQ(widget("2")->displayLabel()->text(), "便利店");
            EXPECT_EQ(answer("2@value"), "便利店");
            // A restored multiple choice keeps every option, in the stored order.
            EXPECT_EQ(answer("3"), "z,x");
            EXPECT_EQ(answer("3@value"), "收银台,货架");
            EXPECT_EQ(widget("3")->displayLabel()->text(), "收银台\n货架");
            // Two options shown on two lines make the row 80 high, and the next widget moves down
            // by the same 80.
            EXPECT_EQ(widget("3")->height(), 80);
            EXPECT_EQ(widget("4")->y(), widget("3")->y() + 80);
            EXPECT_EQ(answer("4"), "12") << "a number answer is kept as its text";
            EXPECT_EQ(widget("5")->displayLabel()->text(), "2026-12-01");
            EXPECT_EQ(answer("6@time"), "2026-12-01 10:00");
            EXPECT_EQ(answer("6@location"), "") << "a missing location key is empty";
            EXPECT_TRUE(widget("6")->clearButton()->isVisible());
            EXPECT_EQ(answer("7"), "") << "an array is no answer";
            EXPECT_FALSE(form->infoDic().contains("ghost"));
        }
        navigation->popToRootViewController(false);
    }
}

// A redone case locks widgets whose mfymfy is false or 0. Widget 2 has no such key and stays
// editable.
TEST_F(OrderTableViewControllerTest, ARedoneCaseLocksTheWidgetsThatMayNotChange) {
    QJsonArray definitions{
        QJsonObject{{"id", "1"}, {"type", "txtline"}, {"mfymfy", false}},
        QJsonObject{{"id", "2"}, {"type", "txtline"}},
        QJsonObject{
            {"id", "3"}, {"type", "ddldown"}, {"mfymfy", 0}, {"items", items({{"a", "甲"}})}},
    };
    for (bool again : {false, true}) {
        serveForm(*backend, definitions);
        open([again](OrderTableViewController* f) { f->setIsDealAgain(again); });
        EXPECT_EQ(widget("1")->textView()->isEditable(), !again);
        EXPECT_TRUE(widget("2")->textView()->isEditable()) << "no key: may change";
        EXPECT_EQ(widget("3")->choiceButton()->isEnabled(), !again);
        navigation->popToRootViewController(false);
    }
}

TEST_F(OrderTableViewControllerTest, GrowingTextMovesTheLaterWidgetsAndTheKeyboardLiftsTheForm) {
    serveForm(*backend, everyWidget());
    open();
    const int below = widget("8")->y();
    typeInto("7", QString("很长的一段备注文字").repeated(5));
    // Growth is the row's height above 50. The next widget and the content height both move by
    // exactly that amount.
    const int grown = widget("7")->height() - 50;
    ASSERT_GT(grown, 0);
    EXPECT_EQ(widget("8")->y(), below + grown);
    EXPECT_EQ(form->scrollView()->contentSize().height(), 620 + grown);
    EXPECT_EQ(answer("7"), QString("很长的一段备注文字").repeated(5));

    // The keyboard bar rides on the keyboard and the widget being typed in stays above it.
    EXPECT_EQ(form->keyboardTopView()->y(), 667 - 35 - 216);
    const QWidget* typed = widget("7");
    // The visible bottom is the scroll offset plus the view's height, less the keyboard.
    const double visibleBottom =
        form->scrollView()->contentOffset().y() + form->scrollView()->height() - 216;
    EXPECT_LE(typed->y() + typed->height(), visibleBottom + 1);

    tapThroughWindow(ui::findByText(form->keyboardTopView(), "完成"));
    EXPECT_FALSE(widget("7")->textView()->hasFocus());
    EXPECT_EQ(form->keyboardTopView()->y(), 667);
}

// A finger laid on a field, a choice or a photo box and moved up scrolls the form, as it does
// from a label: nothing is typed into, chosen or taken on the way. A tap still does each.
TEST_F(OrderTableViewControllerTest, AFingerMovedFromAFieldOrAButtonScrollsTheForm) {
    serveForm(*backend, everyWidget());
    open();
    const struct {
        const char* id;
        std::function<QWidget*(WidgetView*)> part;
    } starts[] = {
        {"1", [](WidgetView* w) -> QWidget* { return w->textView()->viewport(); }},
        {"2", [](WidgetView* w) -> QWidget* { return w->choiceButton(); }},
        {"6", [](WidgetView* w) -> QWidget* { return w->findChild<QPushButton*>(); }},
    };
    for (const auto& start : starts) {
        SCOPED_TRACE(start.id);
        form->scrollView()->setContentOffset(QPointF(0, 0));
        QWidget* part = start.part(widget(start.id));
        ASSERT_NE(part, nullptr);
        const QPoint from = part->rect().center();
        // A 100-point upward drag in 10 steps must scroll by at least 60. It must not focus the
        // field, open the choice list or raise the photo alert.
        ui::drag(part, from, from - QPoint(0, 100), 10);
        EXPECT_GE(form->scrollView()->contentOffset().y(), 60);
        EXPECT_FALSE(widget(start.id)->textView() && widget(start.id)->textView()->hasFocus());
        EXPECT_EQ(Keyboard::visibleStandIn(), nullptr);
        EXPECT_EQ(window->findChild<Multiselect*>(), nullptr);
        EXPECT_EQ(window->findChild<AlertController*>(), nullptr);
    }
    form->scrollView()->setContentOffset(QPointF(0, 0));
    // A plain tap on the same field still focuses it and brings up the keyboard.
    tapThroughWindow(widget("1")->textView());
    EXPECT_TRUE(widget("1")->textView()->hasFocus());
    EXPECT_NE(Keyboard::visibleStandIn(), nullptr);
}

TEST_F(OrderTableViewControllerTest, ChoicesWriteIdsAndTextsAndSetTheAmount) {
    serveForm(*backend, everyWidget());
    open();
    // Rows 2 then 0 give "z,x", so ids are kept in the order they were tapped. Widget 4 then moves
    // to 200 + 30 = 230.
    choose("3", {2, 0});
    EXPECT_EQ(answer("3"), "z,x");
    EXPECT_EQ(answer("3@value"), "收银台,货架");
    EXPECT_EQ(widget("3")->displayLabel()->text(), "收银台\n货架");
    EXPECT_EQ(widget("3")->height(), 80);
    EXPECT_EQ(widget("4")->y(), 230);

    choose("2", {2});
    EXPECT_EQ(form->moneyLabel()->text(), "￥15");
    EXPECT_EQ(form->targetMoney(), "15");
    EXPECT_EQ(viewStyle::textColor(widget("2")->displayLabel()), QColor("#FF7403"));
    // Choosing the same option again removes it. The label returns to its prompt and the row to
    // 50, yet the amount keeps 15.
    choose("2", {2});  // the second tap takes the option out
    EXPECT_EQ(answer("2"), "");
    EXPECT_EQ(widget("2")->displayLabel()->text(), "请选择");
    EXPECT_EQ(form->moneyLabel()->text(), "￥15") << "clearing keeps the last amount";
    EXPECT_EQ(widget("2")->height(), 50);

    // A cancelled list changes nothing.
    tapThroughWindow(widget("3")->choiceButton());
    auto* panel = window->findChild<Multiselect*>();
    // A row is tapped and the list is then cancelled, so the earlier "z,x" remains.
    tapWindowAt(window, panel->selectTable()->viewport()->mapTo(window, QPoint(100, 60)));
    tapThroughWindow(panel->cancelBtn());
    EXPECT_EQ(answer("3"), "z,x");
}

TEST_F(OrderTableViewControllerTest, ADateIsWrittenInTheFormatOfItsKind) {
    QJsonArray definitions{
        QJsonObject{{"id", "1"}, {"type", "txtdate"}, {"text1", "选择日期"}},
        QJsonObject{{"id", "2"}, {"type", "txtdate"}, {"text1", "选择时间"}, {"datetype", "1"}},
    };
    serveForm(*backend, definitions);
    // With the clock fixed at 09:30:15, datetype "1" writes the date and time with seconds. The
    // other widget writes the date alone.
    Clock::setNowForTesting(QDateTime(QDate(2026, 12, 13), QTime(9, 30, 15)));
    open();
    for (const auto& [id, expected] :
         {std::pair{"1", "2026-12-13"}, std::pair{"2", "2026-12-13 09:30:15"}}) {
        tapThroughWindow(widget(id)->choiceButton());
        ASSERT_TRUE(form->datePicker()->isVisible());
        // The wheel's arrows show whole inside the panel.
        EXPECT_TRUE(arrowsInside(form->datePicker()->datePicker()));
        tapThroughWindow(form->datePicker()->commitBtn());
        EXPECT_EQ(widget(id)->displayLabel()->text(), expected);
        EXPECT_EQ(answer(id), expected);
    }
    Clock::resetForTesting();
}

TEST_F(OrderTableViewControllerTest, ChecksNameTheFirstFaultyWidgetAndSendNothing) {
    const struct {
        const char* name;
        std::function<void(OrderTableViewControllerTest*)> fill;
        const char* toast;
    } cases[] = {
        {"required empty", [](auto*) {}, "门店名称不能为空"},
        {"emoji in any widget",
         [](auto* t) {
             t->typeInto("1", "南山店");
             t->typeInto("4", "3");
             // The text arrives as an input-method commit rather than key presses, the way an
             // input method would deliver it.
             QInputMethodEvent commit;
             commit.setCommitString(QString::fromUtf8("\xF0\x9F\x98\x80"));
             t->widget("4")->textView()->setFocus();
             QApplication::sendEvent(t->widget("4")->textView(), &commit);
         },
         "输入内容不能包含表情符号！"},
        {"phone",
         [](auto* t) {
             t->typeInto("1", "南山店");
             t->typeInto("7", "1380013800x");
         },
         "手机号格式不正确"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        serveForm(*backend, everyWidget());
        open();
        c.fill(this);
        // Each faulty fill stops at its toast, with no confirmation alert and no Case/subCase
        // request.
        submit();
        EXPECT_TRUE(toastShown(QString::fromUtf8(c.toast)));
        EXPECT_EQ(alert(), nullptr) << "no confirmation";
        EXPECT_EQ(backend->apiCount("Case/subCase"), 0);
        navigation->popToRootViewController(false);
    }
}

TEST_F(OrderTableViewControllerTest, FormatChecksByVerifyType) {
    const struct {
        const char* verify;
        const char* typed;
        const char* toast;
    } cases[] = {{"2", "110101199003077777", "身份证号不正确"},
                 {"3", "someone@", "邮箱格式不正确"},
                 {"1", "", nullptr},
                 {"3", "a@b.cn", nullptr}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        serveForm(*backend, QJsonArray{QJsonObject{
                                {"id", "1"}, {"type", "txtline"}, {"verifyType", c.verify}}});
        open([](OrderTableViewController* f) { f->setAuditStandard("看清门头"); });
        if (*c.typed) typeInto("1", c.typed);
        submit();
        if (c.toast) {
            EXPECT_TRUE(toastShown(QString::fromUtf8(c.toast)));
            EXPECT_EQ(alert(), nullptr);
        } else {
            ASSERT_TRUE(ui::waitUntil([&] { return alert() != nullptr; }));
            // A form that passes its checks shows the review standard set on the form in the
            // confirmation. "返回修改" then backs out without sending.
            EXPECT_EQ(alert()->message(), "看清门头");
            tapAlertButton("返回修改");
        }
        EXPECT_EQ(backend->apiCount("Case/subCase"), 0);
        navigation->popToRootViewController(false);
    }
}

// The review standard, from the back end, is read in the card before submitting: as it is.
TEST_F(OrderTableViewControllerTest, TheReviewStandardIsShownAsItIsNeverAsMarkup) {
    hostile::Reads reads(*backend);
    for (const hostile::Text& c : reads.texts()) {
        SCOPED_TRACE(c.name);
        serveForm(*backend,
                  QJsonArray{QJsonObject{{"id", "1"}, {"type", "txtline"}, {"verifyType", "1"}}});
        open([&](OrderTableViewController* f) { f->setAuditStandard(c.text); });
        submit();
        ASSERT_TRUE(ui::waitUntil([&] { return alert() != nullptr; }));
        // Each hostile text must show as plain text, cut to kAlertCharacters.
        hostile::expectShownAsText(alert(), ShownText::cut(c.text, ShownText::kAlertCharacters));
        // Reads watches the back end, and showing the text must cause no read it records.
        EXPECT_FALSE(reads.anyRead());
        tapAlertButton("返回修改");
        ASSERT_TRUE(ui::waitUntil([&] { return alert() == nullptr; }));
        navigation->popToRootViewController(false);
    }
}

TEST_F(OrderTableViewControllerTest, ConfirmedSubmissionSendsTheAnswersAndDropsTheDraft) {
    serveForm(*backend, everyWidget());
    open();
    fillEveryRequiredWidget();
    // A saved draft of this case goes once the case is submitted.
    FormDataModel draft;
    draft.orderID = "5001";
    draft.userID = "7";
    draft.bussinessDataStr = "{}";
    ASSERT_TRUE(FormDataManager::saveFormDataModel(draft));

    backend->replyEnvelope("Case/subCase", 0, "提交成功");
    NotificationRecorder refreshes({"MissionRefreshNoti"});
    submit();
    ASSERT_TRUE(ui::waitUntil([&] { return alert() != nullptr; }));
    // Without a standard the default text is shown and also kept in auditStandard.
    EXPECT_EQ(alert()->title(), "提交前请认真阅读审核标准");
    EXPECT_EQ(alert()->message(), "无审核标准");
    EXPECT_EQ(form->auditStandard(), "无审核标准");
    tapAlertButton("确认提交");
    ASSERT_TRUE(ui::waitUntil([&] { return backend->apiCount("Case/subCase") == 1; }));

    const QJsonObject body = backend->lastApiBody("Case/subCase");
    const QJsonObject sent =
        QJsonDocument::fromJson(body.value("caseJson").toString().toUtf8()).object();
    EXPECT_EQ(sent.value("1"), "南山店");
    EXPECT_EQ(sent.value("2"), "b");
    EXPECT_EQ(sent.value("2@value"), "便利店");
    // The amount is added to the answers as "paymoney".
    EXPECT_EQ(sent.value("paymoney"), "8");
    QJsonObject rest = body;
    rest.remove("caseJson");
    // The body carries nid and userId as numbers. The position is written with six decimals, the
    // answers of widgets 4 and 1 go in feeValue and specialValue, and isDealAgain is 2 for a case
    // that is not redone.
    EXPECT_EQ(rest, (QJsonObject{{"instanceId", "5001"},
                                 {"cityCode", 340},
                                 {"feeValue", "6"},
                                 {"specialValue", "南山店"},
                                 {"nid", 2},
                                 {"longitude", "113.950000"},
                                 {"latitude", "22.540000"},
                                 {"address", QString::fromUtf8(kAddress)},
                                 {"pid", "42"},
                                 {"cpId", "77"},
                                 {"userId", 7},
                                 {"isDealAgain", 2}}));
    EXPECT_EQ(AnalyticsKit::events().last().name, "click_submit");
    // The submission result comes over the form; closing it is its own test's business.
    ASSERT_TRUE(ui::waitUntil([&] {
        return qobject_cast<SubmitSuccessViewController*>(form->presentedViewController());
    }));
    // No refresh notification is posted by this point of a successful submission.
    EXPECT_EQ(refreshes.count("MissionRefreshNoti"), 0);
    EXPECT_TRUE(FormDataManager::fetchFormDataWithOrderID("5001").isEmpty());
}

// A form closed by the app while its submission is on its way (the worker cannot reach it under
// the busy overlay): once the submission is accepted the case's draft goes all the same, so
// when the case comes back for changes the form shows the back end's answers.
TEST_F(OrderTableViewControllerTest, ASubmissionAcceptedAfterItsFormClosedStillDropsTheDraft) {
    FormDataModel draft;
    draft.orderID = "5001";
    draft.userID = "7";
    draft.bussinessDataStr = text(QJsonObject{{"1", "草稿店"}});
    ASSERT_TRUE(FormDataManager::saveFormDataModel(draft));
    serveForm(*backend, everyWidget());
    open();
    fillEveryRequiredWidget();
    backend->holdBack("Case/subCase", backend::Response::envelope(0, "提交成功"));
    submit();
    ASSERT_TRUE(ui::waitUntil([&] { return alert() != nullptr; }));
    tapAlertButton("确认提交");
    ASSERT_TRUE(ui::waitUntil([&] { return backend->heldCount() == 1; }));
    // A QPointer turns null once the popped form is deleted, which the wait uses.
    const QPointer<OrderTableViewController> closing(form);
    navigation->popToRootViewController(false);
    ASSERT_TRUE(ui::waitUntil([&] { return closing.isNull(); }));

    backend->releaseHeld();
    ASSERT_TRUE(ui::waitForRequestsToFinish());
    // The draft is gone even though its form was already deleted when the answer came.
    EXPECT_TRUE(FormDataManager::fetchFormDataWithOrderID("5001").isEmpty());
    EXPECT_EQ(navigation->topViewController(), root);

    // Reopened, the form shows the back end's answer, since no old draft is left to replace it.
    serveForm(*backend, everyWidget(), text(QJsonObject{{"1", "南山店"}}));
    open();
    EXPECT_EQ(widget("1")->textView()->text(), "南山店");
}

TEST_F(OrderTableViewControllerTest, RefusedOrFailedSubmissionsKeepEveryAnswerAndTheDraft) {
    const struct {
        const char* name;
        backend::Response answer;
        const char* toast;
    } cases[] = {
        {"unique value taken", backend::Response::envelope(1, "重复", 2),
         "门店名称已被提交，请修改后重试"},
        {"other refusal", backend::Response::envelope(3, "任务已结束", 2.5), "任务已结束"},
        {"no answer", backend::Response::bytes("", "text/html", 502), "连接服务器失败！请重试"},
    };
    // Also when the app closed the form before the answer came (the worker cannot reach it
    // under the busy overlay): the outcome is still told.
    for (const bool closedFirst : {false, true}) {
        for (const auto& c : cases) {
            SCOPED_TRACE(c.name);
            SCOPED_TRACE(closedFirst ? "closed first" : "open");
            FormDataModel draft;
            draft.orderID = "5001";
            draft.userID = "7";
            draft.bussinessDataStr = text(QJsonObject{{"1", "南山店"}});
            FormDataManager::deleteFormDataForOrder("5001");
            ASSERT_TRUE(FormDataManager::saveFormDataModel(draft));
            serveForm(*backend, everyWidget());
            open();
            const QJsonObject before = form->infoDic();
            if (closedFirst)
                backend->holdBack("Case/subCase", c.answer);
            else
                backend->reply("Case/subCase", c.answer);
            submit();
            ASSERT_TRUE(ui::waitUntil([&] { return alert() != nullptr; }));
            tapAlertButton("确认提交");
            if (closedFirst) {
                ASSERT_TRUE(ui::waitUntil([&] { return backend->heldCount() == 1; }));
                const QPointer<OrderTableViewController> closing(form);
                navigation->popToRootViewController(false);
                ASSERT_TRUE(ui::waitUntil([&] { return closing.isNull(); }));
                backend->releaseHeld();
            }
            EXPECT_TRUE(toastShown(QString::fromUtf8(c.toast)));
            if (!closedFirst) {
                QJsonObject after = form->infoDic();
                // A failed submission leaves "paymoney" at "0" in the answers. Everything else
                // matches the state before the submit.
                EXPECT_EQ(after.take("paymoney"), "0");
                EXPECT_EQ(after, before);
                EXPECT_EQ(navigation->topViewController(), form) << "the form stays";
            }
            // Whatever the outcome, the draft row stays.
            EXPECT_EQ(FormDataManager::fetchFormDataWithOrderID("5001").size(), 1);
            navigation->popToRootViewController(false);
        }
        // The next round's toasts are its own.
        ui::forgetToasts();
    }
}

TEST_F(OrderTableViewControllerTest, WithoutAPositionTheSubmissionStopsAtTheSettingsAlert) {
    const struct {
        const char* name;
        bool denied;
        const char* latitude;
    } cases[] = {{"location denied", true, "22.540000"},
                 {"no fix yet", false, ""},
                 {"a fix of 0", false, "0"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        LocationKit::shared().setAuthorizationStatusForTesting(
            c.denied ? LocationKit::AuthorizationStatus::Denied
                     : LocationKit::AuthorizationStatus::AuthorizedWhenInUse);
        LocationKit::shared().setPositionForTesting(std::nullopt);
        serveForm(*backend,
                  QJsonArray{QJsonObject{{"id", "1"}, {"type", "txtline"}},
                             QJsonObject{{"id", "2"}, {"type", "ispay"}, {"payMoney", "15"}}});
        // With grid "0" the business circle does not close the form (see the gate table), so only
        // the position stops the submission.
        open([](OrderTableViewController* f) { f->setIsHaveGrid("0"); });
        store("Latitude", c.latitude);
        const qsizetype events = AnalyticsKit::events().size();
        submit();
        tapAlertButton("确认提交");
        auto* settings = window->findChild<AlertController*>();
        ASSERT_NE(settings, nullptr);
        EXPECT_EQ(settings->message(), "尚未查询到您的位置信息，请在【设置】中打开Tavik定位服务");
        // click_submit is logged before the position check stops the submission.
        EXPECT_EQ(AnalyticsKit::events().size(), events + 1) << "click_submit is logged";
        // The amount is already in the answers although nothing was sent.
        EXPECT_EQ(answer("paymoney"), "15");
        // Action 1 opens the app's settings URL.
        settings->tapAction(1);
        EXPECT_EQ(Application::shared().openedURLs().last(), QUrl("app-settings:"));
        EXPECT_EQ(backend->apiCount("Case/subCase"), 0);
        navigation->popToRootViewController(false);
    }
}

TEST_F(OrderTableViewControllerTest, TheGateFollowsTheRangeAndTheBusinessCircle) {
    const struct {
        const char* inCity;
        const char* grid;
        const char* circle;
        bool open;
    } cases[] = {{"0", "0", "YES", false},
                 {"1", "0", "NO", true},
                 {"1", "1", "YES", true},
                 {"1", "1", "NO", false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.inCity) + c.grid + c.circle);
        store("IsInBussinessCycle", c.circle);
        LocationKit::shared().setPositionForTesting(std::nullopt);
        LocationKit::shared().setAuthorizationStatusForTesting(
            LocationKit::AuthorizationStatus::Denied);
        serveForm(*backend, everyWidget());
        open([&](OrderTableViewController* f) {
            f->setIsInCity(c.inCity);
            f->setIsHaveGrid(c.grid);
        });
        // The fix at appearance stores "NO" while location is denied; put the case's back.
        store("IsInBussinessCycle", c.circle);
        NotificationCenter::defaultCenter().post("BussinessCycle");
        EXPECT_EQ(form->isInCycle(), c.open);
        EXPECT_EQ(form->bottomBtn()->isEnabled(), c.open);
        EXPECT_EQ(ui::isShown(form->warningView()), !c.open);
        // A closed form shows the warning and pushes the scroll view down to 109 instead of 64.
        EXPECT_EQ(form->scrollView()->y(), c.open ? 64 : 109);
        navigation->popToRootViewController(false);
    }

    // Entering and leaving the circle while the form shows.
    store("IsInBussinessCycle", "NO");
    serveForm(*backend, everyWidget());
    open();
    store("IsInBussinessCycle", "NO");
    NotificationCenter::defaultCenter().post("BussinessCycle");
    ASSERT_FALSE(form->bottomBtn()->isEnabled());
    const int closedHeight = form->scrollView()->height();
    // Repeated values check that the change is applied once: the height grows by 45 only on
    // entering, never twice.
    for (const char* circle : {"YES", "YES", "NO", "NO", "YES"}) {
        store("IsInBussinessCycle", circle);
        NotificationCenter::defaultCenter().post("BussinessCycle");
        const bool inside = QString(circle) == "YES";
        EXPECT_EQ(form->bottomBtn()->isEnabled(), inside);
        EXPECT_EQ(form->scrollView()->height(), closedHeight + (inside ? 45 : 0));
    }
    EXPECT_TRUE(ui::findByText(window, "当前位置不在可推广范围内，无法提交工单") == nullptr);
}

TEST_F(OrderTableViewControllerTest, TheAmountIsFixedOrFollowsTheStoredChoice) {
    const QJsonObject fixedPay{
        {"id", "10"}, {"type", "ispay"}, {"payModel", "0"}, {"payMoney", "15"}};
    // In everyWidget, widget 2 is the choice that sets the amount, and option "b" gives 8.
    QJsonArray choicePay = everyWidget();
    const struct {
        const char* name;
        QJsonArray form;
        bool again;
        const char* chosen;
        const char* amount;
    } cases[] = {
        {"fixed", QJsonArray{QJsonObject{{"id", "1"}, {"type", "txtline"}}, fixedPay}, false, "b",
         "15"},
        {"fixed on a redone case",
         QJsonArray{QJsonObject{{"id", "1"}, {"type", "txtline"}}, fixedPay}, true, "b", "15"},
        {"by choice, nothing chosen", choicePay, false, "", "0"},
        {"by choice, chosen", choicePay, false, "b", "8"},
        {"by choice, redone", choicePay, true, "b", "8"},
        {"by choice, unknown option", choicePay, true, "q", "0"},
        {"by several choices, redone", choicePay, true, "b,a", "8"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        serveForm(*backend, c.form, text(QJsonObject{{"2", c.chosen}}));
        open([&](OrderTableViewController* f) { f->setIsDealAgain(c.again); });
        EXPECT_EQ(form->moneyLabel()->text(), QString("￥") + c.amount);
        EXPECT_EQ(form->targetMoney(), c.amount);
        navigation->popToRootViewController(false);
    }
}

TEST_F(OrderTableViewControllerTest, LeavingWithChangesAsksToSaveAndADraftComesBack) {
    serveForm(*backend, everyWidget());
    open();
    tapThroughWindow(form->customNavBar()->backButton());
    // An untouched form leaves at once, without the prompt.
    EXPECT_EQ(alert(), nullptr) << "nothing typed, no prompt";
    ASSERT_TRUE(ui::waitUntil([&] { return navigation->topViewController() == root; }));

    // Both buttons leave the form. Only "我要保存" keeps a draft and shows the saved toast.
    for (const char* button : {"不保存退出", "我要保存"}) {
        SCOPED_TRACE(button);
        open();
        typeInto("1", "南山店");
        tapThroughWindow(form->customNavBar()->backButton());
        ASSERT_NE(alert(), nullptr);
        EXPECT_EQ(alert()->title(), "工单保存提醒");
        EXPECT_EQ(alert()->message(), "您当前已填写了工单内容，是否保存工单所填写信息？");
        tapAlertButton(button);
        ASSERT_TRUE(ui::waitUntil([&] { return navigation->topViewController() == root; }));
    }
    EXPECT_TRUE(toastShown("内容已保存成功"));
    const QList<FormDataModel> drafts = FormDataManager::fetchFormDataWithOrderID("5001");
    ASSERT_EQ(drafts.size(), 1);

    // The draft comes back, and leaving it unchanged asks nothing.
    open();
    EXPECT_EQ(widget("1")->textView()->text(), "南山店");
    tapThroughWindow(form->customNavBar()->backButton());
    EXPECT_EQ(alert(), nullptr);
    ASSERT_TRUE(ui::waitUntil([&] { return navigation->topViewController() == root; }));

    // Saving again keeps one row with the last answers.
    open();
    // Typing appends to the restored text, so the single saved row ends as "南山店二号".
    typeInto("1", "二号");
    tapThroughWindow(form->customNavBar()->backButton());
    tapAlertButton("我要保存");
    ASSERT_TRUE(ui::waitUntil([&] { return navigation->topViewController() == root; }));
    const QList<FormDataModel> again = FormDataManager::fetchFormDataWithOrderID("5001");
    ASSERT_EQ(again.size(), 1);
    EXPECT_EQ(QJsonDocument::fromJson(again.first().bussinessDataStr.toUtf8())
                  .object()
                  .value("1")
                  .toString(),
              "南山店二号");
}

// A saved choice of the amount widget brings its amount back with it: the bar and the
// submission carry the amount of the option shown, not "0". Of several options chosen, the one
// chosen first sets the amount.
TEST_F(OrderTableViewControllerTest, ADraftWithAChosenAmountShowsAndSendsThatAmount) {
    const struct {
        const char* name;
        bool multiple;
        QList<int> alsoChosen;
        const char* shown;
        const char* stored;
    } cases[] = {
        {"one option", false, {}, "便利店", "b"},
        {"several options", true, {0}, "便利店\n超市", "b,a"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QJsonArray definitions = everyWidget();
        // The third definition is made single or multiple choice for each case.
        QJsonObject control = definitions.at(2).toObject();
        control["ismultiple"] = c.multiple;
        definitions[2] = control;
        serveForm(*backend, definitions);
        open();
        fillEveryRequiredWidget();
        putKeyboardAway(form->keyboardTopView());
        // Adding row 0 after "b" stores "b,a", and the amount stays 8 because "b" was chosen
        // first.
        if (!c.alsoChosen.isEmpty()) choose("2", c.alsoChosen);
        ASSERT_EQ(answer("2"), c.stored);
        ASSERT_EQ(form->moneyLabel()->text(), "￥8");
        putKeyboardAway(form->keyboardTopView());
        tapThroughWindow(form->customNavBar()->backButton());
        tapAlertButton("我要保存");
        ASSERT_TRUE(ui::waitUntil([&] { return navigation->topViewController() == root; }));

        open();
        EXPECT_EQ(widget("2")->displayLabel()->text(), c.shown);
        EXPECT_EQ(form->moneyLabel()->text(), "￥8");
        backend->replyEnvelope("Case/subCase", 0, "提交成功");
        const int sent = backend->apiCount("Case/subCase");
        submit();
        ASSERT_TRUE(ui::waitUntil([&] { return alert() != nullptr; }));
        tapAlertButton("确认提交");
        ASSERT_TRUE(ui::waitUntil([&] { return backend->apiCount("Case/subCase") == sent + 1; }));
        const QJsonObject answers =
            QJsonDocument::fromJson(
                backend->lastApiBody("Case/subCase").value("caseJson").toString().toUtf8())
                .object();
        EXPECT_EQ(answers.value("2"), c.stored);
        EXPECT_EQ(answers.value("paymoney"), "8");
        ASSERT_TRUE(ui::waitUntil([&] { return form->presentedViewController() != nullptr; }));
        // The success screen is dismissed so that the next round starts from the root.
        form->dismissViewController(false);
        navigation->popToRootViewController(false);
    }
}

// Only an answer that was loaded and then changed asks to be saved: a widget that the back end's
// answers lack may be typed into, and a draft left as it came back (several choices included)
// leaves quietly.
TEST_F(OrderTableViewControllerTest, OnlyAChangedLoadedAnswerAsksToBeSavedOnLeaving) {
    const struct {
        const char* name;
        QJsonObject backEnd;
        QJsonObject draft;
        const char* widgetId;
        const char* typed;
        bool asks;
    } cases[] = {
        {"typed where the back end had no answer",
         {{"1", "南山店"}},
         {},
         "7",
         "13800138000",
         false},
        {"typed over the back end's answer", {{"1", "南山店"}}, {}, "1", "二号", true},
        {"nothing loaded, typed", {}, {}, "7", "13800138000", true},
        {"a draft of several choices, untouched",
         {},
         {{"1", "南山店"}, {"3", "z,x"}, {"3@value", "收银台,货架"}},
         "",
         "",
         false},
        {"a draft of several choices, typed",
         {},
         {{"1", "南山店"}, {"3", "z,x"}, {"3@value", "收银台,货架"}},
         "1",
         "二号",
         true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        FormDataManager::deleteFormDataForOrder("5001");
        if (!c.draft.isEmpty()) {
            FormDataModel draft;
            draft.orderID = "5001";
            draft.userID = "7";
            draft.bussinessDataStr = text(c.draft);
            ASSERT_TRUE(FormDataManager::saveFormDataModel(draft));
        }
        serveForm(*backend, everyWidget(),
                  c.backEnd.isEmpty() ? QJsonValue() : QJsonValue(text(c.backEnd)));
        open();
        if (*c.widgetId) typeInto(c.widgetId, c.typed);
        putKeyboardAway(form->keyboardTopView());
        tapThroughWindow(form->customNavBar()->backButton());
        EXPECT_EQ(alert() != nullptr, c.asks);
        if (alert()) tapAlertButton("不保存退出");
        ASSERT_TRUE(ui::waitUntil([&] { return navigation->topViewController() == root; }));
    }
}

// The session ended and the screens give way to the sign-in screen: the changed answers of an
// open form (texts, choices, a date), a re-done case's too, stay as its draft and come back
// when the form of the case opens again; an untouched form keeps none.
TEST_F(OrderTableViewControllerTest, ChangedAnswersStayAsTheDraftWhenTheScreensGoForTheSignIn) {
    const struct {
        const char* name;
        bool redone;
        bool filled;
    } cases[] = {
        {"filled in", false, true},
        {"a re-done case, filled in", true, true},
        {"untouched", false, false},
    };
    Clock::setNowForTesting(QDateTime(QDate(2026, 12, 13), QTime(9, 30, 15)));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        FormDataManager::deleteFormDataForOrder("5001");
        serveForm(*backend, everyWidget());
        const auto redone = [&c](OrderTableViewController* f) { f->setIsDealAgain(c.redone); };
        open(redone);
        if (c.filled) {
            fillEveryRequiredWidget();
            putKeyboardAway(form->keyboardTopView());
            choose("3", {2, 0});
            tapThroughWindow(widget("5")->choiceButton());
            tapThroughWindow(form->datePicker()->commitBtn());
        }
        const QJsonObject answers = form->infoDic();
        // The sign-in screens take over. A changed form keeps its answers as a draft under user
        // "7", and an untouched one keeps none.
        RootScreens::showGuideWithLogin("手机号或密码错误");
        navigation->popToRootViewController(false);
        const QList<FormDataModel> drafts = FormDataManager::fetchFormDataWithOrderID("5001");
        ASSERT_EQ(drafts.size(), c.filled ? 1 : 0);
        if (!c.filled) continue;
        EXPECT_EQ(drafts.first().userID, "7");

        open(redone);
        // All answers come back intact, including the choices, the date and the amount.
        EXPECT_EQ(form->infoDic(), answers);
        EXPECT_EQ(widget("1")->textView()->text(), "南山店");
        EXPECT_EQ(widget("2")->displayLabel()->text(), "便利店");
        EXPECT_EQ(widget("3")->displayLabel()->text(), "收银台\n货架");
        EXPECT_EQ(widget("5")->displayLabel()->text(), "2026-12-13");
        EXPECT_EQ(form->moneyLabel()->text(), "￥8");
        navigation->popToRootViewController(false);
    }
    Clock::resetForTesting();
}

// The amount that a refused or a blocked submission adds to the answers was never loaded: an
// untouched form leaves without the prompt and keeps no draft.
TEST_F(OrderTableViewControllerTest, AnUntouchedFormLeavesQuietlyAfterAFailedOrBlockedSubmission) {
    for (const bool blocked : {false, true}) {
        SCOPED_TRACE(blocked ? "blocked without a position" : "refused");
        if (blocked) {
            LocationKit::shared().setAuthorizationStatusForTesting(
                LocationKit::AuthorizationStatus::Denied);
            LocationKit::shared().setPositionForTesting(std::nullopt);
        }
        backend->replyEnvelope("Case/subCase", 3, "任务已结束");
        serveForm(*backend,
                  QJsonArray{QJsonObject{{"id", "1"}, {"type", "txtline"}},
                             QJsonObject{{"id", "2"}, {"type", "ispay"}, {"payMoney", "15"}}});
        open([](OrderTableViewController* f) { f->setIsHaveGrid("0"); });
        if (blocked) store("Latitude", "");
        const int sent = backend->apiCount("Case/subCase");
        submit();
        tapAlertButton("确认提交");
        if (blocked) {
            auto* settings = window->findChild<AlertController*>();
            ASSERT_NE(settings, nullptr);
            settings->tapAction(0);
            ui::processEvents();
        } else {
            ASSERT_TRUE(ui::waitUntil([&] { return toastShown("任务已结束"); }));
        }
        EXPECT_EQ(backend->apiCount("Case/subCase"), sent + (blocked ? 0 : 1));
        // The refused or blocked submission added "paymoney". That key alone does not make leaving
        // ask to save.
        ASSERT_TRUE(form->infoDic().contains("paymoney"));
        tapThroughWindow(form->customNavBar()->backButton());
        EXPECT_EQ(alert(), nullptr);
        ASSERT_TRUE(ui::waitUntil([&] { return navigation->topViewController() == root; }));
        EXPECT_TRUE(FormDataManager::fetchFormDataWithOrderID("5001").isEmpty());
    }
}

// While a text widget is edited the keyboard shows at the bottom with the "完成" bar on its top
// edge; it covers the submit button until "完成" puts it away.
TEST_F(OrderTableViewControllerTest, TheKeyboardShowsUnderItsDoneBarAndCoversTheBottomButton) {
    serveForm(*backend, everyWidget());
    open();
    typeInto("1", "南山店");
    QWidget* keyboard = Keyboard::visibleStandIn();
    ASSERT_NE(keyboard, nullptr);
    const QRect band = ui::frameInWindow(keyboard);
    // The keyboard takes the bottom kHeight of the 667-point window, and the done bar's bottom
    // edge meets its top.
    EXPECT_EQ(band, QRect(0, 667 - Keyboard::kHeight, 375, Keyboard::kHeight));
    ASSERT_TRUE(ui::waitUntil(
        [&] { return ui::frameInWindow(form->keyboardTopView()).bottom() + 1 == band.top(); }));
    // A tap where the submit button lies lands on the keyboard.
    QSignalSpy taps(form->bottomBtn(), &QPushButton::clicked);
    tapThroughWindow(form->bottomBtn());
    // The tap lands on the keyboard, so the button never fires and the field keeps focus.
    EXPECT_EQ(taps.count(), 0);
    EXPECT_TRUE(widget("1")->textView()->hasFocus());
    tapThroughWindow(ui::findByName<QWidget>(form->keyboardTopView(), "keyboardDoneButton"));
    EXPECT_EQ(Keyboard::visibleStandIn(), nullptr);
    tapThroughWindow(form->bottomBtn());
    EXPECT_EQ(taps.count(), 1);
}

TEST_F(OrderTableViewControllerTest, ARedoneCaseLeavesAtOnceAndOneMoreReturnsToTheRoot) {
    serveForm(*backend, everyWidget());
    auto* middle = new ViewController();
    navigation->pushViewController(middle, false);
    open([](OrderTableViewController* f) { f->setIsDealAgain(true); });
    typeInto("1", "改过");
    // A redone case leaves without asking or saving, even after typing, and pops one level to the
    // middle screen.
    tapThroughWindow(form->customNavBar()->backButton());
    EXPECT_EQ(alert(), nullptr);
    ASSERT_TRUE(ui::waitUntil([&] { return navigation->topViewController() == middle; }));
    EXPECT_TRUE(FormDataManager::fetchFormDataWithOrderID("5001").isEmpty());

    // A "one more" form's back button returns to the root instead.
    open([](OrderTableViewController* f) { f->setIsOneMore(true); });
    tapThroughWindow(form->customNavBar()->backButton());
    ASSERT_TRUE(ui::waitUntil([&] { return navigation->topViewController() == root; }));
}

TEST_F(OrderTableViewControllerTest, BadDefinitionsAndAnswersBuildWhatCanBeBuilt) {
    const QJsonArray definitions{
        QJsonObject{{"id", "1"}, {"type", "radar"}, {"title1", "未知"}, {"isnull", true}},
        QJsonObject{{"type", "txtline"}, {"title1", "无编号"}, {"isnull", true}},
        QJsonObject{{"id", "3"}, {"type", "ddldown"}, {"items", "甲,乙"}},
        42,
        QJsonObject{{"id", "5"}, {"type", "txtline"}},
    };
    // The stored answers are not JSON and are ignored.
    serveForm(*backend, definitions, "not json at all");
    open();
    // Of five entries four become widgets, and only ids 1, 3 and 5 get answers.
    EXPECT_EQ(form->widgetArray().size(), 4);
    EXPECT_EQ(form->infoDic(), (QJsonObject{{"1", ""}, {"3", ""}, {"3@value", ""}, {"5", ""}}));
    tapThroughWindow(widget("3")->choiceButton());
    auto* panel = window->findChild<Multiselect*>();
    ASSERT_NE(panel, nullptr);
    // Options given as a string make an empty list, and the panel is 80 high with no rows.
    EXPECT_EQ(panel->height(), 80) << "options that are no list give an empty list";
    tapThroughWindow(panel->commitBtn());
    // Widgets that cannot take an answer do not hold the submission back.
    submit();
    ASSERT_TRUE(ui::waitUntil([&] { return alert() != nullptr; }));
    navigation->popToRootViewController(false);

    const struct {
        const char* name;
        backend::Response answer;
        const char* toast;
    } loads[] = {
        {"refused", backend::Response::envelope(1, "工单不存在"), "工单不存在"},
        {"no answer", backend::Response::bytes("", "text/plain", 500), "连接服务器失败！请重试"},
        {"form not json", backend::Response::envelope(0, "", QJsonObject{{"formJosn", "[{"}}),
         nullptr},
        {"retObj not an object", backend::Response::envelope(0, "", "x"), nullptr},
    };
    for (const auto& c : loads) {
        SCOPED_TRACE(c.name);
        backend->reply("Case/getCaseJsons", c.answer);
        open({}, false);
        if (c.toast) {
            EXPECT_TRUE(toastShown(QString::fromUtf8(c.toast)));
        }
        EXPECT_EQ(form->bottomBtn(), nullptr) << "no widgets, no bottom bar";
        navigation->popToRootViewController(false);
    }
}
