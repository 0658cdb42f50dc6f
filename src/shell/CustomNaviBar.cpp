/*
 * Builds the orange title bar and its buttons. Each creat method places a button at a fixed spot
 * on the small or large row and stores its block in a slot. A click runs whatever block that slot
 * holds at that moment, not necessarily the one given when the button was made. The back and
 * last-step buttons share the Back slot and are clicked through a wider transparent tap area
 * connected to backClick, not through the visible button.
 */
#include "shell/CustomNaviBar.h"

#include <QPushButton>

#include "platform/FillBackground.h"
#include "platform/Label.h"
#include "platform/Screen.h"
#include "services/AppImages.h"
#include "services/ColorHex.h"
#include "services/Fonts.h"
#include "services/Look.h"
#include "shell/LastStepButton.h"

namespace {
const char* const kPlainButtonStyle =
    "QPushButton { border: none; background: transparent; color: white; }";
}  // namespace

CustomNaviBar::CustomNaviBar(const QRect& frame, QWidget* parent) : QWidget(parent) {
    setObjectName("CustomNaviBar");
    setGeometry(frame);
    setAttribute(Qt::WA_StyledBackground, true);
    fillBackground(this, colorHex::colorWithHexString(look::kBrandOrange));

    const int width = Screen::width();
    titleLabel_ = new Label(this);
    titleLabel_->setObjectName("titleLabel");
    // Leaves 80 pixels at each side for buttons: on a 375-wide screen the label runs from x 80 to
    // 295, 215 wide.
    titleLabel_->setGeometry(80, 32, width - 160, 20);
    titleLabel_->setFont(Fonts::systemFont(look::kNavigationTitleFontSize));
    titleLabel_->setAlignment(Qt::AlignCenter);
    titleLabel_->setStyleSheet("color: white; background: transparent;");
}

void CustomNaviBar::run(Slot which) const {
    // A copy, so that a block that replaces its own slot runs to its end.
    const CallBack block = callBacks_[which];
    // A slot that holds no block does nothing when clicked.
    if (block) block();
}

QPushButton* CustomNaviBar::addButton(QPushButton* button, Slot which, CallBack block,
                                      const QRect& frame, const QString& name) {
    // A second button for the same slot replaces that slot's block, and both buttons then run the
    // newer one.
    setSlot(which, std::move(block));
    button->setParent(this);
    button->setObjectName(name);
    button->setFocusPolicy(Qt::NoFocus);
    button->setStyleSheet(kPlainButtonStyle);
    button->setGeometry(frame);
    // Captures only the slot, so the block is looked up when the click happens.
    connect(button, &QPushButton::clicked, this, [this, which] { run(which); });
    button->show();
    return button;
}

void CustomNaviBar::addTextButton(Slot which, CallBack block, const QString& title, int width,
                                  const QString& name) {
    // Right-aligned with a 10-pixel margin: a 40-wide button on a 375-wide screen starts at x 325.
    // All text buttons end at this edge on the same row, so two on one bar overlap.
    const QRect frame(Screen::width() - width - 10, smallRowY(), width, 20);
    QPushButton* button = addButton(new QPushButton(title), which, std::move(block), frame, name);
    button->setFont(Fonts::systemFont(look::kBodyFontSize));
}

void CustomNaviBar::addImageButton(Slot which, CallBack block, const QString& image,
                                   const QRect& frame, const QString& name) {
    QPushButton* button = addButton(new QPushButton(), which, std::move(block), frame, name);
    const QPixmap pixmap = AppImages::imageNamed(image);
    button->setIcon(QIcon(pixmap));
    // Shown at its own size, centred.
    button->setIconSize(pixmap.deviceIndependentSize().toSize().boundedTo(frame.size()));
}

