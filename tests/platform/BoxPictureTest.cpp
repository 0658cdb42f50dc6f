/*
 * Checks that a box or label drawn without a style sheet gives the same pixels as a plain widget
 * drawn under one. It compares each case over a range of looks, sizes, device pixel ratios and
 * background colours. `drawn` is the single path for every image: it styles a temporary parent,
 * lets a factory make the child, and renders the parent's children into a pre-filled image. The
 * reference and the widget under test go through the same helper, so only the widget differs
 * between the two images.
 */
#include <QImage>
#include <QLabel>
#include <functional>

#include "platform/BoxView.h"
#include "platform/BoxedLabel.h"
#include "platform/TextColor.h"

namespace {
// Draws `view` (a child of a parent of `styleSheet`, made by `make`) at `size` over `ground`
// at `ratio` device pixels per point, as a window draws its children.
QImage drawn(const QString& styleSheet, const std::function<QWidget*(QWidget*)>& make,
             const QSize& size, qreal ratio, const QColor& ground) {
    // The parent lives on the stack, so the child made by `make` is destroyed with it on return;
    // only the image leaves the function.
    QWidget parent;
    // The sheet is set on the parent so that it cascades to whichever child `make` creates, as a
    // window's sheet reaches its children.
    parent.setStyleSheet(styleSheet);
    parent.resize(size);
    QWidget* view = make(&parent);
    // The child fills the parent from the origin, so the image covers exactly the box.
    view->setGeometry(QRect(QPoint(0, 0), size));
    // The buffer is sized in device pixels: a 45x20 box at ratio 3 gives 135x60. The next line
    // lets `render` keep working in points.
    QImage image(size * ratio, QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(ratio);
    // Both images start from the same ground, so translucent borders and transparent corners blend
    // onto identical pixels.
    image.fill(ground);
    // With only DrawChildren, the parent paints no background of its own, and the ground stays
    // visible under the box.
    parent.render(&image, QPoint(), QRegion(), QWidget::DrawChildren);
    return image;
}

// `name` only labels failures; `declarations` goes both into the `#box` rule and straight to
// BoxView.
struct Look {
    const char* name;
    QString declarations;
};
// The looks are a border alone, a half-transparent border, a rounded fill with no border, a plain
// fill, and a thick border over a rounded fill.
const Look kLooks[] = {
    {"a tag", "border: 1px solid #D4D4D4; border-radius: 2px;"},
    {"a translucent track",
     "background: transparent; border: 1px solid rgba(252, 105, 33, 128); border-radius: 7px;"},
    {"a rounded fill", "background: #FF7403; border-radius: 7px;"},
    {"a line", "background: #E8E8E8;"},
    {"a thick border on a fill",
     "background: #3BA5F5; border: 3px solid #52C41A; border-radius: 5px;"},
};
// The 1-wide and 1-high sizes are smaller than the borders and radii above.
const QSize kSizes[] = {{45, 20}, {63, 20}, {252, 14}, {28, 14}, {1, 14}, {345, 1}};
const QColor kGrounds[] = {QColor(Qt::white), QColor("#F2F2F2")};
}  // namespace

// A box copied from its kept picture has the pixels of a widget under its style sheet, each
// time it is drawn.
TEST(BoxPictureTest, ABoxViewDrawsAsAWidgetUnderItsStyleSheet) {
    // 5 looks, 6 sizes, 3 ratios and 2 grounds give 180 cases; each case draws one reference and
    // two BoxView images.
    for (const Look& look : kLooks)
        for (const QSize& size : kSizes)
            for (qreal ratio : {1.0, 2.0, 3.0})
                for (const QColor& ground : kGrounds) {
                    SCOPED_TRACE(QString("%1 %2x%3 at %4 on %5")
                                     .arg(look.name)
                                     .arg(size.width())
                                     .arg(size.height())
                                     .arg(ratio)
                                     .arg(ground.name())
                                     .toStdString());
                    const QImage styled = drawn(
                        QString("#box { %1 }").arg(look.declarations),
                        [](QWidget* parent) {
                            // WA_StyledBackground makes a plain QWidget paint its style-sheet
                            // background and border; without it the reference would show only the
                            // ground.
                            auto* view = new QWidget(parent);
                            view->setObjectName("box");
                            view->setAttribute(Qt::WA_StyledBackground);
                            return view;
                        },
                        size, ratio, ground);
                    // The BoxView is drawn with an empty sheet, so its pixels come only from the
                    // declarations it was given and the ground it is told about.
                    const auto boxed = [&](QWidget* parent) {
                        auto* view = new BoxView(look.declarations, parent);
                        view->setGround(ground);
                        return view;
                    };
                    EXPECT_TRUE(styled == drawn("", boxed, size, ratio, ground));
                    // Again, from the picture kept.
                    EXPECT_TRUE(styled == drawn("", boxed, size, ratio, ground));
                }
}

TEST(BoxPictureTest, ABoxedLabelDrawsAsALabelUnderItsStyleSheet) {
    // Chinese texts of different lengths plus a digit-and-percent text, at widths that may be
    // tight for them.
    const QString texts[] = {"北京市", "问卷调查", "全国", "地推", "12%"};
    const QSize sizes[] = {{45, 20}, {63, 20}, {34, 20}};
    const QString declarations = "border: 1px solid #D4D4D4; border-radius: 2px;";
    for (const QString& text : texts)
        for (const QSize& size : sizes)
            for (qreal ratio : {1.0, 2.0}) {
                SCOPED_TRACE(QString("%1 %2x%3 at %4")
                                 .arg(text)
                                 .arg(size.width())
                                 .arg(size.height())
                                 .arg(ratio)
                                 .toStdString());
                // One setup for both labels, so font, format, alignment and text match and only
                // the box and colour paths differ.
                const auto setUp = [&](QLabel* label) {
                    QFont font;
                    font.setPixelSize(11);
                    label->setFont(font);
                    label->setTextFormat(Qt::PlainText);
                    label->setAlignment(Qt::AlignCenter);
                    label->setText(text);
                    return label;
                };
                // The reference gets both its text colour and its box from the QLabel rule.
                const QImage styled = drawn(
                    QString("QLabel { color: #545454; %1 }").arg(declarations),
                    [&](QWidget* parent) { return setUp(new LaidOutLabel(parent)); }, size, ratio,
                    Qt::white);
                const QImage boxed = drawn(
                    "",
                    [&](QWidget* parent) {
                        auto* label = new BoxedLabel(declarations, 1, parent);
                        label->setGround(Qt::white);
                        setUp(label);
                        // The colour is set through `setTextColor` because this label is drawn
                        // under no sheet.
                        setTextColor(label, QColor("#545454"));
                        return label;
                    },
                    size, ratio, Qt::white);
                EXPECT_TRUE(styled == boxed);
            }
}
