/*
 * Tests the concrete registration steps against a fake back end. The checks cover the name-length
 * rule of the text steps, the company-name check that gates sending, and what happens when the
 * user goes back or edits while a request runs. They also cover focus and the drawn rule in empty
 * fields, the business and task-type lists, the job-time cards, the Chinese-year birth wheel,
 * avatars and picture uploads, the growing demand input, and saving the team. The fixture answers
 * the identity update and the category list by default, and presents each step over an identity
 * record. Assertions read the back end's request log, the wizard's stack, the shown toasts and
 * pixels grabbed from widgets.
 */
#include <QApplication>
#include <QInputMethodEvent>
#include <QPainter>
#include <QSettings>
#include <QSvgRenderer>
#include <cmath>
#include <functional>

#include "platform/Application.h"
#include "platform/ChineseCalendar.h"
#include "platform/ClassRegistry.h"
#include "platform/Clock.h"
#include "platform/JsonValue.h"
#include "platform/UserDefaults.h"
#include "registration/AgeViewController.h"
#include "registration/BusinessViewController.h"
#include "registration/CompanyNameViewController.h"
#include "registration/HeadIconViewController.h"
#include "registration/InviteMethodViewController.h"
#include "registration/JobTimeViewController.h"
#include "registration/PersonNameViewController.h"
#include "registration/PositionViewController.h"
#include "registration/SelectRegionViewController.h"
#include "registration/TaskTypeViewController.h"
#include "registration/TeamIconViewController.h"
#include "registration/TeamNameViewController.h"
#include "registration/ToDoViewController.h"
#include "registration/WizardSupport.h"
#include "registration/WizardTestData.h"
#include "services/AppImages.h"
#include "services/TextImg.h"
#include "services/VTAlertView.h"
#include "shell/CustomNaviBar.h"
#include "support/Corners.h"
#include "support/FakeStorage.h"
#include "support/Leaving.h"
#include "support/SpinButtons.h"
#include "support/Toasts.h"

using backend::Response;

namespace {
// The record gets a type and a user name. The name falls back to a fixed default when a test
// passes none.
std::shared_ptr<IdentityModel> stepRecordOf(const char* type, const QString& name = "张三") {
    auto record = std::make_shared<IdentityModel>();
    record->setType(type);
    record->setUserName(name);
    return record;
}

// Whether the button looks usable (orange) and takes taps.
bool usable(QPushButton* button) {
    // Both must hold: a button that takes taps but is not orange, or is orange but ignores taps,
    // does not count.
    return regtest::takesTaps(button) &&
           regtest::styleColour(button, "background-color") == "#FF7403";
}
}  // namespace

class WizardStepsTest : public WizardTest {
protected:
    void SetUp() override {
        WizardTest::SetUp();
        // Every test starts with the identity update accepted and the category list returned, so
        // each test replaces only the reply it studies.
        backend->replyEnvelope("User/updateIdentityInfo", 0);
        backend->replyEnvelope("Frame/GetAllSku", "0", "", wizardtest::categories());
    }
    template <class Step>
    Step* listStep(qint32 id, const char* type) {
        auto* step = present<Step>(id, stepRecordOf(type));
        // Waits for the four first-level categories of the test data, then for every request to
        // end, so that row taps meet a loaded table.
        EXPECT_TRUE(ui::waitUntil([&] { return step->businessArray().size() == 4; }));
        ui::waitForRequestsToFinish();
        return step;
    }
    // A step counts as left once any other controller is on top of the stack.
    bool pushedFrom(ViewController* step) { return wizard->topViewController() != step; }
    // A team's step pushed over the wizard's first step, which `first` then holds.
    template <class Step>
    Step* overFirstStep() {
        // A real name step is the first screen, so "上一步" has a screen to return to. The pushed
        // step shares its identity model, so anything the pushed step kept would show in first's
        // model.
        first = present<PersonNameViewController>(1, stepRecordOf("compB"));
        auto* step = new Step();
        step->setID(1);
        step->setIdentityModel(first->identityModel());
        wizard->pushViewController(step, false);
        // Lets the push settle before the test starts tapping.
        ui::processEvents();
        return step;
    }
    VTAlertView* shownAlert(QWidget* root) {
        // Returns the first alert under root that is shown, or null when none is shown.
        for (VTAlertView* alert : root->findChildren<VTAlertView*>())
            if (ui::isShown(alert)) return alert;
        return nullptr;
    }

    PersonNameViewController* first = nullptr;
};

// The team and company name steps count UTF-16 units and accept 3 to 8. Two emoji are four units
// and pass, while one emoji is two units and fails. "四个汉字加😀" is 5 + 2 = 7 units and passes, and a
// trailing space counts as a unit.
TEST_F(WizardStepsTest, NameLengthsCountUtf16UnitsFromThreeToEight) {
    struct Case {
        QString text;
        bool nameful;  // 3 to 8 units
    } cases[] = {{"ab", false},    {"abc", true},         {"团队名", true},   {"两字 ", true},
                 {"😀😀", true},     {"😀", false},          {"12345678", true}, {"123456789", false},
                 {"😀😀😀😀😀", false}, {"四个汉字加😀", true}, {" ", false},       {"", false}};
    for (const Case& c : cases) {
        for (int kind = 0; kind < 4; ++kind) {
            TextStepViewController* step = nullptr;
            if (kind == 0) step = present<TeamNameViewController>(1, stepRecordOf("compB"));
            if (kind == 1) step = present<CompanyNameViewController>(2, stepRecordOf("compA"));
            if (kind == 2) step = present<PersonNameViewController>(0, stepRecordOf("master"));
            if (kind == 3) step = present<PositionViewController>(2, stepRecordOf("compA"));
            regtest::edit(step->nameField(), "paste:" + c.text);
            // Kinds 0 and 1 apply the length rule. Kinds 2 and 3 accept any non-empty text, so a
            // lone space passes there but fails the length rule.
            const bool expected = kind < 2 ? c.nameful : !c.text.isEmpty();
            EXPECT_EQ(usable(step->nextButton()), expected) << kind << " " << c.text.toStdString();
        }
    }
}

