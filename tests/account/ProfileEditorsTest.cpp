/*
 * Exercises the profile editors end to end. Each test builds an editor, gives it a current value
 * and a save callback that appends to a local list, opens it, then types or taps and presses the
 * save button. Replies scripted on the backend decide the outcome. The checks cover the toasts
 * shown, how many requests reach kProfileUpdate and their JSON bodies, whether the editor stays on
 * top or pops back to the opener, and what the callback received. The six one-field editors share
 * one parameterized test driven by the members() table; the other editors and the late-answer case
 * get their own tests.
 */
#include <QLabel>
#include <QLineEdit>

#include "account/BirthdayViewController.h"
#include "account/CDNumberViewController.h"
#include "account/NameViewController.h"
#include "account/ProfileEditorsSupport.h"
#include "account/ProfileUpdatePath.h"
#include "account/RealNameViewController.h"
#include "account/SexChooseViewController.h"
#include "account/SotreNameViewController.h"
#include "account/StoreAddressViewController.h"
#include "account/StoreInstrViewController.h"
#include "account/TextInput.h"
#include "account/WorkTimeViewController.h"
#include "platform/Clock.h"
#include "platform/DatePicker.h"
#include "platform/TableView.h"
#include "support/Toasts.h"

using backend::Response;

namespace {
// Appended to ordinary text so that each editor reaches its emoji refusal; the toast expected for
// it is the member's emojiMessage.
const QString kEmoji = QString::fromUtf8("\xF0\x9F\x98\x80");
// A valid resident identity number (check character 1).
constexpr const char* kIdNumber = "110101199003070011";

// One member of the one-field family, made with its value and a callback that records.
struct Member {
    // Serves both as the JSON key the editor sends its value under and as the SCOPED_TRACE label.
    const char* key;
    // Expected text of the navigation bar title.
    const char* barTitle;
    // Expected placeholder of the empty field.
    const char* placeholder;
    // Toast expected when saving an empty field; the store editors share one wording, the personal
    // ones another.
    const char* emptyMessage;
    // Toast expected when the typed text contains kEmoji.
    const char* emojiMessage;
    // Builds the screen preset with value; every text the save callback hands back is appended to
    // saved, so the list must stay alive for as long as that callback can fire.
    std::function<OneFieldEditViewController*(const QString& value, QStringList* saved)> make;
};

// Turns two member-function pointers into a Member::make: SetValue presets the text and
// SetCallBack installs the recorder, so each screen class in members() only names its own setters.
template <class Screen, class SetValue, class SetCallBack>
auto maker(SetValue setValue, SetCallBack setCallBack) {
    return [setValue, setCallBack](const QString& value, QStringList* saved) {
        auto* screen = new Screen();
        (screen->*setValue)(value);
        (screen->*setCallBack)([saved](const QString& text) { saved->append(text); });
        // The upcast lets all six screen classes fit the single make signature.
        return static_cast<OneFieldEditViewController*>(screen);
    };
}

// The order matters: OneFieldEditTest indexes this list through Range(0, 6), so adding a member
// also needs that range widened.
QList<Member> members() {
    return {
        {"usrName", "姓名", "请输入您的姓名", "姓名不能为空", "姓名不能包含表情符号",
         maker<NameViewController>(&NameViewController::setName,
                                   &NameViewController::setNameSaveCallBack)},
        {"authenticationName", "真实姓名", "请输入您的真实姓名", "姓名不能为空",
         "姓名不能包含表情符号",
         maker<RealNameViewController>(&RealNameViewController::setName,
                                       &RealNameViewController::setNameSaveCallBack)},
        {"codeNbr", "身份证号", "请输入您的身份证号", "身份证号不能为空",
         "身份证号不能包含表情符号",
         maker<CDNumberViewController>(&CDNumberViewController::setCDNum,
                                       &CDNumberViewController::setNumberSaveCallBack)},
        {"storeName", "门店名称", "请输入您的门店名称", "保存内容不能为空",
         "门店名称不能包含表情符号",
         maker<SotreNameViewController>(&SotreNameViewController::setName,
                                        &SotreNameViewController::setNameSaveCallBack)},
        {"storeAddress", "门店地址", "请输入您的门店地址", "保存内容不能为空",
         "门店地址不能包含表情符号",
         maker<StoreAddressViewController>(&StoreAddressViewController::setAddress,
                                           &StoreAddressViewController::setAddressSaveCallBack)},
        {"storeIndustry", "门店行业", "请输入您的门店行业", "保存内容不能为空",
         "门店行业不能包含表情符号",
         maker<StoreInstrViewController>(&StoreInstrViewController::setName,
                                         &StoreInstrViewController::setInstrSaveCallBack)},
    };
}

// A text each member accepts.
QString acceptedText(const Member& member) {
    // An identity number must pass the format check, so that member gets kIdNumber; the others get
    // text with leading, inner and trailing blanks, which must reach the body unchanged.
    return QLatin1String(member.key) == QLatin1String("codeNbr") ? QString(kIdNumber)
                                                                 : QString("  新 值 ");
}
}  // namespace

