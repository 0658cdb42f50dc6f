/*
 * Checks how WidgetModel::widgetModelWithDictionary turns one JSON form entry into a model, and
 * how WidgetCell shows that model in a table row. The model tests build entries in memory and
 * compare the fields directly: an entry with no keys, a full entry, loosely typed values, and
 * option entries read by ItemModel. The cell tests go through a real TableView. WidgetRows parses
 * entries into its list and serves them as one section of fixed-height rows. Each test reads the
 * cell at row 0 after showRows has loaded the table. Because showRows appends rather than
 * replaces, a test that shows several entries in turn clears rows.widgets first.
 */
#include <QJsonArray>
#include <QLabel>
#include <QPlainTextEdit>
#include <QTest>

#include "mytasks/ItemModel.h"
#include "mytasks/WidgetCell.h"
#include "mytasks/WidgetModel.h"
#include "platform/TableView.h"
#include "platform/ViewTag.h"
#include "platform/Window.h"
#include "support/AppTest.h"

// An empty object stands for an entry with every key missing, so each assertion shows the value a
// field takes by default.
TEST(WidgetModelTest, AnEntryWithoutKeysTakesTheDefaults) {
    const WidgetModel model = WidgetModel::widgetModelWithDictionary({});
    EXPECT_FALSE(model.isnull);
    EXPECT_FALSE(model.ischarge);
    EXPECT_FALSE(model.isshowmark);
    EXPECT_FALSE(model.mfymfy);
    // Of the flags checked, only isgallery and submitmfy start out true, so an entry must send
    // them as false to turn them off.
    EXPECT_TRUE(model.isgallery);
    EXPECT_TRUE(model.submitmfy);
    EXPECT_TRUE(model.WidgetID.isEmpty());
    EXPECT_TRUE(model.items.isEmpty());
    // Missing codes match none of "1", "2", "3".
    for (const QString& code : {model.verifyType, model.payModel, model.payMoneyStr})
        EXPECT_EQ(code, "(null)");
}

// Each key gets a value that differs from its default, so every assertion proves the key was read
// rather than defaulted. Flags arrive as both true and 1, codes arrive as numbers, and unknownKey
// has to be ignored.
TEST(WidgetModelTest, ReadsEveryKeyOfAFullEntry) {
    // The first option's id is a number and the second's is text; neither is converted, unlike the
    // widget's own id.
    const QJsonArray items{QJsonObject{{"id", 1}, {"text", "一"}},
                           QJsonObject{{"id", "2"}, {"text", "二"}, {"extra", true}}};
    const QJsonObject entry{{"id", "w1"},
                            {"type", "ddldown"},
                            {"title1", "门店类型"},
                            {"text1", "请选择"},
                            {"default", "默认"},
                            {"isnull", true},
                            {"submitmfy", false},
                            {"mfymfy", 1},
                            {"ischarge", 1},
                            {"isonly", true},
                            {"isshowmark", true},
                            {"isgallery", false},
                            {"ismultiple", true},
                            {"simpleimgurl", "sample/1.jpg"},
                            {"verifyType", 2},
                            {"datetype", "1"},
                            {"items", items},
                            {"payModel", 1},
                            {"payCrlId", "w0"},
                            {"payMoney", 1},
                            {"unknownKey", "ignored"}};
    const WidgetModel model = WidgetModel::widgetModelWithDictionary(entry);
    EXPECT_EQ(model.WidgetID, "w1");
    EXPECT_EQ(model.type, "ddldown");
    EXPECT_EQ(model.title1, "门店类型");
    EXPECT_EQ(model.text1, "请选择");
    // The JSON key default lands in defaultStr, since default is a C++ keyword and cannot name a
    // member.
    EXPECT_EQ(model.defaultStr, "默认");
    EXPECT_TRUE(model.isnull);
    EXPECT_FALSE(model.submitmfy);
    // A numeric 1 reads as true, the same as the JSON true given for isnull.
    EXPECT_TRUE(model.mfymfy);
    EXPECT_TRUE(model.ischarge);
    EXPECT_TRUE(model.isonly);
    EXPECT_TRUE(model.isshowmark);
    EXPECT_FALSE(model.isgallery);
    EXPECT_TRUE(model.ismultiple);
    EXPECT_EQ(model.simpleimgurl, "sample/1.jpg");
    // Numeric codes are stored as their decimal text, so 2 becomes "2".
    EXPECT_EQ(model.verifyType, "2");
    EXPECT_EQ(model.datetype, "1");
    EXPECT_EQ(model.payModel, "1");
    EXPECT_EQ(model.payCrlId, "w0");
    // The key payMoney is read into payMoneyStr as text, so 1 becomes "1".
    EXPECT_EQ(model.payMoneyStr, "1");
    // The options stay as they came, unknown keys included.
    EXPECT_EQ(model.items, items);
}