// The data field of the check decides the outcome. A 1, as string or number, means the name is
// free and it is sent. A 0 or no data means it is taken and shows the taken toast. A non-zero code
// shows its message, and a lost connection sends nothing.
TEST_F(WizardStepsTest, TheNameCheckDecidesWhetherTheNameIsSent) {
    Response lost;
    lost.dropConnection = true;
    struct Case {
        const char* name;
        Response check;
        bool sent;
        QString toast;
    } cases[] = {
        {"free text", Response::envelope("0", "", "1"), true, QString()},
        {"free number", Response::envelope(0, "", 1), true, QString()},
        {"taken", Response::envelope("0", "", "0"), false, "团队名称已存在,请重新输入"},
        {"taken by nothing", Response::envelope("0", ""), false, "团队名称已存在,请重新输入"},
        {"refused", Response::envelope("3", "名称含敏感词"), false, "名称含敏感词"},
        {"lost", lost, false, QString()},
    };
    for (const Case& c : cases) {
        for (bool team : {true, false}) {
            ui::forgetToasts();
            backend->reply("Comp/checkCompName", c.check);
            TextStepViewController* step =
                team ? static_cast<TextStepViewController*>(
                           present<TeamNameViewController>(1, stepRecordOf("compB")))
                     : present<CompanyNameViewController>(2, stepRecordOf("compA"));
            regtest::edit(step->nameField(), "paste:星火 团队");
            regtest::tapInWindow(step->nextButton());
            // The update can only follow the check, so the counts are read once the check is over.
            ASSERT_TRUE(ui::waitUntil([&] { return !step->isChecking(); })) << c.name;
            ui::waitForRequestsToFinish();
            // The name goes to the check exactly as typed, with its inner space kept.
            EXPECT_EQ(backend->lastApiBody("Comp/checkCompName"),
                      (QJsonObject{{"compName", "星火 团队"}}));
            EXPECT_EQ(backend->apiCount("User/updateIdentityInfo"), c.sent ? 1 : 0) << c.name;
            EXPECT_TRUE(ui::waitUntil([&] { return pushedFrom(step) == c.sent; })) << c.name;
            if (c.sent) {
                EXPECT_EQ(backend->lastApiBody("User/updateIdentityInfo"),
                          (QJsonObject{{"userId", 42},
                                       {"mobile", "13912345678"},
                                       {"type", team ? "compB" : "compA"},
                                       {"pdName", "星火 团队"}}));
            } else {
                // A refused name leaves the step usable and keeps the typed text, so the user can
                // edit it and try again.
                EXPECT_TRUE(regtest::takesTaps(step->nextButton())) << c.name;
                EXPECT_EQ(step->nameField()->text(), "星火 团队");
            }
            if (!c.toast.isEmpty()) {
                EXPECT_TRUE(ui::toasts().contains(c.toast)) << c.name;
            }
            // The team keeps only a name that passed; the company name is kept as typed.
            EXPECT_EQ(step->identityModel()->pdName().isNull(), team && !c.sent) << c.name;
            backend->clearLog();
        }
    }
}

// The check runs without an overlay, so the user may go back with "上一步" before it answers:
// what it says about the name is still told, over the step now in front, and nothing is sent
// nor kept, also when the answer comes before the step left is deleted.
TEST_F(WizardStepsTest, TheNameCheckIsToldAfterTheUserWentBack) {
    struct Case {
        const char* name;
        Response check;
        QString toast;
    } cases[] = {
        {"taken", Response::envelope("0", "", "0"), "团队名称已存在,请重新输入"},
        {"refused", Response::envelope("3", "名称含敏感词"), "名称含敏感词"},
        {"free", Response::envelope("0", "", "1"), QString()},
    };
    // Each answer is run twice: once after the left step has been deleted, and once while the
    // event loop still keeps it alive through the KeepingDeletions helpers.
    for (const bool beforeDeletion : {false, true}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.name) + (beforeDeletion ? " before deletion" : ""));
            ui::forgetToasts();
            // The check stays unanswered until releaseHeld, so the back tap lands while it runs.
            backend->holdBack("Comp/checkCompName", c.check);
            auto* step = overFirstStep<TeamNameViewController>();
            const QPointer<TeamNameViewController> watch(step);
            regtest::edit(step->nameField(), "paste:星火团队");
            regtest::tapInWindow(step->nextButton());
            // One held request shows that the check has gone out.
            ASSERT_TRUE(ui::waitUntil([&] { return backend->heldCount() == 1; }));
            if (beforeDeletion) {
                ui::tapOnWindowKeepingDeletions(step->customNavBar()->lastStepButton());
            } else {
                regtest::tapInWindow(step->customNavBar()->lastStepButton());
                // The QPointer becomes null once the left step is deleted.
                ASSERT_TRUE(ui::waitUntil([&] { return watch.isNull(); }));
            }
            EXPECT_EQ(wizard->topViewController(), first);

            backend->releaseHeld();
            if (beforeDeletion) {
                ASSERT_TRUE(ui::waitForRequestsKeepingDeletions());
                // Without this guard the before-deletion case would run the same path as the other
                // case.
                ASSERT_TRUE(watch) << "the step went before its answer came";
            }
            ASSERT_TRUE(ui::waitForRequestsToFinish());
            if (c.toast.isEmpty()) {
                EXPECT_TRUE(ui::toasts().isEmpty());
            } else {
                EXPECT_TRUE(ui::waitUntil([&] { return ui::toasts().contains(c.toast); }));
            }
            // For every answer, the free one included, nothing is sent, no name is kept in the
            // shared model, and the stack holds only the first step.
            EXPECT_EQ(backend->apiCount("User/updateIdentityInfo"), 0);
            EXPECT_TRUE(first->identityModel()->pdName().isNull());
            EXPECT_EQ(wizard->viewControllers(), QList<ViewController*>{first});
            backend->clearLog();
        }
    }
}

TEST_F(WizardStepsTest, TapsWhileTheCheckRunsSendOneCheckAndPushOneScreen) {
    // The 300 ms delay keeps the check running while a second tap, an edit and a direct click come
    // in. One check, one update and one push must result from all of them.
    Response slow = Response::envelope("0", "", "1");
    slow.delayMs = 300;
    backend->reply("Comp/checkCompName", slow);
    auto* step = present<TeamNameViewController>(1, stepRecordOf("compB"));
    regtest::edit(step->nameField(), "paste:先锋队");
    regtest::tapInWindow(step->nextButton());
    regtest::tapInWindow(step->nextButton());
    regtest::edit(step->nameField(), "1");
    step->nextButton()->click();
    ASSERT_TRUE(ui::waitUntil([&] { return wizard->viewControllers().size() == 2; }));
    ui::waitForRequestsToFinish();
    EXPECT_EQ(backend->apiCount("Comp/checkCompName"), 1);
    EXPECT_EQ(backend->apiCount("User/updateIdentityInfo"), 1);
    EXPECT_EQ(wizard->viewControllers().size(), 2);
}

