/*
 * Tests the frame that every registration wizard step shares, using a minimal step that asks for a
 * name. The checks cover the nav bar title for each role id, the progress bar and "下一步" geometry,
 * and whether the back end's answer to the identity update pushes the next screen. They also check
 * that repeated taps send one request, that closing the first step sends nothing, and how the
 * keyboard moves the button. Each test presents a step with the fixture's present helper and
 * drives it with regtest input helpers. It then reads the fake back end's request log, the shown
 * toasts and the wizard's stack.
 */
#include <QLineEdit>

#include "platform/Keyboard.h"
#include "platform/UserDefaults.h"
#include "registration/WizardStepViewController.h"
#include "registration/WizardSupport.h"
#include "shell/CustomNaviBar.h"
#include "support/Toasts.h"

using backend::Response;

namespace {
// A text-entry step made only of the shared frame: it sends the typed name.
class NameStep : public WizardStepViewController {
public:
    // Read by isFirstStep. makeNextStep clears it, so a pushed step is not a first step and gets a
    // back button, which the pushed branch of the second test checks.
    bool first = true;
    QLineEdit* field = nullptr;

    bool isFirstStep() const override { return first; }
    // One fifth of the 375-wide track gives the 75-wide progress fill that the first test expects.
    double progressFraction() const override { return 1.0 / 5.0; }
    void setUI() override {
        WizardStepViewController::setUI();
        // The question sits at 95 on the compact screen and at 110 otherwise. The keyboard test
        // reads these values back.
        creatQuestionLabel("请问您怎么称呼?", isCompact() ? 95 : 110);
        // The answer row is placed 31 below the label's bottom, so the label must exist before the
        // row is made.
        QWidget* row = creatAnswerRow(questionLabel()->geometry().bottom() + 31);
        field = new QLineEdit(row);
        field->setGeometry(15, 0, row->width() - 30, 50);
        field->show();
        // The button follows each user edit: text emptied by the user disables it again.
        connect(field, &QLineEdit::textEdited, this,
                [this](const QString& text) { setNextButtonEnabled(!text.isEmpty()); });
        // The name is stored in the shared identity model before the call, so the request body
        // carries it from the model rather than from the field.
        creatNextButton("下一步", [this] {
            field->clearFocus();
            identityModel()->setUserName(field->text());
            callUpdateIdentityInfo("userName", identityModel()->userName());
        });
        observeKeyboard();
    }
    // Every push makes another NameStep, so the pushed screen can be checked through the same
    // accessors.
    ViewController* makeNextStep() override {
        auto* next = new NameStep();
        next->first = false;
        return next;
    }
};

// Only the type is set, so request bodies hold the type next to whatever field the step adds.
std::shared_ptr<IdentityModel> frameRecordOf(const char* type) {
    auto record = std::make_shared<IdentityModel>();
    record->setType(type);
    return record;
}
}  // namespace

class WizardStepFrameTest : public WizardTest {};

// Ids 0, 1 and 2 each get their own title. The other ids tried, 7 and -1, fall back to the title
// of id 2.
TEST_F(WizardStepFrameTest, TheBarFollowsTheRoleAndTheStep) {
    struct Case {
        qint32 id;
        const char* title;
    } cases[] = {
        {0, "个人注册"}, {1, "团队注册"}, {2, "我是雇主"}, {7, "我是雇主"}, {-1, "我是雇主"}};
    for (const Case& c : cases) {
        NameStep* step = present<NameStep>(c.id, frameRecordOf("master"));
        EXPECT_EQ(step->customNavBar()->titleLabel()->text(), c.title);
        // 75 is one fifth of the 375-wide track, and 617 is the 667-high screen less the 50-high
        // button.
        EXPECT_EQ(step->progressFill()->geometry(), QRect(0, 64, 75, 7));
        EXPECT_EQ(step->progressTrack()->geometry(), QRect(0, 64, 375, 7));
        EXPECT_EQ(step->nextButton()->geometry(), QRect(0, 617, 375, 50));
        // Nothing has been typed yet, so the button must not take taps.
        EXPECT_FALSE(regtest::takesTaps(step->nextButton()));
    }
}