void CustomNaviBar::addBackTapArea(int width, const QString& name) {
    // Its block is already in the slot; only this button is connected to backClick.
    auto* area = new QPushButton(this);
    area->setObjectName(name);
    area->setFocusPolicy(Qt::NoFocus);
    area->setStyleSheet("QPushButton { border: none; background: transparent; }");
    // Spans x 10 to 10 + width and is 60 high, so it covers the visible button starting at x 15
    // with room around it.
    area->setGeometry(10, largeRowY(), width, 60);
    connect(area, &QPushButton::clicked, this, &CustomNaviBar::backClick);
    area->show();
}

void CustomNaviBar::creatBackButtonWithBlock(CallBack block) {
    setSlot(Back, std::move(block));
    auto* chevron = new QPushButton(this);
    chevron->setObjectName("backButton");
    chevron->setFocusPolicy(Qt::NoFocus);
    chevron->setStyleSheet(kPlainButtonStyle);
    chevron->setGeometry(15, smallRowY(), 12, 20);
    chevron->setIcon(QIcon(AppImages::imageNamed("chevron_left")));
    // The icon fills the whole 12x20 button.
    chevron->setIconSize(chevron->size());
    chevron->show();
    // The chevron has no click connection of its own; the tap area created after it lies above it
    // and takes its clicks.
    backButton_ = chevron;
    addBackTapArea(60, "backTapArea");
}

void CustomNaviBar::creatLastStepButtonWithBlock(CallBack block) {
    setSlot(Back, std::move(block));
    auto* button = new LastStepButton(this);
    button->setObjectName("lastStepButton");
    button->setGeometry(15, smallRowY(), 65, 20);
    button->setIcon(QIcon(AppImages::imageNamed("chevron_left")));
    button->setText("上一步");
    button->setFont(Fonts::systemFont(look::kBodyFontSize));
    // Its text colour comes from the palette, since this button does not get the plain style
    // sheet.
    QPalette pal = button->palette();
    pal.setColor(QPalette::ButtonText, Qt::white);
    button->setPalette(pal);
    button->show();
    lastStepButton_ = button;
    // 100 wide so that it covers the 65-wide button, which runs from x 15 to 80.
    addBackTapArea(100, "lastStepTapArea");
}

void CustomNaviBar::creatUploadButtonWithBlock(CallBack block) {
    addTextButton(Upload, std::move(block), "提交", 40, "uploadButton");
}

void CustomNaviBar::creatSaveButtonWithBlock(CallBack block) {
    addTextButton(Save, std::move(block), "保存", 40, "saveButton");
}

void CustomNaviBar::creatBillButtonWithBlock(CallBack block) {
    addTextButton(Bill, std::move(block), "全部账单", 60, "billButton");
}

void CustomNaviBar::creatALLButtonWithBlock(CallBack block) {
    addTextButton(All, std::move(block), "全部", 40, "allButton");
}

void CustomNaviBar::creatSkipButtonWithBlock(CallBack block) {
    addTextButton(Skip, std::move(block), "跳过", 40, "skipButton");
}

void CustomNaviBar::creatAddButtonWithBlock(CallBack block) {
    addImageButton(Add, std::move(block), "addmember",
                   QRect(Screen::width() - 50, smallRowY(), 40, 20), "addButton");
}

void CustomNaviBar::creatSearchButtonWithBlock(CallBack block) {
    addImageButton(Add, std::move(block), "team_AddTeam.png",
                   QRect(Screen::width() - 50, smallRowY(), 40, 20), "searchButton");
}

void CustomNaviBar::creatCloseButtonWithBlock(CallBack block) {
    // Close and share sit on the large row in a 40x40 frame, unlike add and search, which use
    // 40x20 on the small row.
    addImageButton(Close, std::move(block), "Close",
                   QRect(Screen::width() - 50, largeRowY(), 40, 40), "closeButton");
}

void CustomNaviBar::creatShareButtonWithBlock(CallBack block) {
    addImageButton(Share, std::move(block), "share",
                   QRect(Screen::width() - 50, largeRowY(), 40, 40), "shareButton");
}