TEST_F(WizardStepsTest, AfterAnAnswerOrACheckTheButtonFollowsTheInputAsItIsThen) {
    // The user gives a valid answer, then changes the input while the back end thinks; the
    // answer refuses (or the name check finds the name taken). "下一步" then takes a tap only
    // when what the input holds now is an answer of the step.
    Response refused = Response::envelope("6", "请稍后再试");
    refused.delayMs = 300;
    Response taken = Response::envelope("0", "", "0");
    taken.delayMs = 300;
    struct Case {
        const char* name;
        std::function<TextStepViewController*()> make;
        QString typed;
        QString changedTo;  // edits applied while the request runs
        bool usableAfter;
    } cases[] = {
        {"name emptied",
         [&] { return present<PersonNameViewController>(0, stepRecordOf("master")); }, "张三", "",
         false},
        {"name changed",
         [&] { return present<PersonNameViewController>(0, stepRecordOf("master")); }, "张三",
         "李四", true},
        {"position emptied",
         [&] { return present<PositionViewController>(2, stepRecordOf("compA")); }, "经理", "",
         false},
        {"company name emptied",
         [&] { return present<CompanyNameViewController>(2, stepRecordOf("compA")); }, "蜂鸟推广",
         "", false},
        {"team name cut to two",
         [&] { return present<TeamNameViewController>(1, stepRecordOf("compB")); }, "星火团队",
         "星火", false},
        {"team name grown to nine",
         [&] { return present<TeamNameViewController>(1, stepRecordOf("compB")); }, "星火团队",
         "星火团队星火团队星", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Both slow replies refuse, so whichever request the step makes, it stays on screen and
        // the button has to follow the edited input.
        backend->reply("User/updateIdentityInfo", refused);
        backend->reply("Comp/checkCompName", taken);
        TextStepViewController* step = c.make();
        regtest::edit(step->nameField(), "paste:" + c.typed);
        regtest::tapInWindow(step->nextButton());
        // The first tap must have started a request, or the edits that follow would not fall
        // inside one.
        ASSERT_TRUE(step->isSending() || step->isChecking());
        regtest::edit(step->nameField(), "^A");
        // Emptied cases delete the selection; the other cases paste the new text over it.
        regtest::edit(step->nameField(), c.changedTo.isEmpty() ? "⌫" : "paste:" + c.changedTo);
        ASSERT_TRUE(ui::waitUntil([&] { return !step->isSending() && !step->isChecking(); }));
        ui::waitForRequestsToFinish();
        // Look and taps follow the input as it now stands. For example, "星火团队" cut to "星火" is two
        // units and fails the 3-to-8 rule, so it ends grey.
        EXPECT_EQ(usable(step->nextButton()), c.usableAfter);
        EXPECT_EQ(regtest::takesTaps(step->nextButton()), c.usableAfter);
        const int updates = backend->apiCount("User/updateIdentityInfo");
        const int checks = backend->apiCount("Comp/checkCompName");
        step->nextButton()->click();  // even a tap that got through sends nothing invalid
        ui::waitForRequestsToFinish();
        // A usable step makes exactly one more request, either a check or an update. An unusable
        // one makes none, even when clicked directly.
        EXPECT_EQ(
            backend->apiCount("User/updateIdentityInfo") + backend->apiCount("Comp/checkCompName"),
            updates + checks + (c.usableAfter ? 1 : 0));
        backend->clearLog();
    }
}

// Ticking the same row again empties the business list, and deleting all text empties the demand.
// After the refused answer the button must end grey and untappable, with only the first update in
// the log.
TEST_F(WizardStepsTest, ABusinessListOrDemandEmptiedDuringARefusedAnswerEndsGrey) {
    Response refused = Response::envelope("6", "请稍后再试");
    refused.delayMs = 300;
    for (bool business : {true, false}) {
        SCOPED_TRACE(business ? "business" : "demand");
        backend->reply("User/updateIdentityInfo", refused);
        WizardStepViewController* step = nullptr;
        if (business) {
            auto* list = listStep<BusinessViewController>(0, "master");
            tapRow(list->tableView(), 0, 1);
            step = list;
        } else {
            auto* demand = present<ToDoViewController>(2, stepRecordOf("compA"));
            demand->textView()->setFocus();
            QTest::keyClicks(demand->textView(), "flyers");
            ui::processEvents();
            step = demand;
        }
        // The starting selection or text must make the step usable, or the first tap would send
        // nothing.
        ASSERT_TRUE(usable(step->nextButton()));
        regtest::tapInWindow(step->nextButton());
        ASSERT_TRUE(step->isSending());
        if (business) {
            tapRow(static_cast<BusinessViewController*>(step)->tableView(), 0, 1);
        } else {
            auto* demand = static_cast<ToDoViewController*>(step);
            demand->textView()->selectAll();
            QTest::keyClick(demand->textView(), Qt::Key_Backspace);
        }
        ASSERT_TRUE(ui::waitUntil([&] { return !step->isSending(); }));
        ui::waitForRequestsToFinish();
        // #CECECE is the grey of an unusable button, as opposed to the orange #FF7403 that usable
        // checks for.
        EXPECT_EQ(regtest::styleColour(step->nextButton(), "background-color"), "#CECECE");
        EXPECT_FALSE(regtest::takesTaps(step->nextButton()));
        step->nextButton()->click();
        ui::waitForRequestsToFinish();
        EXPECT_EQ(backend->apiCount("User/updateIdentityInfo"), 1);
        backend->clearLog();
    }
}

TEST_F(WizardStepsTest, TextStepsTakeTheFocusOnceShownSoTheKeyboardLiftsTheButton) {
    // Each text step on the screen, and the input that should have the focus there.
    using Shown = std::pair<WizardStepViewController*, QWidget*>;
    // Pairs a one-line text step with its name field, the input expected to get focus.
    const auto text = [](TextStepViewController* step) -> Shown {
        return {step, step->nameField()};
    };
    const std::pair<const char*, std::function<Shown(const QSize&)>> cases[] = {
        {"name",
         [&](const QSize& size) {
             return text(present<PersonNameViewController>(0, stepRecordOf("master"), false, size));
         }},
        {"team name",
         [&](const QSize& size) {
             return text(present<TeamNameViewController>(1, stepRecordOf("compB"), false, size));
         }},
        {"company name",
         [&](const QSize& size) {
             return text(present<CompanyNameViewController>(2, stepRecordOf("compA"), false, size));
         }},
        {"position",
         [&](const QSize& size) {
             return text(present<PositionViewController>(2, stepRecordOf("compA"), false, size));
         }},
        {"demand",
         [&](const QSize& size) -> Shown {
             auto* step = present<ToDoViewController>(2, stepRecordOf("compA"), false, size);
             return {step, step->textView()};
         }},
    };
    for (const auto& [name, show] : cases) {
        for (const QSize size : {QSize(375, 667), QSize(320, 480)}) {
            SCOPED_TRACE(std::string(name) + " " + std::to_string(size.height()));
            // Each case presents its step at the given screen size, then returns the step with its
            // input.
            const auto [step, input] = show(size);
            if (size.height() == 480) {
                // A compact screen opens no keyboard on entry.
                ui::processEvents();
                EXPECT_FALSE(input->hasFocus());
                // 480 - 50: with no keyboard, the button rests at the bottom of the compact
                // screen.
                EXPECT_EQ(step->nextButton()->y(), 480 - 50);
                continue;
            }
            EXPECT_TRUE(ui::waitUntil([&] { return input->hasFocus(); }));
            // The keyboard opened and "下一步" rides on it.
            EXPECT_TRUE(ui::waitUntil([&] { return step->nextButton()->y() < 667 - 50; }));
        }
    }
}

// The widest run of columns of the field's picture, its clear button left aside, that hold
// something other than its white: a caret or one character are a few columns, a rule many.
int inkedWidth(QWidget* field) {
    const QImage picture = field->grab().toImage();
    // The 40 right-hand columns are skipped so that the clear button's icon never counts as ink.
    const int clearButton = 40;
    int left = picture.width();
    int right = -1;
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width() - clearButton; ++x)
            if (picture.pixelColor(x, y).lightness() < 235) {
                left = std::min(left, x);
                right = std::max(right, x);
            }
    // With no ink, right stays -1 below left and the width is 0. Otherwise, for example, ink in
    // columns 10 to 19 gives 10.
    return right < left ? 0 : right - left + 1;
}