// Result code 0 counts as accepted whether it comes as a number or a string. Code 1 or a missing
// code keeps the step and shows retMsg as a toast. A dropped connection keeps the step, and no
// toast is asserted for it.
TEST_F(WizardStepFrameTest, AnAnswerGoesOnOnlyWhenTheBackEndAcceptsIt) {
    Response lost;
    lost.dropConnection = true;
    struct Case {
        Response answer;
        bool pushed;
        QString toast;
    } cases[] = {
        {Response::envelope(0), true, QString()},
        {Response::envelope("0"), true, QString()},
        {Response::envelope("1", "名字不合法"), false, "名字不合法"},
        {Response::json({{"retMsg", "无结果码"}}), false, "无结果码"},
        {lost, false, QString()},
    };
    for (const Case& c : cases) {
        ui::forgetToasts();
        backend->reply("User/updateIdentityInfo", c.answer);
        NameStep* step = present<NameStep>(1, frameRecordOf("compB"));
        regtest::edit(step->field, "paste:王五");
        regtest::tapInWindow(step->nextButton());
        ui::waitForRequestsToFinish();
        EXPECT_EQ(backend->lastApiBody("User/updateIdentityInfo"),
                  (QJsonObject{{"userId", 42},
                               {"mobile", "13912345678"},
                               {"type", "compB"},
                               {"userName", "王五"}}));
        // The body the step keeps in identityDict must equal the body that was sent.
        EXPECT_EQ(step->identityDict(), backend->lastApiBody("User/updateIdentityInfo"));
        EXPECT_TRUE(
            ui::waitUntil([&] { return (wizard->topViewController() != step) == c.pushed; }));
        if (!c.toast.isEmpty()) {
            EXPECT_TRUE(ui::toasts().contains(c.toast));
        }
        // After either outcome the button must not stay transparent to the mouse.
        EXPECT_FALSE(step->nextButton()->testAttribute(Qt::WA_TransparentForMouseEvents));
        if (!c.pushed) {
            EXPECT_TRUE(regtest::takesTaps(step->nextButton()));
        }
        if (c.pushed) {
            auto* next = static_cast<NameStep*>(wizard->topViewController());
            // The pushed step inherits the id and holds the same model object as the step it came
            // from.
            EXPECT_EQ(next->ID(), 1);
            EXPECT_EQ(next->identityModel(), step->identityModel());
            EXPECT_NE(next->customNavBar()->lastStepButton(), nullptr);
        }
        backend->clearLog();
    }
}

// The 300 ms delay keeps the first request running while a second tap and a direct click land.
// Exactly one request and one push may come out of the three.
TEST_F(WizardStepFrameTest, OneTapSendsOneRequestAndPushesOneScreen) {
    Response slow = Response::envelope(0);
    slow.delayMs = 300;
    backend->reply("User/updateIdentityInfo", slow);
    NameStep* step = present<NameStep>(0, frameRecordOf("master"));
    regtest::edit(step->field, "paste:赵六");
    regtest::tapInWindow(step->nextButton());
    regtest::tapInWindow(step->nextButton());
    step->nextButton()->click();
    ASSERT_TRUE(ui::waitUntil([&] { return wizard->viewControllers().size() == 2; }));
    ui::waitForRequestsToFinish();
    EXPECT_EQ(backend->apiCount("User/updateIdentityInfo"), 1);
    EXPECT_EQ(wizard->viewControllers().size(), 2);
}

TEST_F(WizardStepFrameTest, TheCloseButtonOfTheFirstStepLeavesTheWizardSendingNothing) {
    // The stored "type" is preset to NO, so the test can show that closing leaves it unchanged and
    // makes no request.
    UserDefaults::standardUserDefaults().setObject("NO", "type");
    NameStep* step = present<NameStep>(0, frameRecordOf("master"));
    step->customNavBar()->closeButtonClick();
    ASSERT_TRUE(ui::waitUntil([&] { return !wizardShown(); }));
    EXPECT_TRUE(backend->requests().isEmpty());
    EXPECT_EQ(UserDefaults::standardUserDefaults().stringForKey("type"), "NO");
}

TEST_F(WizardStepFrameTest, TheKeyboardLiftsTheButtonExceptOnTheCompactScreen) {
    for (const QSize& size : {QSize(320, 480), QSize(375, 667)}) {
        NameStep* step = present<NameStep>(0, frameRecordOf("master"), false, size);
        const int rest = size.height() - 50;
        Keyboard::postWillShow();
        // At rest the button is at 667 - 50 = 617. With the keyboard shown it rises by
        // Keyboard::kHeight, except on the 480-high screen, where it stays at 430.
        EXPECT_EQ(step->nextButton()->y(), size.height() == 480 ? rest : rest - Keyboard::kHeight);
        Keyboard::postWillHide();
        EXPECT_EQ(step->nextButton()->y(), rest);
        // The question's place follows the compact rule whether the keyboard is up or down.
        EXPECT_EQ(step->questionLabel()->y(), size.height() == 480 ? 95 : 110);
    }
}
