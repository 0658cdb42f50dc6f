/*
 * Checks that LaidOutLabel renders exactly the same pixels as Label for the same setup, across
 * plain and rich text, alignments, pixel sizes, label sizes, device pixel ratios, style sheets and
 * the QLabel options that change drawing. `drawn` puts a label of the chosen kind over a styled
 * parent, runs a setup lambda on it and renders it onto white. `expectDrawnAsALabel` draws both
 * kinds and compares them, then compares against an empty Label so that a setup which draws
 * nothing cannot pass. `texted` builds the usual setup, and `then` chains two setups so a case can
 * add one option after it.
 */
#include <QImage>
#include <QLabel>
#include <QPainter>
#include <functional>
#include <memory>

#include "platform/Label.h"
#include "platform/LaidOutLabel.h"
#include "platform/TextColor.h"

namespace {
// A label of `size` on a white ground under a parent of `styleSheet`, made and set up by
// `setUp`; drawn into a picture at `ratio` device pixels per point.
template <class Kind>
QImage drawn(const QString& styleSheet, const QSize& size, qreal ratio,
             const std::function<void(QLabel&)>& setUp) {
    // The parent lives on the stack, so the label, its child, is deleted when the function
    // returns; only the rendered image leaves.
    QWidget parent;
    parent.setStyleSheet(styleSheet);
    parent.resize(size);
    // The label is given a parent so that the parent's style sheet cascades to it, as it would in
    // a window.
    auto* label = new Kind(&parent);
    label->setGeometry(QRect(QPoint(0, 0), size));
    setUp(*label);
    // The image is sized in device pixels while the label renders in points: a 83x20 label at
    // ratio 2 gives a 166x40 image.
    QImage image(size * ratio, QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(ratio);
    // A new QImage holds undefined bytes, so both kinds must start from the same white ground for
    // the comparison to see only what each label drew.
    image.fill(Qt::white);
    label->render(&image);
    return image;
}

// Draws as a Label set up the same way: a text that fits as a QLabel draws it, a line wider
// than the label ended with "…".
void expectDrawnAsALabel(const QString& styleSheet, const QSize& size, qreal ratio,
                         const std::function<void(QLabel&)>& setUp) {
    const QImage label = drawn<Label>(styleSheet, size, ratio, setUp);
    const QImage laidOut = drawn<LaidOutLabel>(styleSheet, size, ratio, setUp);
    // QImage equality needs the same size and format and every pixel equal, so one pixel of
    // difference in antialiasing or placement fails the case.
    EXPECT_TRUE(label == laidOut);
    // The text was drawn at all.
    EXPECT_FALSE(label == drawn<Label>(styleSheet, size, ratio, [](QLabel&) {}));
}

// The default colour is the one the cases below also use inside rich text spans.
std::function<void(QLabel&)> texted(const QString& text, int pixelSize, Qt::Alignment align,
                                    const char* colour = "#545454") {
    return [=](QLabel& label) {
        QFont font;
        font.setPixelSize(pixelSize);
        label.setFont(font);
        // Plain format is set before the text, so a text such as "a&b <b>9</b>" is shown literally
        // rather than taken as markup by Qt's automatic format detection.
        label.setTextFormat(Qt::PlainText);
        label.setAlignment(align);
        setTextColor(&label, QColor(colour));
        label.setText(text);
    };
}
}  // namespace

// 8 texts, 5 alignments, 4 pixel sizes, 3 sizes and 2 ratios give 960 comparisons. The texts
// include spaces at both ends, 200 copies of one CJK character and a long Latin line, so the
// narrow sizes force lines wider than the label.
TEST(LaidOutLabelTest, DrawsTheTextAsALabelDoes) {
    const QString texts[] = {"社区地推任务 123号",
                             "剩余9999+张",
                             "2017.03.01-2017.12.31",
                             "25%",
                             "a&b <b>9</b>",
                             " leading and trailing ",
                             QString(200, QChar(0x4EFB)),
                             "Hello, a text far longer than the label that shows it"};
    const Qt::Alignment aligns[] = {
        Qt::AlignLeft | Qt::AlignVCenter, Qt::AlignRight | Qt::AlignVCenter, Qt::AlignCenter,
        Qt::AlignLeft | Qt::AlignTop, Qt::AlignHCenter | Qt::AlignBottom};
    const int pixelSizes[] = {10, 11, 12, 16};
    const QSize sizes[] = {{345, 20}, {83, 20}, {45, 14}};
    for (const QString& text : texts)
        for (Qt::Alignment align : aligns)
            for (int pixelSize : pixelSizes)
                for (const QSize& size : sizes)
                    for (qreal ratio : {1.0, 2.0}) {
                        // Only the first 20 characters go into the trace so the 200-character case
                        // stays readable; the alignment is shown in hex to match Qt's flag values.
                        SCOPED_TRACE(QString("%1 at %2 px, alignment %3, %4x%5, ratio %6")
                                         .arg(text.left(20))
                                         .arg(pixelSize)
                                         .arg(int(align), 0, 16)
                                         .arg(size.width())
                                         .arg(size.height())
                                         .arg(ratio)
                                         .toStdString());
                        expectDrawnAsALabel("", size, ratio, texted(text, pixelSize, align));
                    }
}

// 4 texts, 3 alignments, 2 sizes and 2 ratios give 48 comparisons; the 40x12 size is smaller than
// the 16-pixel base font.
TEST(LaidOutLabelTest, DrawsRichTextAsALabelDoes) {
    const QString texts[] = {"5.00<span style=\"color:#545454; font-size:12px\">/单</span>",
                             "--<span style=\"color:#545454; font-size:12px\">/次</span>&lt;i&gt;",
                             "<b>加粗</b>与<i>斜体</i>", "12.50"};
    const Qt::Alignment aligns[] = {Qt::AlignRight | Qt::AlignVCenter, Qt::AlignCenter,
                                    Qt::AlignLeft | Qt::AlignTop};
    const QSize sizes[] = {{120, 20}, {40, 12}};
    for (const QString& text : texts)
        for (Qt::Alignment align : aligns)
            for (const QSize& size : sizes)
                for (qreal ratio : {1.0, 2.0}) {
                    SCOPED_TRACE(QString("%1, alignment %2, %3x%4, ratio %5")
                                     .arg(text)
                                     .arg(int(align), 0, 16)
                                     .arg(size.width())
                                     .arg(size.height())
                                     .arg(ratio)
                                     .toStdString());
                    // The lambda captures `text` by reference, which holds because it is only
                    // called inside this iteration, during expectDrawnAsALabel.
                    expectDrawnAsALabel("", size, ratio, [&](QLabel& label) {
                        // An empty text sets the 16-pixel font, alignment and colour first;
                        // switching to rich text afterwards lets the spans' own colour and size
                        // override them within the text.
                        texted("", 16, align, "#FF7403")(label);
                        label.setTextFormat(Qt::RichText);
                        label.setText(text);
                    });
                }
}

TEST(LaidOutLabelTest, DrawsAsALabelUnderAStyleSheetAndWhereItLeavesTheLabelToDraw) {
    const QString tag = "QLabel { color: #545454; border: 1px solid #D4D4D4; border-radius: 2px; }";
    const QString bare = "QLabel { background: transparent; border: none; }";
    struct Case {
        const char* name;
        QString styleSheet;
        std::function<void(QLabel&)> setUp;
    };
    // Both setups are captured by value, so the combined lambda stays valid after the arguments go
    // out of scope.
    const auto then = [](const std::function<void(QLabel&)>& first,
                         const std::function<void(QLabel&)>& next) {
        return [=](QLabel& label) {
            first(label);
            next(label);
        };
    };
    const auto centred = texted("北京市", 11, Qt::AlignCenter);
    // Each case is drawn in a 60x40 label at ratios 1 and 2.
    const Case cases[] = {
        {"a tag of a bordered style", tag,
         [](QLabel& label) {
             // Here neither colour nor format is set, so the bordered style sheet's colour and the
             // default automatic format apply.
             QFont font;
             font.setPixelSize(11);
             label.setFont(font);
             label.setAlignment(Qt::AlignCenter);
             label.setText("问卷调查");
         }},
        {"a label under a style sheet of no border", bare,
         texted("25%", 10, Qt::AlignCenter, "#FF7403")},
        {"rich text", "",
         then(centred,
              [](QLabel& label) {
                  label.setTextFormat(Qt::RichText);
                  label.setText("5.00<span style=\"color:#545454\">/单</span>");
              })},
        {"rich text under a style sheet", "QLabel { color: #545454; }",
         [](QLabel& label) {
             // No font or colour is set, so the style sheet's colour is what the text outside the
             // span takes.
             label.setTextFormat(Qt::RichText);
             label.setText("5.00<span style=\"font-size:12px\">/单</span>");
         }},
        {"a link", "",
         then(centred,
              [](QLabel& label) {
                  label.setTextFormat(Qt::RichText);
                  label.setText("<a href=\"x\">甲</a>乙");
              })},
        {"several lines", "", texted("甲\n乙", 11, Qt::AlignCenter)},
        {"a tab", "", texted("甲\t乙", 11, Qt::AlignLeft | Qt::AlignVCenter)},
        {"a text read right to left", "", texted("שלום", 11, Qt::AlignLeft | Qt::AlignVCenter)},
        {"a disabled label", "", then(centred, [](QLabel& label) { label.setEnabled(false); })},
        {"a wrapping label", "", then(centred, [](QLabel& label) { label.setWordWrap(true); })},
        {"a margin", "", then(centred, [](QLabel& label) { label.setMargin(3); })},
        {"an indent", "",
         then(texted("北京市", 11, Qt::AlignLeft | Qt::AlignVCenter),
              [](QLabel& label) { label.setIndent(7); })},
        {"a frame", "",
         then(texted("北京市", 11, Qt::AlignLeft | Qt::AlignVCenter),
              [](QLabel& label) { label.setFrameStyle(QFrame::Box); })},
    };
    // The same setup is passed to both kinds, so any option it sets applies equally to the Label
    // and the LaidOutLabel.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        for (qreal ratio : {1.0, 2.0})
            expectDrawnAsALabel(c.styleSheet, QSize(60, 40), ratio, c.setUp);
    }
}