// The parameter is an index into members().
class OneFieldEditTest : public ProfileEditorsTest, public ::testing::WithParamInterface<int> {};

TEST_P(OneFieldEditTest, ChecksSavesAndHandsTheTextBack) {
    {
        const Member member = members().at(GetParam());
        SCOPED_TRACE(member.key);
        QStringList saved;
        // A guarded pointer, so a screen deleted after popping reads as null instead of dangling.
        QPointer<OneFieldEditViewController> screen = member.make("旧值", &saved);
        ASSERT_NO_FATAL_FAILURE(open(screen));
        EXPECT_EQ(ui::textOf(screen->customNavBar()->titleLabel()), member.barTitle);
        EXPECT_EQ(screen->field()->text(), "旧值");
        EXPECT_EQ(screen->field()->placeholderText(), member.placeholder);
        // Focus arrives after opening, so it is polled rather than checked once.
        EXPECT_TRUE(ui::waitUntil([&] { return screen->field()->hasFocus(); }));
        // Pins the frame of the field's container in window coordinates, so any layout change in
        // the editor shows up here.
        EXPECT_EQ(ui::frameInWindow(screen->field()->parentWidget()), QRect(-2, 84, 379, 50));

        // Empty and emoji texts are refused before anything is sent.
        screen->field()->clear();
        // Saving empty text must toast emptyMessage and send nothing.
        tapButton("保存");
        EXPECT_TRUE(ui::toasts().contains(member.emptyMessage));
        // Goes through inputText so the emoji is committed the way an input method delivers it.
        inputText(screen->field(), "店" + kEmoji);
        tapButton("保存");
        EXPECT_TRUE(ui::toasts().contains(member.emojiMessage));
        // Both refusals are local: the update path has received zero requests.
        EXPECT_EQ(backend->apiCount(kProfileUpdate), 0);

        // A refusal keeps the screen and the text; the second save sends again and pops.
        backend->replyEnvelope(kProfileUpdate, 1, "不行");
        screen->field()->clear();
        inputText(screen->field(), acceptedText(member));
        tapButton("保存");
        // Requests are asynchronous, so the count is waited for before the outcome is checked.
        ASSERT_TRUE(waitForRequests(kProfileUpdate, 1));
        EXPECT_TRUE(ui::toasts().contains("保存失败,请重试!"));
        EXPECT_EQ(top(), screen);
        EXPECT_TRUE(saved.isEmpty());

        // The next reply is scripted to accept; the text is still in the field, so the same save
        // is tapped again without typing.
        backend->replyEnvelope(kProfileUpdate, "0");
        tapButton("保存");
        ASSERT_TRUE(waitForRequests(kProfileUpdate, 2));
        // Acceptance pops the editor back to the opener once the asynchronous reply arrives.
        ASSERT_TRUE(ui::waitUntil([&] { return top() == opener; }));
        EXPECT_TRUE(ui::toasts().contains("保存成功"));
        // Blanks count as text and are sent as typed; an identity number goes without them.
        const QJsonObject body = backend->lastApiBody(kProfileUpdate);
        // The body holds exactly two keys: userId and the member's key, with the text as typed.
        EXPECT_EQ(body, (QJsonObject{{"userId", 10001}, {member.key, acceptedText(member)}}));
        // The callback fires once, only on acceptance, with the same text that was sent.
        EXPECT_EQ(saved, QStringList{acceptedText(member)});
    }
}

// Six instances, indices 0 to 5, one for each members() entry.
INSTANTIATE_TEST_SUITE_P(Members, OneFieldEditTest, ::testing::Range(0, 6));

