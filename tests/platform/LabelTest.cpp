#include <QHBoxLayout>
#include <QLabel>

#include "platform/ElidingLabel.h"
#include "platform/Label.h"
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
    auto* eliding = new ElidingLabel();
    eliding->setText(megabytes);
    auto* shortText = new Label(QStringLiteral("短名"));
    layout->addWidget(label);
    layout->addWidget(eliding);
    layout->addWidget(shortText);
    row->setGeometry(0, 0, window->width(), 40);
    row->show();
    ui::processEvents();
    for (QLabel* cut : {static_cast<QLabel*>(label), static_cast<QLabel*>(eliding)}) {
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
