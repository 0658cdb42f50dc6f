/*
 * Draws the main tab bar as a row of VTTabBarButton children, each with a title Label inside it.
 * Buttons and labels are found by view tags rather than kept in lists: layoutSubviews gives each
 * button its position as its tag, and a label carries the index it was added with plus 1000, so
 * the two agree only while each button is added with an index equal to its position. clickBtn
 * selects the button, tells the delegate and then counts the tap in user defaults.
 */
#include "shell/VTTabBar.h"

#include <cmath>

#include "kits/AnalyticsKit.h"
#include "platform/JsonValue.h"
#include "platform/Label.h"
#include "platform/Saturating.h"
#include "platform/UserDefaults.h"
#include "platform/ViewTag.h"
#include "services/AppKeys.h"
#include "services/ColorHex.h"
#include "services/Fonts.h"
#include "services/Look.h"
#include "shell/VTTabBarButton.h"
#include "shell/VTTabBarDelegate.h"

namespace {
// Label tags sit 1000 above button tags, so a lookup by tag never mixes the two.
constexpr int kLabelTagOffset = 1000;
const QColor kTitleGrey = QColor::fromRgbF(0.56f, 0.56f, 0.56f, 1.0f);

// A style sheet rather than the palette, which a style sheet of a containing view overrides.
void setTextColour(QLabel* label, const QColor& colour) {
    label->setStyleSheet(QString("color: %1;").arg(colour.name()));
}
}  // namespace

VTTabBar::VTTabBar(QWidget* parent) : QWidget(parent) {
    setObjectName("VTTabBar");
}

QList<VTTabBarButton*> VTTabBar::buttons() const {
    // The labels are children of the buttons, not of the bar, so only the buttons are listed, in
    // the order they were made.
    return findChildren<VTTabBarButton*>(Qt::FindDirectChildrenOnly);
}

void VTTabBar::addButtonWithImage(const QPixmap& image, const QPixmap& selectedImage,
                                  const QString& title, qint64 index) {
    auto* button = new VTTabBarButton(this);
    button->setImage(image);
    button->setSelectedImage(selectedImage);
    connect(button, &QAbstractButton::clicked, this, [this, button] { clickBtn(button); });

    auto* label = new Label(title, button);
    setTextColour(label, kTitleGrey);
    ViewTag::setTag(label, static_cast<int>(index) + kLabelTagOffset);
    label->setFont(Fonts::systemFont(11));
    label->setAlignment(Qt::AlignCenter);
    label->setAttribute(Qt::WA_TransparentForMouseEvents, true);

    button->show();
    // Laying out before selecting gives the new button its tag, which clickBtn reads.
    layoutSubviews();
    if (index == 0) clickBtn(button);
}

void VTTabBar::resizeEvent(QResizeEvent*) {
    layoutSubviews();
}

void VTTabBar::layoutSubviews() {
    const QList<VTTabBarButton*> all = buttons();
    const qsizetype n = all.size();
    const double slot = n > 0 ? double(width()) / double(n) : 0.0;
    for (qsizetype i = 0; i < n; ++i) {
        VTTabBarButton* button = all[i];
        ViewTag::setTag(button, static_cast<int>(i));
        // Both edges are rounded from the same slot width, so the buttons tile without gaps: W =
        // 320 and n = 3 give edges 0, 107, 213 and 320, so widths 107, 106 and 107.
        const int left = static_cast<int>(std::lround(double(i) * slot));
        const int right = static_cast<int>(std::lround(double(i + 1) * slot));
        button->setGeometry(left, 0, right - left, height() - 4);
        if (QWidget* label = ViewTag::viewWithTag(button, static_cast<int>(i) + kLabelTagOffset))
            label->setGeometry(0, button->height() - 12, button->width(), 10);
    }
}

void VTTabBar::clickBtn(VTTabBarButton* button) {
    if (!button) return;
    // With nothing selected yet, from is 0, so the first tap on button 0 reports 0 to 0.
    const qint64 from = selectedBtn_ ? ViewTag::tag(selectedBtn_) : 0;
    const qint64 to = ViewTag::tag(button);
    showSelected(to);
    // The delegate runs before countTap, so any stored count it reads does not yet include this
    // tap.
    if (delegate_) delegate_->tabBar(this, from, to);
    countTap(to);
}

void VTTabBar::showSelected(qint64 index) {
    // QList::value gives null for an index out of range, so such an index does nothing;
    // reselecting the current button also returns early.
    VTTabBarButton* button = buttons().value(index);
    if (!button || button == selectedBtn_) return;
    if (selectedBtn_) selectedBtn_->setSelected(false);
    colourLabel(selectedBtn_, kTitleGrey);
    button->setSelected(true);
    selectedBtn_ = button;
    colourLabel(button, colorHex::colorWithHexString(look::kBrandOrange));
}

void VTTabBar::colourLabel(VTTabBarButton* button, const QColor& colour) {
    if (!button) return;
    auto* label =
        qobject_cast<QLabel*>(ViewTag::viewWithTag(button, ViewTag::tag(button) + kLabelTagOffset));
    if (label) setTextColour(label, colour);
}

// Taps on the "我的" button raise the hidden counter; the other tabs start it again.
void VTTabBar::countTap(qint64 tag) {
    UserDefaults& defaults = UserDefaults::standardUserDefaults();
    switch (tag) {
        case 0:
        case 1:
            // The count is stored as a string, like the increment below.
            defaults.setObject(QStringLiteral("0"), StoredKey::kColorEggCount);
            defaults.synchronize();
            AnalyticsKit::event(tag == 0 ? QStringLiteral("click_homePage")
                                         : QStringLiteral("click_mission"));
            break;
        case 2: {
            const qint64 count = storedInteger(StoredKey::kColorEggCount);
            AnalyticsKit::event(QStringLiteral("click_userCenter"));
            defaults.setObject(QString::number(Saturating::add(count, 1)),
                               StoredKey::kColorEggCount);
            defaults.synchronize();
            break;
        }
        default:
            break;
    }
}

void VTTabBar::setBtnUnreadFlag(bool flag, qint64 index) {
    const QList<VTTabBarButton*> all = buttons();
    if (index >= 0 && index < all.size()) all[index]->showUnreadFlag(flag);
}
