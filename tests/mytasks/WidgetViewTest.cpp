/*
 * Drives WidgetView, which shows one form question, through its layout, restored answers, edit
 * locks, text growth, length limit and tap handling. build replaces the window and makes a view as
 * wide as the screen. It attaches RecordingWidgetForm as delegate and applies the stored answer
 * and the edit flag, and only then hands over the parsed model. The recording delegate keeps the
 * name of each callback in order, plus the arguments of the latest call, so tests can compare call
 * sequences such as out then items. The fixture's form persists across builds within a test, so a
 * loop that compares whole call lists clears it each round.
 */
#include <QApplication>
#include <QClipboard>
#include <QInputMethodEvent>
#include <QJsonArray>
#include <QLabel>
#include <QPushButton>
#include <QTest>

#include "FormTestSupport.h"
#include "mytasks/WidgetModel.h"
#include "mytasks/WidgetView.h"
#include "mytasks/WidgetViewDelegate.h"
#include "platform/ImageView.h"
#include "platform/Screen.h"
#include "platform/TextView.h"
#include "platform/ViewTag.h"
#include "platform/Window.h"
#include "services/AppImages.h"
#include "support/AppTest.h"

namespace {
// Records what a widget view asks of its form.
struct RecordingWidgetForm : WidgetViewDelegate {
    // Callback names in call order, drawn from begin, change, out, date, items, image and clear.
    QStringList calls;
    double lastHeight = 0;
    bool lastHaveDate = false;
    // Stays -1 until a date request arrives, so a test can tell that the request never came.
    qint64 lastDateType = -1;
    // The selected option indexes handed over with the last request to show items.
    QList<qint64> lastIndexes;
    void didBeginEditing(TextView*) override { calls << "begin"; }
    void didChangeTextInWidgetView(WidgetView*, double h,
                                   const std::shared_ptr<WidgetModel>&) override {
        calls << "change";
        // h is the height the view reports for itself after a text change.
        lastHeight = h;
    }
    void didTouchOutTextField() override { calls << "out"; }
    void needToSetDateForLabel(QLabel*, bool have, qint64 type,
                               const std::shared_ptr<WidgetModel>&) override {
        calls << "date";
        lastHaveDate = have;
        lastDateType = type;
    }
    void needToShowItems(const std::shared_ptr<WidgetModel>&, QLabel*, bool,
                         const QList<qint64>& current) override {
        calls << "items";
        lastIndexes = current;
    }
    void needToSelectImageFor(WidgetView*, const std::shared_ptr<WidgetModel>&) override {
        calls << "image";
    }
    void didClearImageForWidgetInfo(const std::shared_ptr<WidgetModel>&) override {
        calls << "clear";
    }
};

// Parses a definition and wraps it in the shared pointer that the view and its delegate callbacks
// take.
std::shared_ptr<WidgetModel> model(const QJsonObject& definition) {
    return std::make_shared<WidgetModel>(WidgetModel::widgetModelWithDictionary(definition));
}

// The ids mix text and a number, yet answer "12" still selects the second option, so ids are
// matched as text.
const QJsonArray kItems{QJsonObject{{"id", "11"}, {"text", "超市"}},
                        QJsonObject{{"id", 12}, {"text", "便利店"}},
                        QJsonObject{{"id", "13"}, {"text", "药店"}}};

class WidgetViewTest : public AppTest {
protected:
    void SetUp() override { AppTest::SetUp(); }
    WidgetView* build(const QJsonObject& definition, const QString& answer = QString(),
                      bool isEdit = false, int height = 50, QSize screen = QSize(375, 667)) {
        // The view is made a child of the window, so deleting the previous window takes its view
        // along. A test that sets window to nullptr first keeps the old window alive.
        delete window;  // each widget on a window of its own
        window = makeWindow(screen);
        view = new WidgetView(QRect(0, 0, screen.width(), height), window);
        view->setDelegate(&form);
        // A null answer skips setBussinessString entirely, while an empty one is passed on.
        if (!answer.isNull()) view->setBussinessString(answer);
        view->setIsEdit(isEdit);
        // The model comes after the answer and the edit flag, so it is applied with both already
        // set.
        view->setDataModel(model(definition));
        view->show();
        return view;
    }
    Window* window = nullptr;
    WidgetView* view = nullptr;
    RecordingWidgetForm form;
};

TEST_F(WidgetViewTest, TitleAndControlStartWhereTheScreenWidthPutsThem) {
    const struct {
        QSize screen;
        double title;
        int controlX;
    } cases[] = {{{320, 568}, 120, 145}, {{375, 667}, 127.5, 152}, {{414, 736}, 127, 152}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.screen.width());
        EXPECT_EQ(WidgetView::titleWidthForScreenWidth(c.screen.width()), c.title);
        build({{"id", "1"}, {"type", "txtline"}, {"title1", "门店名称"}}, QString(), false, 50,
              c.screen);
        // The label's rectangle truncates the width, so 127.5 becomes 127.
        EXPECT_EQ(view->titleLabel()->geometry(), QRect(15, 0, int(c.title), 50));
        EXPECT_EQ(view->textView()->geometry(),
                  QRect(c.controlX, 10, c.screen.width() - c.controlX - 15, 30));
        // Tags are how other code finds the controls: 2222 marks the text view and 1111 the
        // placeholder inside it.
        EXPECT_EQ(ViewTag::viewWithTag(view, 2222), view->textView());
        EXPECT_EQ(ViewTag::viewWithTag(view->textView(), 1111), view->placeholderLabel());
        // The bottom line takes the last row of the 50-high view.
        EXPECT_EQ(view->bottomLine()->y(), 49);
    }
}