// The one-line steps take the focus on entry: their rule still shows in the empty field, and
// goes while the field holds text.
TEST_F(WizardStepsTest, AFocusedEmptyTextStepShowsItsRule) {
    const std::pair<const char*, std::function<TextStepViewController*()>> cases[] = {
        {"name", [&] { return present<PersonNameViewController>(0, stepRecordOf("master")); }},
        {"team name", [&] { return present<TeamNameViewController>(1, stepRecordOf("compB")); }},
        {"company name",
         [&] { return present<CompanyNameViewController>(2, stepRecordOf("compA")); }},
        {"position", [&] { return present<PositionViewController>(2, stepRecordOf("compA")); }},
    };
    for (const auto& [name, show] : cases) {
        SCOPED_TRACE(name);
        TextStepViewController* step = show();
        QLineEdit* field = step->nameField();
        ASSERT_TRUE(ui::waitUntil([&] { return field->hasFocus(); }));
        // More than 100 inked columns means the rule; fewer than 30 means one character and no
        // rule.
        EXPECT_GT(inkedWidth(field), 100) << "the rule is drawn";
        regtest::edit(field, "1");
        const int typed = inkedWidth(field);
        EXPECT_LT(typed, 30) << "one character, no rule";
        regtest::edit(field, "⌫");
        EXPECT_GT(inkedWidth(field), 100);
    }
}

// A word being composed by the input method takes the rule's place: the rule goes with the
// first composed letter and comes back when the composition is dropped with nothing typed.
TEST_F(WizardStepsTest, AWordBeingComposedHidesTheRule) {
    const std::pair<const char*, std::function<TextStepViewController*()>> cases[] = {
        {"name", [&] { return present<PersonNameViewController>(0, stepRecordOf("master")); }},
        {"team name", [&] { return present<TeamNameViewController>(1, stepRecordOf("compB")); }},
    };
    // Sends one input-method event carrying the given preedit and commit strings, then lets the
    // field repaint.
    const auto compose = [](QLineEdit* field, const QString& preedit, const QString& commit) {
        QInputMethodEvent event(preedit, {});
        event.setCommitString(commit);
        QApplication::sendEvent(field, &event);
        ui::processEvents();
    };
    for (const auto& [name, show] : cases) {
        SCOPED_TRACE(name);
        TextStepViewController* step = show();
        QLineEdit* field = step->nameField();
        ASSERT_TRUE(ui::waitUntil([&] { return field->hasFocus(); }));
        const int rule = inkedWidth(field);
        ASSERT_GT(rule, 100);

        // A preedit alone leaves text() empty, yet the rule must already be gone.
        compose(field, "xinya", QString());
        EXPECT_TRUE(field->text().isEmpty());
        const int composing = inkedWidth(field);
        // The composed letters must cover at least 40 fewer columns than the rule did.
        EXPECT_LT(composing, rule - 40) << "only the composed letters, no rule under them";
        // An empty preedit with no commit drops the composition, leaving the field empty again.
        compose(field, QString(), QString());
        EXPECT_GT(inkedWidth(field), 100) << "nothing composed: the rule again";
        compose(field, "xin", QString());
        // Committing replaces the preedit "xin" with a single character in text().
        compose(field, QString(), "新");
        EXPECT_EQ(field->text(), "新");
        EXPECT_LT(inkedWidth(field), 30) << "one character, no rule";
    }
}

// In a focused empty field the caret stands where the typed text will begin: before the
// rule, not in its middle.
TEST_F(WizardStepsTest, TheCaretOfAnEmptyFieldStandsBeforeTheRule) {
    auto* step = present<TeamNameViewController>(1, stepRecordOf("compB"));
    QLineEdit* field = step->nameField();
    ASSERT_TRUE(ui::waitUntil([&] { return field->hasFocus(); }));
    ui::processEvents();
    // The caret rectangle comes from the field's input-method query.
    const QRect caret = field->inputMethodQuery(Qt::ImCursorRectangle).toRect();
    // The rule's ink, the caret's columns left aside.
    const QImage picture = field->grab().toImage();
    int ruleLeft = picture.width();
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width() - 40; ++x)
            if ((x < caret.left() - 1 || x > caret.right() + 1) &&
                picture.pixelColor(x, y).lightness() < 235)
                ruleLeft = std::min(ruleLeft, x);
    ASSERT_LT(ruleLeft, picture.width()) << "the rule is drawn";
    // The caret's centre must lie at or before the rule's first ink, and less than 8 columns from
    // it.
    EXPECT_LE(caret.center().x(), ruleLeft) << "the caret is inside the rule";
    EXPECT_LT(ruleLeft - caret.center().x(), 8) << "the caret is far from the rule";
}