TEST_F(ProfileEditorsTest, IdentityNumberIsCheckedAndSentWithoutBlanks) {
    struct Case {
        QString typed;
        const char* toast;  // empty: sent
    };
    const Case cases[] = {
        {"11010119900307001", "输入身份证号格式不正确"},   // 17 digits
        {"110101199003070012", "输入身份证号格式不正确"},  // wrong check digit
        {"110101199002300011", "输入身份证号格式不正确"},  // 30 February
        {"1101011990030700" + kEmoji, "身份证号不能包含表情符号"}, {" 110101199003070011 ", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed.toStdString());
        // Toasts from the previous case are cleared so that contains() sees only this case's.
        ui::forgetToasts();
        QStringList saved;
        auto* screen = new CDNumberViewController();
        screen->setNumberSaveCallBack([&saved](const QString& text) { saved.append(text); });
        ASSERT_NO_FATAL_FAILURE(open(screen));
        // The request count carries over between loop cases within the test, so each case compares
        // against its own starting value.
        const int before = backend->apiCount(kProfileUpdate);
        inputText(screen->field(), c.typed);
        tapButton("保存");
        // An empty toast marks the accepted case: the surrounding blanks are dropped, so both the
        // body and the callback carry kIdNumber.
        if (QString(c.toast).isEmpty()) {
            ASSERT_TRUE(waitForRequests(kProfileUpdate, before + 1));
            ASSERT_TRUE(ui::waitUntil([&] { return top() == opener; }));
            EXPECT_EQ(backend->lastApiBody(kProfileUpdate).value("codeNbr"), kIdNumber);
            EXPECT_EQ(saved, QStringList{kIdNumber});
        } else {
            EXPECT_TRUE(ui::toasts().contains(c.toast));
            EXPECT_EQ(backend->apiCount(kProfileUpdate), before);
            // A refused screen stays on top, so the stack is popped to its root without animation
            // before the next case opens a fresh screen.
            navigation->popToRootViewController(false);
            ui::processEvents();
        }
    }
}

TEST_F(ProfileEditorsTest, BackAndUnansweredSavesSendNothingMoreAndCallNothing) {
    QStringList saved;
    QPointer<NameViewController> screen = new NameViewController();
    screen->setNameSaveCallBack([&saved](const QString& text) { saved.append(text); });
    ASSERT_NO_FATAL_FAILURE(open(screen));
    EXPECT_TRUE(screen->field()->text().isEmpty());

    // A failed request: no message, the screen stays.
    Response broken = Response::envelope(0);
    broken.status = 500;
    backend->reply(kProfileUpdate, broken);
    inputText(screen->field(), "张三");
    tapButton("保存");
    ASSERT_TRUE(waitForRequests(kProfileUpdate, 1));
    // A transport failure shows neither the refusal toast nor the success toast.
    EXPECT_FALSE(ui::toasts().contains("保存失败,请重试!"));
    EXPECT_FALSE(ui::toasts().contains("保存成功"));
    EXPECT_EQ(top(), screen);

    // Backing out after the failure sends no further request and never calls the callback.
    tapBack(screen);
    ASSERT_TRUE(ui::waitUntil([&] { return top() == opener; }));
    EXPECT_EQ(backend->apiCount(kProfileUpdate), 1);
    EXPECT_TRUE(saved.isEmpty());
}