TEST_F(WidgetViewTest, RequiredTitleShowsItsFirstStarInRed) {
    const struct {
        const char* title;
        const char* html;
    } cases[] = {{"门店名称", "门店名称<span style=\"color:#ff0000\">*</span>"},
                 {"A*B", "A<span style=\"color:#ff0000\">*</span>B*"},
                 {"<b>", "&lt;b&gt;<span style=\"color:#ff0000\">*</span>"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.title);
        build({{"id", "1"}, {"type", "txtline"}, {"title1", c.title}, {"isnull", true}});
        EXPECT_EQ(view->titleLabel()->text(), QString::fromUtf8(c.html));
    }
    // Clearing window makes build leave the previous window undeleted.
    window = nullptr;
    build({{"id", "1"}, {"type", "txtline"}, {"title1", "A*B"}});
    // Without isnull the title is shown unchanged, its star included.
    EXPECT_EQ(view->titleLabel()->text(), "A*B");
}

// Each case gives a definition and a stored answer. It then checks what the restored control shows
// and which options count as chosen, and for photos whether the clear button appears.
TEST_F(WidgetViewTest, StoredAnswersComeBackIntoEachControl) {
    const struct {
        const char* name;
        QJsonObject definition;
        QString answer;
        QString shown;
        QList<qint64> chosen;
        bool clearShown;
    } cases[] = {
        {"text", {{"type", "txtmulti"}, {"text1", "请输入"}}, "路口东侧", "路口东侧", {}, false},
        {"text placeholder from default",
         {{"type", "txtnum"}, {"text1", ""}, {"default", "数量"}},
         "",
         "数量",
         {},
         false},
        {"single choice",
         {{"type", "ddldown"}, {"text1", "请选择"}, {"items", kItems}},
         "12",
         "便利店",
         {1},
         false},
        {"several ids keep every option",
         {{"type", "ddldown"}, {"text1", "请选择"}, {"items", kItems}, {"ismultiple", true}},
         "13,11",
         "药店\n超市",
         {2, 0},
         false},
        {"unknown id",
         {{"type", "ddldown"}, {"text1", "请选择"}, {"items", kItems}},
         "99",
         "请选择",
         {},
         false},
        {"date",
         {{"type", "txtdate"}, {"text1", "选择日期"}},
         "2026-12-01",
         "2026-12-01",
         {},
         false},
        {"photo", {{"type", "img"}}, "upload/20261213/a.jpg", "", {}, true},
        {"photo empty", {{"type", "img"}}, "", "", {}, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QJsonObject definition = c.definition;
        definition["id"] = "7";
        definition["title1"] = "标题";
        // Photo rows are 120 high, room for a 100-point image with 10 above and below.
        build(definition, c.answer, false, definition["type"] == "img" ? 120 : 50);
        const QString type = definition["type"].toString();
        // Text types other than the date show the answer in the text view; choices and dates show
        // it in a separate label.
        if (type.startsWith("txt") && type != "txtdate") {
            // An empty answer leaves the placeholder, which falls back to the default when text1
            // is empty, as in the txtnum case.
            if (c.answer.isEmpty())
                EXPECT_EQ(view->placeholderLabel()->text(), c.shown);
            else
                EXPECT_EQ(view->textView()->text(), c.shown);
            EXPECT_EQ(view->placeholderLabel()->isVisibleTo(view), c.answer.isEmpty());
        } else if (type == "ddldown" || type == "txtdate") {
            EXPECT_EQ(view->displayLabel()->text(), c.shown);
            // A label still showing text1 means nothing was restored. An unknown id 99 leaves the
            // prompt in grey #909090, while any matched answer turns the text dark #444444.
            const bool restored = c.shown != definition["text1"].toString();
            EXPECT_EQ(view->displayLabel()->palette().color(QPalette::WindowText),
                      QColor(restored ? "#444444" : "#909090"));
            // Chosen indexes follow the answer's order, not the options' order: "13,11" gives 2
            // then 0.
            EXPECT_EQ(indexes(view->currentSelectIndexs()), indexes(c.chosen));
            // Each chosen option takes a 30-point line, with one line when none is chosen, so two
            // options give 60.
            EXPECT_EQ(view->displayLabel()->height(), 30 * std::max<int>(1, c.chosen.size()));
        } else {
            // The image starts where text controls start. The 15-point clear button sits in its
            // top right corner, at x = 152 + 100 - 15 = 237.
            EXPECT_EQ(view->imageView()->geometry(), QRect(152, 10, 100, 100));
            EXPECT_EQ(view->clearButton()->geometry(), QRect(237, 10, 15, 15));
            // The clear button shows only when a photo answer exists.
            EXPECT_EQ(view->clearButton()->isVisibleTo(view), c.clearShown);
        }
    }
}

TEST_F(WidgetViewTest, ARedoneCaseLocksWhatMayNotChange) {
    const struct {
        const char* name;
        QJsonObject flags;
        bool isEdit;
        bool usable;
    } cases[] = {
        {"new case", {{"mfymfy", false}}, false, true},
        {"redo may change", {{"mfymfy", true}}, true, true},
        {"redo locked", {{"mfymfy", false}}, true, false},
    };
    for (const auto& c : cases) {
        for (const char* type : {"txtline", "ddldown", "txtdate", "img"}) {
            SCOPED_TRACE(std::string(c.name) + " " + type);
            form.calls.clear();
            QJsonObject definition = c.flags;
            definition["id"] = "3";
            definition["type"] = type;
            definition["items"] = kItems;
            // Photos get an answer so that the clear button is there to tap.
            build(definition, type == QString("img") ? "k.jpg" : QString(), c.isEdit,
                  type == QString("img") ? 120 : 50);
            // The control that exists tells the kind of widget: a text view first, then an image,
            // else a choice button.
            if (view->textView()) {
                EXPECT_EQ(view->textView()->isEditable(), c.usable);
                continue;
            }
            if (view->imageView()) {
                tapThroughWindow(view->imageView());
                // A usable control first reports that the keyboard should fold (out), then asks
                // for a photo; a locked one calls nothing.
                EXPECT_EQ(form.calls, c.usable ? QStringList({"out", "image"}) : QStringList());
                tapThroughWindow(view->clearButton());
                // Clearing removes the photo, and the button then hides itself.
                EXPECT_TRUE(form.calls.endsWith("clear")) << "the clear button is never locked";
                EXPECT_FALSE(view->clearButton()->isVisible());
                continue;
            }
            tapThroughWindow(view->choiceButton());
            const QString expected = type == QString("ddldown") ? "items" : "date";
            EXPECT_EQ(form.calls, c.usable ? QStringList({"out", expected}) : QStringList());
        }
    }
    // A text widget that may not be typed in stays so on any case.
    for (bool isEdit : {false, true}) {
        build({{"id", "1"}, {"type", "txtline"}, {"submitmfy", false}, {"mfymfy", true}}, "",
              isEdit);
        EXPECT_FALSE(view->textView()->isEditable());
    }
}

TEST_F(WidgetViewTest, TypedTextGrowsTheTextViewAndReportsTheWidgetHeight) {
    build({{"id", "1"}, {"type", "txtline"}, {"title1", "描述"}, {"text1", "请输入"}});
    typeText(view->textView(), "短");
    EXPECT_FALSE(view->placeholderLabel()->isVisible());
    // One character fits in the 30-high text view, so the view reports 30 + 20 = 50.
    EXPECT_EQ(form.lastHeight, 50);
    EXPECT_EQ(view->textView()->height(), 30);

    typeText(view->textView(), QString("很长的一段描述文字").repeated(4));
    EXPECT_GT(view->textView()->height(), 30);
    // The reported height is the text view's height plus 10 above and 10 below.
    EXPECT_EQ(form.lastHeight, view->textView()->height() + 20);
    // The bottom line follows the grown text view and sits on the view's last row.
    EXPECT_EQ(view->bottomLine()->y(), 10 + view->textView()->height() + 9);

    typeText(view->textView(), QString("长").repeated(400));
    EXPECT_EQ(view->textView()->height(), 130) << "the measure stops at 120";
    // With the text view held at 130, the reported height is 130 + 20 = 150.
    EXPECT_EQ(form.lastHeight, 150);

    view->textView()->selectAll();
    QTest::keyClick(view->textView(), Qt::Key_Backspace);
    // Emptying the text brings back the placeholder and the one-line height.
    EXPECT_TRUE(view->placeholderLabel()->isVisible());
    EXPECT_EQ(view->textView()->height(), 30);
    EXPECT_EQ(form.lastHeight, 50);
}

TEST_F(WidgetViewTest, AUniqueValueTakesAtMostFiftyCharacters) {
    // isonly caps the text at 50 characters on every path checked here: typing, pasting and
    // committed input.
    build({{"id", "1"}, {"type", "txtline"}, {"isonly", true}});
    TextView* text = view->textView();
    ui::type(text, QString("a").repeated(50));
    ASSERT_EQ(text->text().size(), 50);
    ui::type(text, "b");
    EXPECT_EQ(text->text(), QString("a").repeated(50)) << "typing at 50 changes nothing";
    QTest::keyClick(text, Qt::Key_Backspace);
    EXPECT_EQ(text->text().size(), 49) << "deleting works";

    text->clear();
    QApplication::clipboard()->setText(QString("x").repeated(80));
    text->paste();
    EXPECT_EQ(text->text(), QString("x").repeated(50)) << "a paste is cut to the first 50";

    // While an input method composes, the text may pass 50; it is cut once it is committed.
    text->clear();
    ui::type(text, QString("y").repeated(49));
    QInputMethodEvent composing("zhong", {});
    QApplication::sendEvent(text, &composing);
    EXPECT_TRUE(text->hasMarkedText());
    QInputMethodEvent commit;
    commit.setCommitString("中文字");
    QApplication::sendEvent(text, &commit);
    EXPECT_FALSE(text->hasMarkedText());
    // Of the three committed characters, only the first fits: 49 plus 1 makes 50.
    EXPECT_EQ(text->text(), QString("y").repeated(49) + "中");

    // Without the flag, a number field takes letters as they are typed.
    window = nullptr;
    build({{"id", "2"}, {"type", "txtnum"}});
    // All 80 characters of digits and letters are kept. Without isonly there is no cap, and txtnum
    // does not filter out letters.
    ui::type(view->textView(), QString("9a").repeated(40));
    EXPECT_EQ(view->textView()->text(), QString("9a").repeated(40));
}

TEST_F(WidgetViewTest, TapsAskTheFormAfterFoldingTheKeyboard) {
    // datetype 1 is passed on to the form as the date type.
    build({{"id", "4"}, {"type", "txtdate"}, {"text1", "选择日期"}, {"datetype", "1"}});
    tapThroughWindow(view->choiceButton());
    EXPECT_EQ(form.calls, QStringList({"out", "date"}));
    // The label still shows its prompt, so the form is told there is no date yet.
    EXPECT_FALSE(form.lastHaveDate);
    EXPECT_EQ(form.lastDateType, 1);
    // Putting a date in the label is enough: the flag is read from the label's text at tap time.
    view->displayLabel()->setText("2026-12-01 10:00:00");
    tapThroughWindow(view->choiceButton());
    EXPECT_TRUE(form.lastHaveDate);
}

TEST_F(WidgetViewTest, AConfirmedChoiceSizesTheLabelAndTheButton) {
    build({{"id", "5"}, {"type", "ddldown"}, {"items", kItems}, {"ismultiple", true}});
    for (const QList<qint64>& chosen : {QList<qint64>{2, 0}, QList<qint64>{}, QList<qint64>{1}}) {
        // The caller sizes the view first: 30 per chosen option plus 20, or the plain 50 when none
        // is chosen.
        const int height = chosen.isEmpty() ? 50 : 30 * int(chosen.size()) + 20;
        view->resize(view->width(), height);
        // Afterwards the label and the choice button are each 30 per option, or 30 with none, and
        // the bottom line sits on the view's last row. For {2,0} that gives 60 and a line at 79.
        view->changDetailLabelWith(chosen);
        EXPECT_EQ(indexes(view->currentSelectIndexs()), indexes(chosen));
        const int labelHeight = chosen.isEmpty() ? 30 : 30 * int(chosen.size());
        EXPECT_EQ(view->displayLabel()->height(), labelHeight);
        EXPECT_EQ(view->choiceButton()->height(), labelHeight);
        EXPECT_EQ(view->bottomLine()->y(), height - 1);
    }
}
}  // namespace
