/*
 * Builds and lays out a table row that hosts one single-line text widget. setDataModel rebuilds
 * the title label, the plain-text entry and its prompt from a WidgetModel. layoutSubviews places
 * them, and textViewDidChange shows or hides the prompt, resizes the entry to fit its text and
 * asks the enclosing table to measure its rows again. Because a cell object is reused for
 * different models, every setDataModel call first removes the views of the previous one.
 */
#include "mytasks/WidgetCell.h"

#include <QFontMetricsF>
#include <QLabel>
#include <QPlainTextEdit>
#include <cmath>

#include "mytasks/ViewStyle.h"
#include "platform/Screen.h"
#include "platform/TableView.h"
#include "platform/ViewTag.h"
#include "services/Fonts.h"
#include "services/Look.h"

namespace {
// Gap above and below the title and entry inside the content view.
constexpr int kVerticalMargin = 10;
constexpr int kPromptInset = 8;
constexpr int kPromptHeight = 30;
constexpr const char* kTextColor = look::kStrongText;
constexpr const char* kPromptColor = look::kLightGreyText;
}  // namespace

WidgetCell::WidgetCell(CellStyle style, const QString& reuseIdentifier, QWidget* parent)
    : TableCell(style, reuseIdentifier, parent) {
    setSelectionStyle(SelectionStyleNone);
}

// The title column width depends on the exact screen width; any other width, larger or smaller,
// falls back to 120.
int WidgetCell::titleWidth() {
    switch (Screen::width()) {
        case 375:
            return 148;  // 147.5 on the phone, whole points here
        case 414:
            return 167;
        default:
            return 120;
    }
}

void WidgetCell::setDataModel(const WidgetModel& model) {
    dataModel_ = model;
    // A cell handed out again drops the views of the widget it showed before.
    delete titleLabel_;
    // The prompt label is the entry's child, so deleting the entry deletes the prompt too, which
    // is why only its pointer is cleared. Deleting a null pointer does nothing.
    delete textView_;
    titleLabel_ = nullptr;
    textView_ = nullptr;
    promptLabel_ = nullptr;
    // For any other type the cell returns with all three pointers null; layoutSubviews checks
    // titleLabel_ to skip placing them.
    if (model.type != QLatin1String("txtline") && model.type != QLatin1String("txtnum")) return;
    QWidget* content = contentView();
    titleLabel_ = viewStyle::label(content, look::kBodyFontSize, kTextColor);
    titleLabel_->setObjectName("titleLabel");
    titleLabel_->setText(model.title1);
    titleLabel_->show();

    textView_ = new QPlainTextEdit(content);
    textView_->setObjectName("textView");
    ViewTag::setTag(textView_, kTextViewTag);
    textView_->setFont(Fonts::systemFont(look::kBodyFontSize));
    textView_->setFrameShape(QFrame::NoFrame);
    textView_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    textView_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    viewStyle::setTextColor(textView_, QColor(kTextColor));
    connect(textView_, &QPlainTextEdit::textChanged, this, &WidgetCell::textViewDidChange);
    textView_->show();

    // Parented to the entry, so the prompt sits over its text area and moves with it.
    promptLabel_ = viewStyle::label(textView_, look::kBodyFontSize, kPromptColor);
    promptLabel_->setObjectName("promptLabel");
    ViewTag::setTag(promptLabel_, kPromptTag);
    // Taps go through the prompt to the entry under it.
    promptLabel_->setAttribute(Qt::WA_TransparentForMouseEvents);
    promptLabel_->setText(model.text1.isEmpty() ? model.defaultStr : model.text1);
    promptLabel_->show();
    // Places the new views at once instead of waiting for the next layout pass.
    layoutSubviews();
}

void WidgetCell::layoutSubviews() {
    TableCell::layoutSubviews();
    if (!titleLabel_) return;
    const QRect content = contentView()->rect();
    // Clamped at zero, so a content view 15 px tall gives an inner height of 0 instead of -5.
    const int innerHeight = std::max(0, content.height() - 2 * kVerticalMargin);
    titleLabel_->setGeometry(look::kRowMargin, kVerticalMargin, titleWidth(), innerHeight);
    // geometry().right() is the last pixel column, hence the +1, so the entry starts at kRowMargin
    // + titleWidth() + kRowMargin.
    const int x = titleLabel_->geometry().right() + 1 + look::kRowMargin;
    // The height is the larger of the row interior and the entry's current height, so layout never
    // shrinks an entry that has grown with its text.
    textView_->setGeometry(x, kVerticalMargin, std::max(0, content.width() - look::kRowMargin - x),
                           std::max(innerHeight, textView_->height()));
    promptLabel_->setGeometry(kPromptInset, 0, std::max(0, textView_->width() - kPromptInset),
                              kPromptHeight);
}

void WidgetCell::textViewDidChange() {
    const QString text = textView_->toPlainText();
    promptLabel_->setVisible(text.isEmpty());
    // Measured at the entry's full width with unbounded height. The height is rounded up, so 37.2
    // becomes 38.
    const QSizeF size = sizeWithText(text, textView_->font(), QSizeF(textView_->width(), qInf()));
    textView_->resize(textView_->width(), int(std::ceil(size.height())));
    // An empty update: the table asks for the row heights again and keeps its cells.
    if (TableView* table = tableView()) table->reloadRowsAtIndexPaths({});
}

QSizeF WidgetCell::sizeWithText(const QString& text, const QFont& font, const QSizeF& maxSize) {
    const QFontMetricsF metrics(font);
    // An infinite maximum height is replaced by 1e7 so that the bounding rectangle stays finite.
    const qreal maxHeight = std::isinf(maxSize.height()) ? 1e7 : maxSize.height();
    const QRectF box = metrics.boundingRect(
        QRectF(QPointF(0, 0), QSizeF(maxSize.width(), maxHeight)), Qt::TextWordWrap, text);
    // The size is clipped to the limits, so text taller than a finite maxSize reports maxSize's
    // height.
    return box.size().boundedTo(QSizeF(maxSize.width(), maxHeight));
}

TableView* WidgetCell::tableView() const {
    // Every ancestor is checked, not only the direct parent, so containers between the cell and
    // the table do not matter.
    for (QWidget* view = parentWidget(); view; view = view->parentWidget())
        if (auto* table = qobject_cast<TableView*>(view)) return table;
    return nullptr;
}