TEST_F(WizardStepsTest, TheBusinessListShowsFirstLevelRowsAndTicksInOrder) {
    auto* step = listStep<BusinessViewController>(0, "master");
    QStringList ids;
    // Each category is read as id/level, to check both the order and that only level-1 rows are
    // shown.
    for (const auto& category : step->businessArray()) ids << category->Id + "/" + category->Level;
    EXPECT_EQ(ids, (QStringList{"10/1", "20/1", "30/1", "50/1"}));
    EXPECT_EQ(step->businessArray().value(0)->FatherId, "0");

    struct Case {
        QList<int> taps;
        QString sent;
        QString label;
    } cases[] = {
        {{0, 1, 0, 2}, "20,30", "(已选 2/3 项)"},
        {{3, 2, 1, 0}, "50,30,20", "(已选 3/3 项)"},
        {{3, 2, 1, 0, 2, 0}, "50,20,10", "(已选 3/3 项)"},
        {{1}, "20", "(已选 1/3 项)"},
        {{1, 1}, QString(), "(最多选3项)"},
    };
    // Taps toggle rows, at most three stay ticked, and ids are sent in the order they were ticked.
    // For example, taps 3,2,1,0,2,0 tick 50, 30 and 20, refuse 10 as a fourth, untick 30, then
    // tick 10, sending "50,20,10". Taps 1,1 empty the list and show the limit text instead of a
    // count.
    for (const Case& c : cases) {
        step = listStep<BusinessViewController>(0, "master");
        for (int row : c.taps) tapRow(step->tableView(), 0, row);
        EXPECT_EQ(plainText(step->quantityLabel()), c.label);
        EXPECT_EQ(step->submitArray().join(","), c.sent);
        EXPECT_EQ(usable(step->nextButton()), !c.sent.isEmpty());
        if (!c.sent.isEmpty()) {
            // With a tick, the label shows the step's mark in blue.
            EXPECT_TRUE(step->quantityLabel()->text().contains(
                QString("color:#15B1FF\">%1<").arg(step->mark())));
        }
        regtest::tapInWindow(step->nextButton());
        ui::waitForRequestsToFinish();
        if (c.sent.isEmpty()) {
            // An empty selection makes no request at all.
            EXPECT_EQ(backend->apiCount("User/updateIdentityInfo"), 0);
        } else {
            EXPECT_EQ(backend->lastApiBody("User/updateIdentityInfo").value("skuList"), c.sent);
            EXPECT_TRUE(ui::waitUntil([&] { return pushedFrom(step); }));
            // For id 0 with a master record, the business step moves on to the job-time step.
            EXPECT_TRUE(qobject_cast<JobTimeViewController*>(wizard->topViewController()));
        }
        backend->clearLog();
    }
}

TEST_F(WizardStepsTest, WithNotificationsOffTheStepSuggestsSwitchingThemOn) {
    // A 0 under the notification key in the home ini file puts the step into its notifications-off
    // path, so tapping "下一步" shows the alert before anything is sent.
    QSettings(homePath() + "/vantiro.ini", QSettings::IniFormat)
        .setValue("VANTIRO_NOTIFICATION_TYPES", "0");
    for (const char* choice : {"去开启", "忽略"}) {
        auto* step = listStep<BusinessViewController>(1, "compB");
        tapRow(step->tableView(), 0, 3);
        regtest::tapInWindow(step->nextButton());
        VTAlertView* alert = nullptr;
        ASSERT_TRUE(ui::waitUntil([&] { return (alert = shownAlert(step->view())) != nullptr; }));
        EXPECT_EQ(alert->title(), "通知消息未开启");
        regtest::tapInWindow(ui::findAllByText<QPushButton>(alert, choice).value(0));
        ui::waitForRequestsToFinish();
        // "去开启" opens the settings URL, sends nothing and leaves the button usable for another
        // try. "忽略" sends the ticked id 50 and moves on to choosing a region.
        if (QString(choice) == "去开启") {
            EXPECT_EQ(Application::shared().openedURLs().value(0), QUrl("app-settings:"));
            EXPECT_EQ(backend->apiCount("User/updateIdentityInfo"), 0);
            EXPECT_TRUE(ui::waitUntil([&] { return usable(step->nextButton()); }));
        } else {
            EXPECT_EQ(backend->lastApiBody("User/updateIdentityInfo").value("skuList"), "50");
            EXPECT_TRUE(ui::waitUntil([&] {
                return qobject_cast<SelectRegionViewController*>(wizard->topViewController());
            }));
        }
    }
}

TEST_F(WizardStepsTest, TheTaskTypeSendsTheTappedIdOnceAtATime) {
    Response slow = Response::envelope("0");
    slow.delayMs = 300;
    backend->reply("User/updateIdentityInfo", slow);
    auto* step = listStep<TaskTypeViewController>(2, "compA");
    // Row 3 sends id 50 and starts the slow request. The tap on row 0 during it must neither send
    // nor push again.
    tapRow(step->tableView(), 0, 3);
    tapRow(step->tableView(), 0, 0);
    ASSERT_TRUE(ui::waitUntil([&] { return pushedFrom(step); }));
    ui::waitForRequestsToFinish();
    EXPECT_EQ(backend->apiCount("User/updateIdentityInfo"), 1);
    EXPECT_EQ(
        backend->lastApiBody("User/updateIdentityInfo"),
        (QJsonObject{
            {"userId", 42}, {"mobile", "13912345678"}, {"type", "compA"}, {"skuList", "50"}}));
    // For compA the task-type step goes on to the demand step.
    EXPECT_TRUE(qobject_cast<ToDoViewController*>(wizard->topViewController()));
}

