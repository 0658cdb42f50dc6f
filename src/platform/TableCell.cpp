/*
 * Builds and lays out one table row widget. The image, title and detail labels are made lazily on
 * a content view the first time they are asked for. Making a label, changing the accessory or
 * index inset, and resizing all call layoutSubviews, which places the labels by the cell's style.
 * The content view shifts left by the swipe offset, while the delete button sits on the cell
 * itself, fixed at the right edge. Painting fills the ground colour, then draws the optional
 * bottom separator, then a chevron or checkmark placed from the right edge.
 */
#include "platform/TableCell.h"

#include <QPainter>
#include <QPainterPath>
#include <QPushButton>

#include "platform/Label.h"
#include "platform/TextColor.h"

namespace {
// Left and right padding of the text area, and also the gap between an image and the text that
// follows it.
constexpr int kMargin = 15;
// The room between a value row's title and its detail.
constexpr int kValueGap = 10;
// Width of the delete button; showDeleteButton also uses it as the swipe offset, so the content
// slides exactly clear of the button.
constexpr int kDeleteWidth = 74;
// Fill used while the cell is selected, unless its selection style is None.
const QColor kSelectedColor(217, 217, 217);
const QColor kDetailColor(142, 142, 147);
const QColor kAccessoryColor(199, 199, 204);
const QColor kCheckColor(0, 122, 255);
}  // namespace

TableCell::TableCell(CellStyle style, const QString& reuseIdentifier, QWidget* parent)
    : QWidget(parent),
      style_(style),
      reuseIdentifier_(reuseIdentifier),
      contentView_(new QWidget(this)) {
    // The content view starts out covering the whole cell; layoutSubviews later narrows it for the
    // accessory and the index band.
    resize(320, 44);
    contentView_->setGeometry(rect());
}

QLabel* TableCell::showLabel(Label* label) {
    label->show();
    return label;
}

QLabel* TableCell::imageView() {
    if (!imageView_) {
        imageView_ = showLabel(new Label(contentView_));
        imageView_->setScaledContents(true);
        // A freshly made image label has no pixmap, so this pass leaves it unplaced and gives it
        // no room; it only takes space once a later layout sees a pixmap.
        layoutSubviews();
    }
    return imageView_;
}

QLabel* TableCell::textLabel() {
    if (!textLabel_) {
        textLabel_ = showLabel(new Label(contentView_));
        QFont font = textLabel_->font();
        font.setPixelSize(17);
        textLabel_->setFont(font);
        layoutSubviews();
    }
    return textLabel_;
}

QLabel* TableCell::detailTextLabel() {
    // No detail label is ever made for the default style, so callers must handle nullptr.
    if (style_ == StyleDefault) return nullptr;
    if (!detailTextLabel_) {
        // One line: a detail too long for its room ends with "…".
        detailTextLabel_ = showLabel(new Label(contentView_));
        QFont font = detailTextLabel_->font();
        // Subtitle details are small, under the title; both value styles use the same 17 px as the
        // title.
        font.setPixelSize(style_ == StyleSubtitle ? 12 : 17);
        detailTextLabel_->setFont(font);
        setTextColor(detailTextLabel_, kDetailColor);
        if (style_ == StyleValue1)
            detailTextLabel_->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        layoutSubviews();
    }
    return detailTextLabel_;
}

void TableCell::setAccessoryType(AccessoryType type) {
    accessoryType_ = type;
    layoutSubviews();
    update();
}

void TableCell::setSelectionStyle(SelectionStyle style) {
    selectionStyle_ = style;
    update();
}

void TableCell::setSelected(bool selected, bool animated) {
    Q_UNUSED(animated);
    selected_ = selected;
    update();
}

void TableCell::setBackgroundColor(const QColor& color) {
    backgroundColor_ = color;
    update();
}

QColor TableCell::groundColor() const {
    // With SelectionStyleNone a selected cell keeps its own background colour.
    const bool highlighted = selected_ && selectionStyle_ != SelectionStyleNone;
    return highlighted ? kSelectedColor : backgroundColor_;
}

void TableCell::setSeparatorColor(const QColor& color) {
    separatorColor_ = color;
    update();
}

void TableCell::setIndexInset(int width) {
    // Returns early when the width is unchanged, since the table sets the inset on every layout
    // pass.
    if (width == indexInset_) return;
    indexInset_ = width;
    layoutSubviews();
    update();
}

int TableCell::accessoryWidth() const {
    // Every accessory type reserves the same 33 px at the right of the content view.
    return accessoryType_ == AccessoryNone ? 0 : 33;
}