TEST_F(ProfileEditorsTest, SexAndWorkTimeTickOneRowAndSaveTheirValue) {
    struct Case {
        std::function<CheckListEditViewController*(QStringList*)> make;
        QStringList rows;
        int tickedAtFirst;  // -1: none
        int tap;            // -1: save at once
        // The value expected in the body under sex or jdTime: a string for sex, a number for work
        // time.
        QJsonValue sent;
        // The text the callback must receive.
        QString handedBack;
    };
    // Returns a maker for a sex screen preset with value, so each case builds a fresh screen.
    const auto sex = [](const QString& value) {
        return [value](QStringList* saved) {
            auto* screen = new SexChooseViewController();
            screen->setSexString(value);
            screen->setSexSaveCallBack([saved](const QString& text) { saved->append(text); });
            return static_cast<CheckListEditViewController*>(screen);
        };
    };
    // The same for the work-time screen, preset with a numeric type.
    const auto workTime = [](qint64 value) {
        return [value](QStringList* saved) {
            auto* screen = new WorkTimeViewController();
            screen->setWorkTimeType(value);
            screen->setJbTimeSaveCallBack([saved](const QString& text) { saved->append(text); });
            return static_cast<CheckListEditViewController*>(screen);
        };
    };
    const QStringList sexes{"男", "女"};
    const QStringList times{"全天随时可接", "周末节假日可接", "时间不定"};
    // Sex: an empty preset ticks row 0 and sends "0"; "1" ticks row 1; an unknown "7" also ticks
    // row 1, and tapping row 0 sends "0". Work time: type 0 ticks nothing and still sends 0; type
    // 2 ticks row 1, and tapping row 2 sends 3; an unknown 5 ticks nothing, and tapping row 0
    // sends 1. So a work-time row sends its index plus one, while a sex row sends its index.
    const Case cases[] = {
        {sex(""), sexes, 0, -1, "0", "0"},    {sex("1"), sexes, 1, -1, "1", "1"},
        {sex("7"), sexes, 1, 0, "0", "0"},    {sex("0"), sexes, 0, 0, "0", "0"},
        {workTime(0), times, -1, -1, 0, "0"}, {workTime(2), times, 1, 2, 3, "3"},
        {workTime(5), times, -1, 0, 1, "1"},
    };
    for (const Case& c : cases) {
        // Traced by the expected sent value, because the cases carry no name.
        SCOPED_TRACE(c.sent.toVariant().toString().toStdString());
        QStringList saved;
        CheckListEditViewController* screen = c.make(&saved);
        ASSERT_NO_FATAL_FAILURE(open(screen));
        TableView* table = screen->table();
        ASSERT_EQ(table->numberOfRowsInSection(0), c.rows.size());
        // Returns the last row showing a checkmark, or -1, and checks every row's title on each
        // call.
        const auto ticked = [&] {
            int found = -1;
            for (int row = 0; row < c.rows.size(); ++row) {
                TableCell* cell = table->cellForRowAtIndexPath(IndexPath{0, row});
                EXPECT_EQ(cell->textLabel()->text(), c.rows[row]);
                if (cell->accessoryType() == TableCell::AccessoryCheckmark) found = row;
            }
            return found;
        };
        EXPECT_EQ(ticked(), c.tickedAtFirst);
        if (c.tap >= 0) {
            // The tick is expected to move to the tapped row.
            ui::tapOnWindow(table->cellForRowAtIndexPath(IndexPath{0, c.tap}));
            EXPECT_EQ(ticked(), c.tap);
        }
        const int before = backend->apiCount(kProfileUpdate);
        tapButton("保存");
        ASSERT_TRUE(waitForRequests(kProfileUpdate, before + 1));
        ASSERT_TRUE(ui::waitUntil([&] { return top() == opener; }));
        const QJsonObject body = backend->lastApiBody(kProfileUpdate);
        EXPECT_EQ(body.value("userId"), 10001);
        // Exactly two keys: userId and the one edited field.
        EXPECT_EQ(body.size(), 2);
        // The rows list tells which screen this case built, and so which key to read.
        EXPECT_EQ(body.value(c.rows == sexes ? "sex" : "jdTime"), c.sent);
        EXPECT_EQ(saved, QStringList{c.handedBack});
    }
}