// Each change is made after the label has already been rendered once. The final image then matches
// a Label only if the LaidOutLabel lays out its text again for the new state instead of reusing
// its first layout.
TEST(LaidOutLabelTest, ANewTextOrFontIsLaidOutAgain) {
    struct Case {
        const char* name;
        std::function<void(QLabel&)> change;
    };
    const Case cases[] = {
        {"text", [](QLabel& label) { label.setText("剩余12张"); }},
        {"font",
         [](QLabel& label) {
             QFont font;
             font.setPixelSize(16);
             label.setFont(font);
         }},
        {"size", [](QLabel& label) { label.resize(50, 30); }},
        {"alignment", [](QLabel& label) { label.setAlignment(Qt::AlignLeft | Qt::AlignBottom); }},
        {"colour", [](QLabel& label) { setTextColor(&label, QColor("#FF7403")); }},
        {"rich text",
         [](QLabel& label) {
             label.setTextFormat(Qt::RichText);
             label.setText("3<span style=\"font-size:12px\">/单</span>");
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Drawn once before the change, then again after it.
        const auto setUp = [&](QLabel& label) {
            texted("剩余150张", 12, Qt::AlignRight | Qt::AlignVCenter)(label);
            // The image is discarded; rendering into it only forces a first layout before the
            // change.
            QImage before(label.size(), QImage::Format_ARGB32_Premultiplied);
            label.render(&before);
            c.change(label);
        };
        // In the "size" case the label is resized inside the setup, while the image stays 83x20.
        expectDrawnAsALabel("", QSize(83, 20), 1.0, setUp);
    }
}