TEST_F(WizardStepsTest, TheJobTimeCardsTakeOneTapUntilTheAnswer) {
    for (const QSize& size : {QSize(320, 480), QSize(375, 667)}) {
        auto* step = present<JobTimeViewController>(0, stepRecordOf("master"), false, size);
        for (int tag : {1001, 1002, 1003}) {
            QWidget* card = step->view()->findChild<QWidget*>(QString("choiceCard%1").arg(tag));
            // Cards are the screen width less 30, and 80 high on the compact screen or 90
            // otherwise.
            EXPECT_EQ(card->size(), QSize(size.width() - 30, size.height() == 480 ? 80 : 90));
        }
        // The fill is 90% of the width; for example, qRound(320 * 0.9) = 288.
        EXPECT_EQ(step->progressFill()->width(), qRound(size.width() * 0.9));
    }
    Response slow = Response::envelope("0");
    slow.delayMs = 300;
    backend->reply("User/updateIdentityInfo", slow);
    auto* step = present<JobTimeViewController>(0, stepRecordOf("master"));
    regtest::tapInWindow(step->view()->findChild<QWidget*>("choiceCard1003"));
    // The tap on card 1001 comes while the slow answer for card 1003 is pending, so only workTime
    // "3" from 1003 is sent and kept.
    regtest::tapInWindow(step->view()->findChild<QWidget*>("choiceCard1001"));
    ASSERT_TRUE(ui::waitUntil([&] { return pushedFrom(step); }));
    ui::waitForRequestsToFinish();
    EXPECT_EQ(backend->apiCount("User/updateIdentityInfo"), 1);
    EXPECT_EQ(backend->lastApiBody("User/updateIdentityInfo").value("workTime"), "3");
    EXPECT_EQ(step->identityModel()->workTime(), "3");
    EXPECT_EQ(wizard->viewControllers().size(), 2);
}

TEST_F(WizardStepsTest, TheBirthWheelCountsWholeChineseYears) {
    // Lunar new years: 2024-02-10, 2014-01-31, 1904-02-16; 2014-01-30 closes the year before.
    struct Case {
        QDate now;
        int years;
        QDate expected;
    } cases[] = {
        {QDate(2024, 2, 10), -10, QDate(2014, 1, 31)},
        {QDate(2024, 2, 10), -120, QDate(1904, 2, 16)},
        {QDate(2024, 2, 9), -10, QDate(2014, 1, 30)},
        {QDate(2024, 2, 10), 0, QDate(2024, 2, 10)},
        {QDate(2014, 1, 31), 10, QDate(2024, 2, 10)},
    };
    // Whole years are counted in Chinese years and the time of day is kept. 2024-02-09 is still in
    // the year before 2024-02-10, so ten years back lands on 2014-01-30, the last day of its own
    // year.
    for (const Case& c : cases) {
        const QDateTime moved =
            ChineseCalendar::dateByAddingYears(QDateTime(c.now, QTime(12, 0)), c.years);
        EXPECT_EQ(moved.date(), c.expected) << c.now.toString().toStdString() << " " << c.years;
        EXPECT_EQ(moved.time(), QTime(12, 0));
    }
    // An invalid date gives an invalid result.
    EXPECT_FALSE(ChineseCalendar::dateByAddingYears(QDateTime(), -10).isValid());

    // The pinned clock fixes the wheel: the default is ten Chinese years back, the minimum 120
    // back, and the maximum today.
    Clock::setNowForTesting(QDateTime(QDate(2024, 2, 10), QTime(12, 0)));
    auto* step = present<AgeViewController>(1, stepRecordOf("compB"));
    EXPECT_EQ(step->dateLabel()->text(), "2014-01-31");
    EXPECT_EQ(step->datePicker()->minimumDateTime().date(), QDate(1904, 2, 16));
    EXPECT_EQ(step->datePicker()->maximumDateTime().date(), QDate(2024, 2, 10));
    // The wheel's arrows show whole inside it.
    EXPECT_TRUE(arrowsInside(step->datePicker()));
    regtest::tapInWindow(step->nextButton());
    ASSERT_TRUE(ui::waitUntil([&] { return pushedFrom(step); }));
    EXPECT_EQ(backend->lastApiBody("User/updateIdentityInfo").value("birth"), "2014-01-31");

    // After coming back, a tap on the background hides the wheel: it moves to y 667, below the
    // screen, and the button drops by 190. A tap on the date label brings both back.
    wizard->popViewController(false);
    ui::processEvents();
    const int rest = step->nextButton()->y();
    regtest::tapInWindow(step->view()->findChild<QWidget*>("contentBackground"));
    EXPECT_EQ(step->nextButton()->y(), rest + 190);
    EXPECT_EQ(step->datePicker()->y(), 667);
    regtest::tapInWindow(step->dateLabel());
    EXPECT_EQ(step->nextButton()->y(), rest);
    // Resets the pinned clock for the tests that follow.
    Clock::resetForTesting();
}

TEST_F(WizardStepsTest, TheTextAvatarTakesTheFirstWholeCharacter) {
    struct Case {
        QString name;
        QString first;
    } cases[] = {{"张三", "张"}, {"😀笑", "😀"}, {"Ann", "A"},
                 {" 空", " "},   {"", ""},     {QString(QChar(0xD83D)), QString(QChar(0xD83D))}};
    // The first whole character is taken, with both halves of a surrogate pair kept together. A
    // lone high surrogate comes back as it is, and an empty name gives an empty string.
    for (const Case& c : cases) EXPECT_EQ(textImg::firstCharacter(c.name), c.first);
    const QImage avatar = textImg::imageWithText("😀");
    // An avatar drawn from an emoji still comes out 100 by 100.
    EXPECT_EQ(avatar.size(), QSize(100, 100));
}

TEST_F(WizardStepsTest, AFailedUploadSendsNothingAndLetsTheUserTryAgain) {
    FakeStorage storage(*backend);
    Response refused;
    refused.status = 500;
    // Every put answers with status 500 at first. So no update is sent, no head portrait is kept,
    // a retry toast shows and the button takes taps again.
    storage.failPuts(refused);
    auto* step = present<HeadIconViewController>(0, stepRecordOf("master", "😀笑"));
    EXPECT_EQ(step->progressFill()->width(), 263);
    regtest::tapInWindow(step->nextButton());
    ASSERT_TRUE(ui::waitUntil([] { return ui::toasts().contains("头像上传失败，请重试"); }));
    EXPECT_TRUE(ui::waitUntil([&] { return regtest::takesTaps(step->nextButton()); }));
    EXPECT_EQ(backend->apiCount("User/updateIdentityInfo"), 0);
    EXPECT_TRUE(step->identityModel()->headPortrait().isNull());

    // After this call the puts succeed, so the retry stores one object whose key is sent as
    // headPortrait before the business step is pushed.
    storage.failPuts(refused, 0);
    regtest::tapInWindow(step->nextButton());
    ASSERT_TRUE(ui::waitUntil([&] { return pushedFrom(step); }));
    ASSERT_EQ(storage.objects().size(), 1);
    EXPECT_EQ(backend->lastApiBody("User/updateIdentityInfo").value("headPortrait"),
              storage.objects()[0].key);
    EXPECT_TRUE(qobject_cast<BusinessViewController*>(wizard->topViewController()));
}