// Each case feeds one partial entry through the parser and checks only the fields it sets. The
// rest keep the defaults shown in the first test.
TEST(WidgetModelTest, LooselyTypedValues) {
    struct Case {
        const char* name;
        QJsonObject entry;
        // The check function holds the assertions for its case, so cases that touch different
        // fields can share one loop.
        std::function<void(const WidgetModel&)> check;
    };
    const Case cases[] = {
        {"numeric id becomes its text",
         {{"id", 12}, {"payCrlId", 7}},
         [](const WidgetModel& m) {
             // A number where text is expected is stored as its text: id 12 gives "12" and
             // payCrlId 7 gives "7".
             EXPECT_EQ(m.WidgetID, "12");
             EXPECT_EQ(m.payCrlId, "7");
         }},
        {"flags from texts",
         {{"isnull", "1"}, {"submitmfy", "0"}, {"isgallery", "NO"}},
         [](const WidgetModel& m) {
             // Texts are read as flags: "1" is true, while "0" and "NO" are false. This holds even
             // for submitmfy and isgallery, whose default is true.
             EXPECT_TRUE(m.isnull);
             EXPECT_FALSE(m.submitmfy);
             EXPECT_FALSE(m.isgallery);
         }},
        {"null flags keep their defaults",
         {{"isnull", QJsonValue()}, {"submitmfy", QJsonValue()}, {"isgallery", QJsonValue()}},
         [](const WidgetModel& m) {
             // A JSON null counts as missing, so each flag keeps its default rather than turning
             // false.
             EXPECT_FALSE(m.isnull);
             EXPECT_TRUE(m.submitmfy);
             EXPECT_TRUE(m.isgallery);
         }},
        {"null texts and options are empty",
         {{"id", QJsonValue()}, {"title1", QJsonValue()}, {"items", QJsonValue()}},
         [](const WidgetModel& m) {
             // Null text fields come out empty, not "(null)" as missing codes do in the first
             // test.
             EXPECT_TRUE(m.WidgetID.isEmpty());
             EXPECT_TRUE(m.title1.isEmpty());
             EXPECT_TRUE(m.items.isEmpty());
         }},
        {"options that are no list are dropped",
         {{"items", QJsonObject{{"id", 1}}}},
         [](const WidgetModel& m) { EXPECT_TRUE(m.items.isEmpty()); }},
        {"a fixed amount as text",
         {{"payMoney", "12.5"}, {"verifyType", "3"}},
         [](const WidgetModel& m) {
             // A decimal amount sent as text is kept exactly as written.
             EXPECT_EQ(m.payMoneyStr, "12.5");
             EXPECT_EQ(m.verifyType, "3");
         }},
        {"an unknown type is kept",
         {{"type", "hologram"}},
         [](const WidgetModel& m) { EXPECT_EQ(m.type, "hologram"); }},
    };
    for (const Case& c : cases) {
        // SCOPED_TRACE adds the case name to any failure raised inside check.
        SCOPED_TRACE(c.name);
        c.check(WidgetModel::widgetModelWithDictionary(c.entry));
    }
}

// ItemModel follows the same rule as the widget id: numeric id 3 reads as "3", maxlengths stays
// text, and the unread key other is ignored.
TEST(WidgetModelTest, OptionsTakeTheirIdAsText) {
    const ItemModel number = ItemModel::itemModelWithDictionary(
        {{"id", 3}, {"text", "三"}, {"maxlengths", "10"}, {"other", 1}});
    EXPECT_EQ(number.itemID, "3");
    EXPECT_EQ(number.text, "三");
    EXPECT_EQ(number.maxlengths, "10");
    // An option without an id gets an empty itemID.
    EXPECT_TRUE(ItemModel::itemModelWithDictionary({}).itemID.isEmpty());
}