TEST_F(ProfileEditorsTest, BirthdayShowsTheGivenDateOffersNoLaterDayAndSavesTheLabel) {
    // Fixes the current time, so the empty preset, the picker's maximum and the clamp below all
    // resolve to that same day.
    Clock::setNowForTesting(QDateTime(QDate(2026, 3, 15), QTime(10, 0)));
    struct Case {
        QString given;
        QString label;
        QDate wheel;
    };
    // An empty preset labels and turns the wheel to the fixed day; a readable yyyy-MM-dd value
    // shows as given and sets the wheel to it.
    const Case cases[] = {
        {"", "2026-03-15", QDate(2026, 3, 15)},
        {"1990-07-08", "1990-07-08", QDate(1990, 7, 8)},
        // An unreadable date shows as given; the wheel starts on today.
        {"1990/7/8", "1990/7/8", QDate(2026, 3, 15)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.given.toStdString());
        QStringList saved;
        auto* screen = new BirthdayViewController();
        screen->setCurrentBirthday(c.given);
        screen->setBirthSaveCallBack([&saved](const QString& text) { saved.append(text); });
        ASSERT_NO_FATAL_FAILURE(open(screen));
        EXPECT_EQ(screen->infoLabel()->text(), c.label);
        EXPECT_EQ(screen->datePicker()->date().date(), c.wheel);
        // The picker's maximum is the fixed day, so no later birthday can be chosen.
        EXPECT_EQ(screen->datePicker()->maximumDate(), QDate(2026, 3, 15));
        EXPECT_EQ(ui::frameInWindow(screen->datePicker()), QRect(0, 467, 375, 200));
        const int before = backend->apiCount(kProfileUpdate);
        tapButton("保存");
        ASSERT_TRUE(waitForRequests(kProfileUpdate, before + 1));
        ASSERT_TRUE(ui::waitUntil([&] { return top() == opener; }));
        // The label text is what gets sent under birth, even an unreadable one kept as given.
        EXPECT_EQ(backend->lastApiBody(kProfileUpdate).value("birth"), c.label);
        EXPECT_EQ(saved, QStringList{c.label});
    }

    // Turning the wheel writes the label; a later day than today is not offered.
    auto* screen = new BirthdayViewController();
    screen->setCurrentBirthday("2000-01-31");
    ASSERT_NO_FATAL_FAILURE(open(screen));
    // Setting the picker's date rewrites the label in yyyy-MM-dd form.
    screen->datePicker()->setDate(QDateTime(QDate(2001, 2, 3), QTime(0, 0)));
    EXPECT_EQ(screen->infoLabel()->text(), "2001-02-03");
    // A date past the maximum is clamped, so the label shows the fixed day.
    screen->datePicker()->setDate(QDateTime(QDate(2030, 1, 1), QTime(0, 0)));
    EXPECT_EQ(screen->infoLabel()->text(), "2026-03-15");
    // Code 1 refuses this save, so the screen stays on top.
    backend->replyEnvelope(kProfileUpdate, 1);
    tapButton("保存");
    // Three saves from the loop plus this one make four requests.
    ASSERT_TRUE(waitForRequests(kProfileUpdate, 4));
    EXPECT_TRUE(ui::toasts().contains("保存失败,请重试!"));
    EXPECT_EQ(top(), screen);
}

// An editor that goes before the answer of its save (the app took it away meanwhile): the
// answer still shows its toast and an accepted value still reaches the screen that opened
// the editor, which stays on top.
TEST_F(ProfileEditorsTest, AnEditorGoneBeforeItsAnswerStillReportsTheSave) {
    struct Case {
        const char* name;
        Response answer;
        QString toast;
        QStringList saved;
    };
    const Case cases[] = {
        {"accepted", Response::envelope(0), "保存成功", {"张三"}},
        {"refused", Response::envelope(1, "不行"), "保存失败,请重试!", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ui::forgetToasts();
        // Copied so that a delay can be set; 300 ms leaves time to pop the editor while the
        // request is still pending.
        Response late = c.answer;
        late.delayMs = 300;
        backend->reply(kProfileUpdate, late);
        // Clears the request log so the count below starts at zero in each case.
        backend->clearLog();
        QStringList saved;
        QPointer<NameViewController> screen = new NameViewController();
        screen->setNameSaveCallBack([&saved](const QString& text) { saved.append(text); });
        ASSERT_NO_FATAL_FAILURE(open(screen));
        inputText(screen->field(), "张三");
        tapButton("保存");
        // Waits until the request is logged, not answered, before popping.
        ASSERT_TRUE(ui::waitUntil([&] { return backend->apiCount(kProfileUpdate) == 1; }));
        navigation->popViewController(false);
        // The editor is deleted, not just hidden, before its answer arrives.
        ASSERT_TRUE(ui::waitUntil([&] { return screen.isNull(); }));
        ASSERT_TRUE(ui::waitUntil([&] { return ui::toasts().contains(c.toast); }));
        // Accepted: the callback still receives the text. Refused: it receives nothing.
        EXPECT_EQ(saved, c.saved);
        EXPECT_EQ(top(), opener);
        // Lets the delayed answer finish so it cannot spill into the next case.
        ASSERT_TRUE(ui::waitForRequestsToFinish());
    }
}