// The upload runs without an overlay, so the user may go back with "上一步" while it runs:
// when it ends before the event loop deletes the step left, the picture is neither kept nor
// sent.
TEST_F(WizardStepsTest, AnUploadEndingAfterTheUserWentBackSendsNothing) {
    FakeStorage storage(*backend);
    Response stored = Response::bytes(QByteArray(), QByteArray());
    // The upload's answer is held, so it stays running until releaseHeld.
    stored.held = true;
    storage.failPuts(stored, 1);
    auto* step = overFirstStep<TeamIconViewController>();
    const QPointer<TeamIconViewController> watch(step);
    ASSERT_NO_FATAL_FAILURE(wizardtest::pickAlbumPicture(step, Qt::blue));
    regtest::tapInWindow(step->nextButton());
    ASSERT_TRUE(ui::waitUntil([&] { return backend->heldCount() == 1; }));
    ui::tapOnWindowKeepingDeletions(step->customNavBar()->lastStepButton());
    EXPECT_EQ(wizard->topViewController(), first);

    backend->releaseHeld();
    // Waits, with deleted objects kept alive, until the step has finished uploading or is gone.
    ASSERT_TRUE(ui::waitUntilKeepingDeletions([&] { return !watch || !watch->isUploading(); }));
    ASSERT_TRUE(ui::waitForRequestsKeepingDeletions());
    ASSERT_TRUE(watch) << "the step went before its upload ended";
    ASSERT_TRUE(ui::waitForRequestsToFinish());
    // The one upload did reach storage. Only the identity update and the kept picture are
    // withheld.
    EXPECT_EQ(storage.puts().size(), 1);
    EXPECT_EQ(backend->apiCount("User/updateIdentityInfo"), 0);
    EXPECT_TRUE(first->identityModel()->compHeadPortrait().isNull());
    EXPECT_EQ(wizard->viewControllers(), QList<ViewController*>{first});
}

TEST_F(WizardStepsTest, TheTeamPictureMustBePickedFirst) {
    FakeStorage storage(*backend);
    auto* step = present<TeamIconViewController>(1, stepRecordOf("compB"));
    // With no picture picked the button is grey, and even a forced click starts no upload.
    EXPECT_FALSE(usable(step->nextButton()));
    regtest::tapInWindow(step->nextButton());
    step->nextButton()->click();  // even a tap that got through uploads nothing
    ui::processEvents();
    EXPECT_TRUE(storage.puts().isEmpty());
    wizardtest::pickAlbumPicture(step, Qt::blue);
    EXPECT_TRUE(usable(step->nextButton()));
    // The picked picture shows in the step, and after the upload its stored key is sent as
    // compHeadPortrait.
    EXPECT_EQ(step->iconImage().pixelColor(0, 0), QColor(Qt::blue));
    regtest::tapInWindow(step->nextButton());
    ASSERT_TRUE(ui::waitUntil([&] { return pushedFrom(step); }));
    EXPECT_EQ(backend->lastApiBody("User/updateIdentityInfo").value("compHeadPortrait"),
              storage.objects().value(0).key);
}

// Before a pick the team's stock picture is drawn at the size it shows, as sharp as its
// drawing is: inside the circle the window shows the drawing's own pixels, not a small
// picture blown up (whose edges would smear over a few pixels). The camera badge over the
// picture's corner is left out.
TEST_F(WizardStepsTest, TheTeamsStockPictureIsDrawnSharpAtItsSize) {
    auto* step = present<TeamIconViewController>(1, stepRecordOf("compB"));
    const QImage shot = window->grab().toImage();
    const QRect frame = ui::frameInWindow(step->iconView());
    // Comparison happens in device pixels, so the SVG is rendered at the frame's size times the
    // ratio.
    const qreal ratio = step->iconView()->devicePixelRatioF();
    QImage drawing(frame.size() * ratio, QImage::Format_ARGB32_Premultiplied);
    drawing.fill(Qt::transparent);
    QPainter painter(&drawing);
    QSvgRenderer(AppImages::pathOf("team_DefaultAvatar")).render(&painter);
    painter.end();

    const QPointF centre = QRectF(QPointF(0, 0), QSizeF(drawing.size())).center();
    // Only pixels more than 2 logical pixels inside the circle's edge are compared, leaving out
    // the circle's rim.
    const qreal inner = drawing.width() / 2.0 - 2 * ratio;
    const QRect badge = ui::frameInWindow(step->view()->findChild<QWidget*>("cameraBadge"));
    int worst = 0;
    for (int y = 0; y < drawing.height(); ++y) {
        for (int x = 0; x < drawing.width(); ++x) {
            if (std::hypot(x + 0.5 - centre.x(), y + 0.5 - centre.y()) > inner) continue;
            // Device pixels whose logical position falls inside the camera badge's frame are
            // skipped.
            if (badge.contains(frame.topLeft() + QPoint(int(x / ratio), int(y / ratio)))) continue;
            const QColor want = drawing.pixelColor(x, y);
            const QColor shown =
                shot.pixelColor(int(frame.left() * ratio) + x, int(frame.top() * ratio) + y);
            worst = std::max({worst, std::abs(want.red() - shown.red()),
                              std::abs(want.green() - shown.green()),
                              std::abs(want.blue() - shown.blue())});
        }
    }
    // No colour channel may differ by more than 8 out of 255.
    EXPECT_LE(worst, 8);
}

// The sheet that a tap on the picture opens (take a photo, choose one, cancel) shows its two
// cards with rounded corners that blend into the dimmed step behind them: no line runs
// square across the top of a card.
TEST_F(WizardStepsTest, ThePictureSourceSheetsCardsHaveSmoothRoundedCorners) {
    auto* step = present<TeamIconViewController>(1, stepRecordOf("compB"));
    regtest::tapInWindow(step->iconView());
    ASSERT_TRUE(ui::waitUntil([&] { return ui::findByText(window, "从相册选择") != nullptr; }));
    // The sheet must show exactly two cards named alertCard.
    const QList<QWidget*> cards = window->findChildren<QWidget*>("alertCard");
    ASSERT_EQ(cards.size(), 2);
    constexpr int kCardRadius = 12;
    for (QWidget* card : cards) {
        // Each card's corners are read at a 12-pixel radius with #F8F8F8 given as a colour. When a
        // corner is not smooth, the reading's text explains why.
        const corners::Reading reading = corners::read(card, kCardRadius, {QColor("#F8F8F8")});
        EXPECT_TRUE(reading.smooth()) << reading.text();
    }
    // Cancels the sheet so that nothing stays open.
    ui::tap(ui::findByText(window, "取消"));
}