namespace {
// One section of widget rows, as a form would list them.
class WidgetRows : public TableViewDataSource, public TableViewDelegate {
public:
    // Holds the parsed models, one per row. numberOfRowsInSection reports the list's size, so the
    // table has exactly as many rows as the list.
    QList<WidgetModel> widgets;
    int numberOfRowsInSection(TableView*, int) override { return int(widgets.size()); }
    TableCell* cellForRowAtIndexPath(TableView* table, const IndexPath& path) override {
        // The cast holds because showRows registers WidgetCell under "widget" before any data
        // loads. A reused cell gets the model of its new row through setDataModel.
        auto* cell = static_cast<WidgetCell*>(table->dequeueReusableCellWithIdentifier("widget"));
        cell->setDataModel(widgets.at(path.row));
        return cell;
    }
    // Every row is 50 high, whatever its widget type.
    qreal heightForRowAtIndexPath(TableView*, const IndexPath&) override { return 50; }
};

class WidgetCellTest : public AppTest {
protected:
    // Appends the parsed entries to rows and builds a fresh window and table with rows as data
    // source and delegate. It then loads the data and runs pending events, and returns the cell of
    // the first row.
    WidgetCell* showRows(const QList<QJsonObject>& entries) {
        for (const QJsonObject& entry : entries)
            rows.widgets.append(WidgetModel::widgetModelWithDictionary(entry));
        window = makeWindow();
        table = new TableView(TableView::StylePlain, window);
        table->registerClass<WidgetCell>("widget");
        table->setDataSource(&rows);
        table->setDelegate(&rows);
        // The 375-wide table matches the screen width that the layout assertions measure against.
        table->setGeometry(0, 0, 375, 667);
        table->show();
        table->reloadData();
        // Pending events run here so that cellForRowAtIndexPath finds a loaded, laid-out cell.
        ui::processEvents();
        // Row 0 always holds the first appended entry, which is why tests clear rows before
        // showing a new one.
        return static_cast<WidgetCell*>(table->cellForRowAtIndexPath({0, 0}));
    }
    // This member outlives each table, so tests can swap its contents between runs.
    WidgetRows rows;
    Window* window = nullptr;
    TableView* table = nullptr;
};

TEST_F(WidgetCellTest, ShowsTheLabelAndThePromptOfATextWidget) {
    struct Case {
        QJsonObject entry;
        QString prompt;
    };
    // The prompt is text1 when it has text, else the default. The first case shows its text1 and
    // ignores the default x; the second has an empty text1 and shows "0".
    const Case cases[] = {
        {{{"type", "txtline"}, {"title1", "店名"}, {"text1", "请输入店名"}, {"default", "x"}},
         "请输入店名"},
        {{{"type", "txtnum"}, {"title1", "数量"}, {"text1", ""}, {"default", "0"}}, "0"},
    };
    for (const Case& c : cases) {
        // Without clearing, row 0 would still show the first case's entry.
        rows.widgets.clear();
        WidgetCell* cell = showRows({c.entry});
        ASSERT_TRUE(cell);
        EXPECT_EQ(cell->titleLabel()->text(), c.entry.value("title1").toString());
        auto* prompt = qobject_cast<QLabel*>(ViewTag::viewWithTag(cell, WidgetCell::kPromptTag));
        ASSERT_TRUE(prompt);
        EXPECT_EQ(prompt->text(), c.prompt);
        EXPECT_TRUE(ui::isShown(prompt));
        EXPECT_TRUE(ViewTag::viewWithTag(cell, WidgetCell::kTextViewTag));
        // The label takes its fixed width on the 375-point screen; the entry the rest.
        EXPECT_EQ(ui::frameInWindow(cell->titleLabel()).left(), 15);
        // QRect::right() is left plus width minus one, so adding one gives the edge: 375 minus the
        // 15-point margin is 360.
        EXPECT_EQ(ui::frameInWindow(cell->textView()).right() + 1, 375 - 15);
        // Deleting the table drops this case's cell before showRows builds the next window and
        // table.
        delete table;
    }
}

TEST_F(WidgetCellTest, OtherTypesLeaveTheRowEmpty) {
    // Only txtline and txtnum get a label and an entry in this cell; every type listed here, an
    // unknown one included, leaves the row bare.
    for (const char* type : {"ddldown", "txtmulti", "img", "lblwt", "unknown"}) {
        rows.widgets.clear();
        WidgetCell* cell = showRows({{{"type", type}, {"title1", "标题"}}});
        ASSERT_TRUE(cell);
        EXPECT_FALSE(ui::findByText(cell, "标题")) << type;
        EXPECT_FALSE(ViewTag::viewWithTag(cell, WidgetCell::kTextViewTag)) << type;
        delete table;
    }
}

TEST_F(WidgetCellTest, ThePromptHidesWhileTheEntryHoldsText) {
    WidgetCell* cell = showRows({{{"type", "txtline"}, {"text1", "请输入"}}});
    ASSERT_TRUE(cell);
    // The tap first gives the entry focus so that the typed keys reach it.
    ui::tap(cell->textView());
    ui::type(cell->textView(), "ab");
    EXPECT_EQ(cell->textView()->toPlainText(), "ab");
    // Any text in the entry hides the prompt.
    EXPECT_FALSE(ui::isShown(cell->promptLabel()));
    QTest::keyClick(cell->textView(), Qt::Key_Backspace);
    QTest::keyClick(cell->textView(), Qt::Key_Backspace);
    EXPECT_TRUE(cell->textView()->toPlainText().isEmpty());
    // Once two backspaces empty the entry, the prompt shows again.
    EXPECT_TRUE(ui::isShown(cell->promptLabel()));
}

TEST_F(WidgetCellTest, AReusedRowShowsOnlyItsNewWidget) {
    WidgetCell* cell = showRows({{{"type", "txtline"}, {"title1", "旧"}}});
    ASSERT_TRUE(cell);
    // Giving an already filled cell a new model is what happens when a row is reused.
    cell->setDataModel(
        WidgetModel::widgetModelWithDictionary({{"type", "txtnum"}, {"title1", "新"}}));
    ui::processEvents();
    EXPECT_FALSE(ui::findByText(cell, "旧"));
    EXPECT_TRUE(ui::findByText(cell, "新"));
    // Exactly one text editor remains, so the old row's controls are removed rather than stacked
    // under the new ones.
    EXPECT_EQ(cell->findChildren<QPlainTextEdit*>().size(), 1);
}
}  // namespace
