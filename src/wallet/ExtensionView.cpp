/*
 * Builds the wallet header's widgets in the constructor and positions them all in resizeEvent from
 * the current width. makeRow creates each balance row and hands its amount and caption labels back
 * through reference parameters, filling the members resizeEvent later lays out. A tap on a row
 * goes through billDetail to the delegate with the row's tag. The question button is created last
 * and placed over the frozen row, beside its caption.
 */
#include "wallet/ExtensionView.h"

#include <QPushButton>

#include "platform/FillBackground.h"
#include "platform/Gestures.h"
#include "platform/Label.h"
#include "platform/TextColor.h"
#include "platform/ViewTag.h"
#include "services/AppImages.h"
#include "services/ColorHex.h"
#include "services/Fonts.h"
#include "services/Look.h"
#include "wallet/BillButtonDelegate.h"

namespace {
constexpr int kTopImageHeight = 180;

QLabel* extensionLabel(QWidget* parent, const QString& text, int size, const QColor& color) {
    auto* l = new Label(text, parent);
    l->setFont(Fonts::systemFont(size));
    setTextColor(l, color);
    return l;
}

// resizeEvent finds the arrow by its object name "RowArrow", so the name must stay.
QLabel* arrow(QWidget* row) {
    auto* image = new Label(row);
    image->setObjectName("RowArrow");
    image->setPixmap(AppImages::imageNamed("list_arrow")
                         .scaled(9, 16, Qt::IgnoreAspectRatio, Qt::SmoothTransformation));
    return image;
}
}  // namespace

ExtensionView::ExtensionView(QWidget* parent) : QWidget(parent) {
    fillBackground(this, colorHex::colorWithHexString(look::kPageBackground));
    topImage_ = new Label(this);
    topImage_->setObjectName("WalletTopImage");
    topImage_->setScaledContents(true);
    topImage_->setPixmap(AppImages::imageNamed("backImage.png"));

    moneyLabel_ = extensionLabel(this, "0.00", 40, Qt::white);
    moneyLabel_->setObjectName("WalletMoneyLabel");
    moneyLabel_->setAlignment(Qt::AlignCenter);
    caption_ = extensionLabel(this, "可用余额 (元)", look::kBodyFontSize, Qt::white);
    caption_->setAlignment(Qt::AlignCenter);

    moneyBtn_ = new QPushButton("提现", this);
    moneyBtn_->setObjectName("WalletWithdrawButton");
    moneyBtn_->setFont(Fonts::systemFont(look::kHeadlineFontSize));
    moneyBtn_->setStyleSheet(
        "QPushButton { color: white; background: rgba(255, 255, 255, 38);"
        " border: 1px solid rgba(255, 255, 255, 51); border-radius: 4px; }");

    // This call fills balanceLabel_ and frozenCaption_, and the audit call below fills
    // auditingLabel_ and auditCaption_. Both must run before the first resize.
    frozenRow_ = makeRow(kFrozenRowTag, "冻结余额(元)", balanceLabel_, frozenCaption_);
    line1_ = new QWidget(this);
    fillBackground(line1_, colorHex::colorWithHexString(look::kLightSeparator));
    auditRow_ = makeRow(kAuditRowTag, "待审核余额(元)", auditingLabel_, auditCaption_);
    line2_ = new QWidget(this);
    fillBackground(line2_, colorHex::colorWithHexString(look::kLightSeparator));

    balanceQuestion_ = new QPushButton(this);
    balanceQuestion_->setObjectName("WalletQuestionButton");
    balanceQuestion_->setIcon(AppImages::imageNamed("question"));
    balanceQuestion_->setIconSize(QSize(20, 20));
    balanceQuestion_->setFlat(true);
    balanceQuestion_->setStyleSheet("QPushButton { border: none; background: transparent; }");
    // The button overlaps the frozen row's area, so it is stacked above its siblings.
    balanceQuestion_->raise();
}

QWidget* ExtensionView::makeRow(int tag, const QString& caption, QLabel*& amount,
                                QLabel*& captionLabel) {
    auto* row = new QWidget(this);
    row->setObjectName(tag == kFrozenRowTag ? "WalletFrozenRow" : "WalletAuditRow");
    ViewTag::setTag(row, tag);
    fillBackground(row, Qt::white);
    captionLabel = extensionLabel(row, caption, look::kBodyFontSize,
                                  colorHex::colorWithHexString(look::kStrongText));
    amount = extensionLabel(row, "0.00", look::kTitleFontSize,
                            colorHex::colorWithHexString(look::kBrandOrange));
    amount->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    amount->setObjectName(tag == kFrozenRowTag ? "WalletFrozenLabel" : "WalletAuditLabel");
    arrow(row);
    // The row is captured, so its tag is read at tap time through billDetail.
    Gestures::onTap(row, [this, row] { billDetail(row); });
    return row;
}

void ExtensionView::billDetail(QWidget* row) {
    // Without a delegate the tap is ignored, and the delegate is not owned here.
    if (delegate_) delegate_->billButtonClick(ViewTag::tag(row));
}

void ExtensionView::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    const int w = width();
    topImage_->setGeometry(0, 0, w, kTopImageHeight);
    // With the 180-high image, the money label spans y 33 to 67. The caption then starts at 76
    // (QRect::bottom() + 1 + 8) and is 15 high, and the button starts at 111. The button's width
    // is 1.3 times the caption's, so a 100-wide caption gives a 130-wide button.
    moneyLabel_->setGeometry(0, kTopImageHeight / 2 - 40 - 35 / 2, w, 35);
    const int captionWidth = caption_->sizeHint().width();
    caption_->setGeometry((w - captionWidth) / 2, moneyLabel_->geometry().bottom() + 1 + 8,
                          captionWidth, 15);
    const int buttonWidth = int(captionWidth * 1.3);
    moneyBtn_->setGeometry((w - buttonWidth) / 2, caption_->geometry().bottom() + 1 + 20,
                           buttonWidth, 35);

    // The rows stack from the image's bottom, each followed by a 1-pixel line, so the audit row
    // starts at 180 + kRowHeight + 1. Amounts take the right half less 30, leaving room for the
    // arrow at w − 19.
    int y = kTopImageHeight;
    for (QWidget* row : {frozenRow_, auditRow_}) {
        row->setGeometry(0, y, w, look::kRowHeight);
        QLabel* caption = row == frozenRow_ ? frozenCaption_ : auditCaption_;
        QLabel* amount = row == frozenRow_ ? balanceLabel_ : auditingLabel_;
        const QSize hint = caption->sizeHint();
        caption->setGeometry(10, (look::kRowHeight - hint.height()) / 2, hint.width(),
                             hint.height());
        amount->setGeometry(w / 2, 0, w / 2 - 30, look::kRowHeight);
        if (auto* image = row->findChild<QLabel*>("RowArrow"))
            image->setGeometry(w - 10 - 9, (look::kRowHeight - 16) / 2, 9, 16);
        QWidget* line = row == frozenRow_ ? line1_ : line2_;
        line->setGeometry(0, y + look::kRowHeight, w, 1);
        y += look::kRowHeight + 1;
    }
    // The caption's geometry is relative to its row, so it is moved into this view's coordinates
    // before the button is placed 10 pixels to its right.
    const QRect frozenCaption = frozenCaption_->geometry().translated(frozenRow_->pos());
    balanceQuestion_->setGeometry(frozenCaption.right() + 1 + 10,
                                  frozenRow_->y() + (look::kRowHeight - 24) / 2, 24, 24);
}