TEST_F(WizardStepsTest, TheDemandInputGrowsToFourLinesAndIsSentAsTyped) {
    auto* step = present<ToDoViewController>(2, stepRecordOf("compA"));
    // Empty, the row is 52 high with the placeholder shown.
    EXPECT_EQ(step->putView()->height(), 52);
    EXPECT_TRUE(step->holderLabel()->isVisible());
    step->textView()->setFocus();
    QTest::keyClicks(step->textView(), "a");
    ui::processEvents();
    const int oneLine = step->offsetheight();
    EXPECT_GT(oneLine, 0);
    // The row stays 10 taller than the text's height, and one line still fits without scrolling.
    EXPECT_EQ(step->putView()->height(), oneLine + 10);
    EXPECT_EQ(step->scrollView()->contentOffset().y(), 0) << "the row fits: nothing moves up";
    EXPECT_FALSE(step->holderLabel()->isVisible());
    EXPECT_TRUE(usable(step->nextButton()));
    // One letter and five returns make six lines, but the height stops growing at
    // contentHeight(4).
    for (int line = 0; line < 5; ++line) QTest::keyClick(step->textView(), Qt::Key_Return);
    ui::processEvents();
    const int fourLines = step->textView()->contentHeight(4);
    EXPECT_EQ(step->offsetheight(), fourLines);
    EXPECT_EQ(step->putView()->height(), fourLines + 10);
    // The text view must lie wholly inside its row.
    EXPECT_TRUE(step->putView()->geometry().contains(
        step->textView()->geometry().translated(step->putView()->pos())));

    regtest::tapInWindow(step->nextButton());
    ASSERT_TRUE(ui::waitUntil([&] { return pushedFrom(step); }));
    // The demand is sent exactly as typed, with all five newlines.
    EXPECT_EQ(backend->lastApiBody("User/updateIdentityInfo").value("demand"), "a\n\n\n\n\n");

    // After coming back, emptying the input restores the placeholder, greys the button and shrinks
    // the row to one line.
    wizard->popViewController(false);
    ui::processEvents();
    step->textView()->selectAll();
    QTest::keyClick(step->textView(), Qt::Key_Backspace);
    ui::processEvents();
    EXPECT_TRUE(step->holderLabel()->isVisible());
    EXPECT_FALSE(usable(step->nextButton()));
    EXPECT_EQ(step->putView()->height(), oneLine + 10);
}

// Four lines of demand with the keyboard open: the question stays in sight under the bar and
// the input row above "下一步", which rides on the keyboard.
TEST_F(WizardStepsTest, AFourLineDemandKeepsTheQuestionAndTheRowInSight) {
    auto* step = present<ToDoViewController>(2, stepRecordOf("compA"));
    ASSERT_TRUE(ui::waitUntil([&] { return step->textView()->hasFocus(); }));
    // The keyboard must have lifted the button before the four lines are typed.
    ASSERT_TRUE(ui::waitUntil([&] { return step->nextButton()->y() < 667 - 50; }));
    QTest::keyClicks(step->textView(), "a");
    for (int line = 0; line < 3; ++line) QTest::keyClick(step->textView(), Qt::Key_Return);
    QTest::keyClicks(step->textView(), "b");
    ASSERT_TRUE(
        ui::waitUntil([&] { return step->offsetheight() == step->textView()->contentHeight(4); }));
    auto* question = step->view()->findChild<QLabel*>("questionLabel");
    ASSERT_NE(question, nullptr);
    // In sight means the question's top is not above the scroll view's top, and the row ends above
    // the button's top.
    const auto inSight = [&] {
        return ui::frameInWindow(question).top() >= ui::frameInWindow(step->scrollView()).top() &&
               ui::frameInWindow(step->putView()).bottom() <
                   ui::frameInWindow(step->nextButton()).top();
    };
    EXPECT_TRUE(ui::waitUntil(inSight))
        << "question at " << ui::frameInWindow(question).top() << " under a bar ending at "
        << ui::frameInWindow(step->scrollView()).top() << "; row ending at "
        << ui::frameInWindow(step->putView()).bottom() << " over a button at "
        << ui::frameInWindow(step->nextButton()).top();
}

TEST_F(WizardStepsTest, TheTeamIsSavedOnlyWithADecimalTeamId) {
    // The class name is registered to a plain controller so the invite step can push something. It
    // is unregistered at the end.
    ClassRegistry::registerClass("InviteWayViewController",
                                 [] { return new RootViewController(); });
    struct Case {
        QJsonValue teamId;
        bool shown;
    } cases[] = {{543, true},   {"77", true},          {"12abc", false},
                 {"-5", false}, {QJsonValue(), false}, {"99999999999999999999", false},
                 {1.5, false},  {QJsonObject(), false}};
    // Only 543 and "77" push a screen, store compB as the type and show no toast. Letters, a minus
    // sign, null, the 20-digit number, a fraction and an object keep the step, leave the type at
    // NO and show the failure toast.
    for (const Case& c : cases) {
        ui::forgetToasts();
        UserDefaults::standardUserDefaults().setObject("NO", "type");
        Response saved = Response::envelope(0, "", c.teamId);
        saved.delayMs = 200;
        backend->reply("User/saveIdentityInfo", saved);
        auto* step = present<InviteMethodViewController>(1, stepRecordOf("compB"));
        // Row 2 sends joinType 3 and starts the 200 ms save. The tap on row 0 during it sends
        // nothing, so one save is logged.
        tapRow(step->tableView(), 0, 2);
        tapRow(step->tableView(), 0, 0);
        ui::waitForRequestsToFinish();
        EXPECT_EQ(backend->apiCount("User/saveIdentityInfo"), 1);
        EXPECT_EQ(backend->lastApiBody("User/saveIdentityInfo").value("joinType"), 3);
        EXPECT_EQ(step->identityModel()->joinType(), "3");
        EXPECT_TRUE(ui::waitUntil([&] { return pushedFrom(step) == c.shown; }));
        if (c.shown) {
            // The pushed screen's teamId property must match the id as JsonValue::describe renders
            // it.
            EXPECT_EQ(wizard->topViewController()->property("teamId").toString(),
                      JsonValue::describe(c.teamId));
        }
        EXPECT_EQ(UserDefaults::standardUserDefaults().stringForKey("type"),
                  c.shown ? "compB" : "NO");
        EXPECT_EQ(ui::toasts().contains("设置失败，请重试"), !c.shown);
        backend->clearLog();
    }
    ClassRegistry::unregisterClass("InviteWayViewController");
}