void TableCell::layoutSubviews() {
    const int h = height();
    // The content is narrowed by the index band and the accessory, and moved left by the swipe
    // offset; e.g. width 320, inset 16, an accessory: 320 - 16 - 33 = 271 wide.
    contentView_->setGeometry(-swipeOffset_, 0, width() - indexInset_ - accessoryWidth(), h);
    const int w = contentView_->width();
    int x = kMargin;
    if (imageView_ && !imageView_->pixmap().isNull()) {
        const QSize size =
            imageView_->pixmap().deviceIndependentSize().toSize().boundedTo(QSize(h, h));
        imageView_->setGeometry(kMargin, (h - size.height()) / 2, size.width(), size.height());
        x = imageView_->geometry().right() + 1 + kMargin;
    }
    // Clamped so a narrow cell never hands its labels a negative width.
    const int textWidth = std::max(0, w - x - kMargin);
    switch (style_) {
        case StyleSubtitle:
            // The title's 22 px band ends 2 px below the middle, which is exactly where the 18 px
            // detail band begins.
            if (textLabel_) textLabel_->setGeometry(x, h / 2 - 20, textWidth, 22);
            if (detailTextLabel_) detailTextLabel_->setGeometry(x, h / 2 + 2, textWidth, 18);
            break;
        case StyleValue1: {
            // The title takes the width of its text; the detail the room right of it.
            int detailX = x;
            if (textLabel_) {
                // Example: text width 200 and a title hint of 90 give the title 90 px; the detail
                // then starts at x + 100 and gets 100 px. An empty title gives the detail the
                // whole width from x.
                const int titleWidth = textLabel_->text().isEmpty()
                                           ? 0
                                           : std::min(textWidth, textLabel_->sizeHint().width());
                textLabel_->setGeometry(x, 0, titleWidth, h);
                if (titleWidth > 0) detailX = x + titleWidth + kValueGap;
            }
            if (detailTextLabel_)
                detailTextLabel_->setGeometry(detailX, 0, std::max(0, x + textWidth - detailX), h);
            break;
        }
        case StyleValue2:
            // Value2 uses a fixed 80 px title column; the detail starts 86 px after x.
            if (textLabel_) textLabel_->setGeometry(x, 0, 80, h);
            if (detailTextLabel_)
                detailTextLabel_->setGeometry(x + 86, 0, std::max(0, textWidth - 86), h);
            break;
        case StyleDefault:
            if (textLabel_) textLabel_->setGeometry(x, 0, textWidth, h);
            break;
    }
    if (deleteButton_) {
        deleteButton_->setGeometry(width() - kDeleteWidth, 0, kDeleteWidth, h);
        // Raised so the button stays above the content view that slides beneath it.
        deleteButton_->raise();
    }
}

void TableCell::setSwipeOffset(int dx) {
    // A rightward drag (negative offset) is clamped to zero. Only the content view moves here; the
    // labels keep their places inside it.
    swipeOffset_ = std::max(0, dx);
    contentView_->move(-swipeOffset_, 0);
}

void TableCell::showDeleteButton(const QString& title, const std::function<void()>& onDelete) {
    // The button is made once and reused on later calls; only its title and handler change.
    if (!deleteButton_) {
        deleteButton_ = new QPushButton(title, this);
        deleteButton_->setObjectName(QStringLiteral("DeleteButton"));
        deleteButton_->setStyleSheet(
            QStringLiteral("QPushButton { background: #FF3B30; color: white; border: none; "
                           "font-size: 17px; }"));
        deleteButton_->show();
    }
    deleteButton_->setText(title);
    // Drops the previous handler, so repeated calls never fire several delete callbacks on one
    // click.
    QObject::disconnect(deleteButton_, &QPushButton::clicked, nullptr, nullptr);
    connect(deleteButton_, &QPushButton::clicked, this, [onDelete] {
        if (onDelete) onDelete();
    });
    swipeOffset_ = kDeleteWidth;
    layoutSubviews();
}

void TableCell::hideDeleteButton() {
    // The QPointer is cleared at once, so isShowingDeleteButton turns false before the deferred
    // deletion runs.
    if (deleteButton_) deleteButton_->deleteLater();
    deleteButton_ = nullptr;
    swipeOffset_ = 0;
    layoutSubviews();
}

void TableCell::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    layoutSubviews();
}

void TableCell::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(rect(), groundColor());
    // An invalid colour draws no line; this is both the default and what the table passes when
    // separators are off. The line spans the bottom pixel row between the inset's left and right
    // margins.
    if (separatorColor_.isValid()) {
        painter.fillRect(QRect(separatorInset_.left(), height() - 1,
                               width() - separatorInset_.left() - separatorInset_.right(), 1),
                         separatorColor_);
    }
    if (accessoryType_ == AccessoryNone) return;
    painter.setRenderHint(QPainter::Antialiasing);
    // The accessory is centred 20 px in from the content's right edge, so it slides with a swipe
    // and stays left of the index band.
    const int cx = width() - indexInset_ - 20 - swipeOffset_;
    const int cy = height() / 2;
    QPainterPath path;
    // The chevron is a 6x12 right-pointing angle; any other non-None type draws the checkmark.
    if (accessoryType_ == AccessoryDisclosureIndicator) {
        painter.setPen(QPen(kAccessoryColor, 2));
        path.moveTo(cx - 3, cy - 6);
        path.lineTo(cx + 3, cy);
        path.lineTo(cx - 3, cy + 6);
    } else {
        painter.setPen(QPen(kCheckColor, 2));
        path.moveTo(cx - 7, cy);
        path.lineTo(cx - 2, cy + 5);
        path.lineTo(cx + 7, cy - 6);
    }
    painter.drawPath(path);
}
