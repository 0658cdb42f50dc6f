#include <QHBoxLayout>
#include <QLabel>

#include "platform/Label.h"
#include "platform/LaidOutLabel.h"
#include "platform/Window.h"
#include "support/AppTest.h"
#include "support/HostileTexts.h"
#include "support/PaintedTexts.h"
#include "support/Ui.h"

using LabelTest = AppTest;

// A label that showed markup shows the next text as it is, and neither text is read in the
// other's format on the way.
TEST_F(LabelTest, TextAfterMarkupIsShownAsItIsAndNoTextIsReadInTheOthersFormat) {
    hostile::Reads reads(*backend);
    Window* window = makeWindow();
    for (const hostile::Text& c : reads.texts()) {
        if (c.megabyte) continue;
        SCOPED_TRACE(c.name);
        auto* label = new Label(c.text, window);
        label->show();
        EXPECT_EQ(label->textFormat(), Qt::PlainText);
        label->setMarkup(QStringLiteral("<b>%1</b>").arg(c.text.toHtmlEscaped()));
        EXPECT_EQ(label->textFormat(), Qt::RichText);
        label->adjustSize();
        label->setText(c.text);
        label->adjustSize();
        hostile::expectShownAsText(window, c.text);
        // Through a QLabel pointer the text is still plain: the format stays as set.
        static_cast<QLabel*>(label)->setText(c.text + QStringLiteral(" "));
        EXPECT_EQ(label->textFormat(), Qt::PlainText);
        label->adjustSize();
        ui::processEvents();
        EXPECT_FALSE(reads.anyRead());
        delete label;
    }
}

// A label of one line lays out only what its line can show. A text of megabytes side by side
// with others in a row: each label paints the start of it ended with "…", no more characters
// than it has pixels across, and its size hint asks for more than the window; its text stays
// whole. A short text is painted whole.
TEST_F(LabelTest, AOneLineLabelLaysOutOnlyWhatItsLineShows) {
    Window* window = makeWindow();
    const QString megabytes(8 * 1024 * 1024, QLatin1Char('w'));
    auto* row = new QWidget(window);
    auto* layout = new QHBoxLayout(row);
    auto* label = new Label(megabytes);
    auto* laidOut = new LaidOutLabel();
    laidOut->setText(megabytes);
    auto* shortText = new Label(QStringLiteral("短名"));
    layout->addWidget(label);
    layout->addWidget(laidOut);
    layout->addWidget(shortText);
    row->setGeometry(0, 0, window->width(), 40);
    row->show();
    ui::processEvents();
    for (QLabel* cut : {static_cast<QLabel*>(label), static_cast<QLabel*>(laidOut)}) {
        SCOPED_TRACE(cut->metaObject()->className());
        EXPECT_TRUE(cut->text() == megabytes);
        ASSERT_GT(cut->width(), 0);
        const QString shown = painted::texts(cut).join(QString());
        EXPECT_LE(shown.size(), cut->width());
        EXPECT_TRUE(shown.startsWith(QStringLiteral("www"))) << shown.left(8).toStdString();
        EXPECT_TRUE(shown.endsWith(QChar(0x2026))) << shown.right(8).toStdString();
        EXPECT_GT(cut->sizeHint().width(), window->width());
        EXPECT_GT(cut->minimumSizeHint().width(), window->width());
    }
    EXPECT_EQ(painted::texts(shortText).join(QString()), QStringLiteral("短名"));
}

// A label that wraps its words in a box of its own paints of a text of megabytes no more than
// the box could show, from its start; its text stays whole. A text that fits is painted whole.
TEST_F(LabelTest, AWrappingLabelPaintsOnlyWhatItsBoxCouldShow) {
    Window* window = makeWindow();
    const QString megabytes(1024 * 1024, QLatin1Char('w'));
    const QString fits = QStringLiteral("两行 的 名字");
    for (const QString& text : {megabytes, fits}) {
        auto* label = new Label(text, window);
        label->setWordWrap(true);
        label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
        label->setGeometry(0, 0, 200, 50);
        label->show();
        ui::processEvents();
        EXPECT_TRUE(label->text() == text);
        const QString shown = painted::texts(label).join(QString());
        if (text == fits) {
            EXPECT_EQ(QString(shown).remove(QChar(' ')), QString(fits).remove(QChar(' ')));
        } else {
            EXPECT_TRUE(shown.startsWith(QStringLiteral("www"))) << shown.left(8).toStdString();
            EXPECT_LT(shown.size(), 64 * 1024);
        }
        delete label;
    }
}

// A label that does not wrap its words ends each line of its text that is wider than itself
// with "…" inside its bounds, whichever way it draws the text; a line as wide as the label (in
// whole pixels, as a label measures its text) is painted whole, and so are the other lines.
TEST_F(LabelTest, ALineWiderThanTheLabelEndsWithAnEllipsisInsideIt) {
    Window* window = makeWindow();
    const QString longest = QStringLiteral("欧阳").repeated(15);
    struct Case {
        const char* name;
        QString text;
        // The label's width; none: as wide as the text advances.
        int width;
        // The lines painted whole, and the one ended with "…" (empty: none).
        QStringList whole;
        QString cut;
    };
    const Case cases[] = {
        {"a name too wide", longest, 100, {}, longest},
        {"a name as wide as the label", QStringLiteral("张伟"), 0, {QStringLiteral("张伟")}, {}},
        {"a Latin name as wide as the label",
         QStringLiteral("Alexandra Wilhelmina"),
         0,
         {QStringLiteral("Alexandra Wilhelmina")},
         {}},
        {"a second line too wide",
         QStringLiteral("张伟\n") + longest,
         100,
         {QStringLiteral("张伟")},
         longest},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Label plain(window);
        LaidOutLabel laidOut(window);
        for (QLabel* label : {static_cast<QLabel*>(&plain), static_cast<QLabel*>(&laidOut)}) {
            SCOPED_TRACE(label == &plain ? "Label" : "LaidOutLabel");
            label->setText(c.text);
            const int width =
                c.width > 0 ? c.width : label->fontMetrics().horizontalAdvance(c.text);
            label->setGeometry(0, 0, width, 60);
            label->show();
            ui::processEvents();
            EXPECT_EQ(label->text(), c.text);
            const QString shown = painted::texts(label).join(QString());
            const QString expected = c.whole.join(QString());
            if (c.cut.isEmpty()) {
                EXPECT_EQ(shown, expected);
                continue;
            }
            ASSERT_TRUE(shown.startsWith(expected)) << shown.toStdString();
            const QString line = shown.mid(expected.size());
            ASSERT_TRUE(line.endsWith(QChar(0x2026))) << shown.toStdString();
            EXPECT_GT(line.size(), 1) << shown.toStdString();
            EXPECT_TRUE(c.cut.startsWith(line.chopped(1))) << shown.toStdString();
            EXPECT_LE(label->fontMetrics().horizontalAdvance(line), width) << shown.toStdString();
        }
    }
}
