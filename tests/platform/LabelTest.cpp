#include <QLabel>

#include "platform/Label.h"
#include "platform/Window.h"
#include "support/AppTest.h"
#include "support/HostileTexts.h"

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
