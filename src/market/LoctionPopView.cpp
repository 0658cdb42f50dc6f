/*
 * Builds the dark address box and its refresh button. The parts are created lazily by makeParts,
 * and setAddress sizes the box and its parts to the text. The text is measured with QTextLayout,
 * capped in height and cut to two lines. The triangular pointer sits above the box but outside its
 * frame, so placePointer moves it into the box's parent. Each move, show, hide or reparent of the
 * box calls placePointer again. The button restarts locating and spins the refresh icon until
 * stopAnimationForRefreshing.
 */
#include "market/LoctionPopView.h"

#include <QEvent>
#include <QGraphicsOpacityEffect>
#include <QPushButton>
#include <QTextLayout>
#include <cmath>

#include "market/LocationTool.h"
#include "platform/ImageView.h"
#include "platform/Label.h"
#include "platform/Screen.h"
#include "platform/Singletons.h"
#include "services/AppImages.h"
#include "services/ColorHex.h"
#include "services/Fonts.h"
#include "services/HUDTool.h"
#include "services/Look.h"

namespace {
// A QPointer turns null when the box is deleted, so sharePopView then builds a new one.
QPointer<LoctionPopView>& instance() {
    static QPointer<LoctionPopView> value;
    return value;
}

constexpr int kButtonWidth = 60;
constexpr int kMaxTextHeight = 60;
constexpr int kMinHeight = 50;

QTextOption wrapping() {
    QTextOption option;
    // Breaking anywhere when no word boundary fits lets text without spaces, such as Chinese,
    // still wrap.
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    return option;
}

// The height of the text wrapped to `width`, at most kMaxTextHeight.
int textHeight(const QString& text, const QFont& font, int width) {
    QTextLayout layout(text, font);
    layout.setTextOption(wrapping());
    layout.beginLayout();
    qreal height = 0;
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        line.setLineWidth(width);
        height += line.height();
    }
    layout.endLayout();
    // Example: two lines of 17.5 give 35. Four such lines give 70, which is capped to 60.
    return std::min(kMaxTextHeight, int(std::ceil(height)));
}

// The text wrapped to `width` in at most two lines, the second cut short with "…".
QString inTwoLines(const QString& text, const QFont& font, int width) {
    QTextLayout layout(text, font);
    layout.setTextOption(wrapping());
    layout.beginLayout();
    QList<QTextLine> lines;
    // Three lines are enough to know that the text overflows two, so layout stops there.
    for (QTextLine line = layout.createLine(); line.isValid() && lines.size() < 3;
         line = layout.createLine()) {
        line.setLineWidth(width);
        lines.append(line);
    }
    layout.endLayout();
    if (lines.size() <= 2) return text;
    // The first line is kept whole; the rest is squeezed into one width-wide line ending in "…".
    const QString first = text.left(lines[0].textLength());
    const QString rest = text.mid(lines[1].textStart());
    return first + '\n' + QFontMetrics(font).elidedText(rest, Qt::ElideRight, width);
}
}  // namespace

LoctionPopView* LoctionPopView::sharePopView() {
    if (!instance()) {
        instance() = new LoctionPopView();
        Singletons::registerReset(&LoctionPopView::resetForTesting);
    }
    return instance();
}

void LoctionPopView::resetForTesting() {
    // Deleting a null pointer is harmless, so a reset without an instance is fine.
    delete instance().data();
    instance() = nullptr;
}

LoctionPopView::LoctionPopView() : QWidget(nullptr) {
    setObjectName("LoctionPopView");
    // The box stays empty until setAddress gives it a size.
    resize(0, 0);
}

LoctionPopView::~LoctionPopView() {
    // Qt deletes only children, so the pointer is deleted here when placePointer has moved it to
    // another parent.
    if (topImageView_ && topImageView_->parent() != this) delete topImageView_.data();
}

// Each part is created only when missing, so setAddress and the animation can both call this any
// number of times.
void LoctionPopView::makeParts() {
    // The box is the screen width less 15 on each side.
    const int w = Screen::width() - 30;
    if (!bgView_) {
        bgView_ = new QWidget(this);
        bgView_->setObjectName("bgView");
        bgView_->setAttribute(Qt::WA_StyledBackground);
        bgView_->setStyleSheet(QString("background-color: rgba(0, 0, 0, 153); border-radius: %1px;")
                                   .arg(look::kSmallCornerRadius));
        bgView_->setGeometry(0, 0, w, 0);
        bgView_->show();
    }
    if (!topImageView_) {
        topImageView_ = new ImageView(this);
        topImageView_->setObjectName("topImageView");
        topImageView_->setImage(AppImages::imageNamed("三角"));
        auto* alpha = new QGraphicsOpacityEffect(topImageView_);
        alpha->setOpacity(0.6);
        topImageView_->setGraphicsEffect(alpha);
        topImageView_->setGeometry(0, 0, 8, 5);
    }
    if (!locationBtn_) {
        locationBtn_ = new QPushButton(QStringLiteral("重新定位"), this);
        locationBtn_->setObjectName("locationBtn");
        locationBtn_->setFlat(true);
        locationBtn_->setFont(Fonts::systemFont(look::kCaptionFontSize));
        locationBtn_->setStyleSheet(
            QStringLiteral("QPushButton { color: %1; border: none; background: transparent; }")
                .arg(colorHex::colorWithHexString(look::kBrandOrange).name()));
        locationBtn_->setGeometry(0, 0, kButtonWidth, 20);
        connect(locationBtn_, &QPushButton::clicked, this, &LoctionPopView::getUserLocation);
        locationBtn_->show();
    }
    if (!refreshImage_) {
        refreshImage_ = new ImageView(this);
        refreshImage_->setObjectName("refreshImage");
        refreshImage_->setGeometry(0, 0, 12, 12);
        refreshImage_->setImage(AppImages::imageNamed("shuaxin_1"));
        refreshImage_->show();
    }
    if (!addressLabel_) {
        addressLabel_ = new Label(this);
        addressLabel_->setObjectName("addressLabel");
        addressLabel_->setFont(Fonts::systemFont(look::kRowFontSize));
        addressLabel_->setStyleSheet("color: white; background: transparent;");
        addressLabel_->setWordWrap(true);
        addressLabel_->setGeometry(0, 0, 0, 0);
        addressLabel_->show();
    }
    // The four spinner frames are loaded once.
    if (imageArray_.isEmpty())
        for (int i = 1; i <= 4; ++i)
            imageArray_.append(AppImages::imageNamed(QString::asprintf("shuaxin_%d.png", i)));
}

void LoctionPopView::setAddress(const QString& address) {
    address_ = address;
    makeParts();
    const int w = Screen::width() - 30;
    // Example on a 375-wide screen: w is 345. The first call gives 345-15-12-60 = 258, since the
    // icon is still 12 wide. Later calls give 254, because the line below makes it 16 wide.
    const int labelWidth = w - 15 - refreshImage_->width() - kButtonWidth;
    const QFont font = addressLabel_->font();
    // The box is 5 taller than the text and never under 50.
    const int height = std::max(textHeight(address, font, labelWidth) + 5, kMinHeight);

    // Only the vertical position is kept; the owner places it.
    setGeometry(15, y(), w, height);
    addressLabel_->setGeometry(5, 0, labelWidth, height);
    bgView_->setGeometry(0, 0, w, height);
    topImageView_->resize(8, 5);
    // The button is centred vertically with 5 points to spare on the right.
    locationBtn_->setGeometry(w - 65, height / 2 - 10, kButtonWidth, 20);
    // The icon sits just left of the button, 4 points clear of it.
    refreshImage_->setGeometry(w - 85, height / 2 - 8, 16, 16);
    addressLabel_->setText(inTwoLines(address, font, labelWidth));
    placePointer();
}

void LoctionPopView::getUserLocation() {
    if (!LocationTool::isOpenPositioning()) {
        // The error shows for one second, and the icon does not spin.
        HUDTool::showErrorOnTheWindow(QStringLiteral("定位服务未开启"), 1.0);
        return;
    }
    LocationTool::shareTool()->startLZKLocation();
    startAnimationForRefreshing();
}

void LoctionPopView::startAnimationForRefreshing() {
    makeParts();
    refreshImage_->setAnimationImages(imageArray_);
    refreshImage_->setAnimationDuration(0.3);
    refreshImage_->setAnimationRepeatCount(0);
    refreshImage_->startAnimating();
}

void LoctionPopView::stopAnimationForRefreshing() {
    if (!refreshImage_) return;
    refreshImage_->stopAnimating();
    // The frames are cleared and the still first frame is shown again.
    refreshImage_->setAnimationImages({});
    refreshImage_->setImage(AppImages::imageNamed("shuaxin_1"));
}

// The pointer sits on the upper edge of the box, in the box's parent, and shows with it.
void LoctionPopView::placePointer() {
    if (!topImageView_) return;
    QWidget* host = parentWidget();
    if (!host) {
        // Without a parent, the pointer waits hidden inside the box.
        topImageView_->setParent(this);
        topImageView_->hide();
        return;
    }
    if (topImageView_->parentWidget() != host) topImageView_->setParent(host);
    const int w = Screen::width() - 30;
    // Example: w 345 puts the pointer 192 right of the box's left edge, and its 5-point height
    // ends at the box's top.
    topImageView_->move(pos() + QPoint(int(w * 0.5 + 20), -5));
    topImageView_->setVisible(!isHidden());
    // Raising keeps the pointer above the box and its other siblings.
    topImageView_->raise();
}

bool LoctionPopView::event(QEvent* event) {
    switch (event->type()) {
        // These are the events that change the box's place, parent or visibility.
        case QEvent::ParentChange:
        case QEvent::Move:
        case QEvent::Show:
        case QEvent::Hide:
        case QEvent::ShowToParent:
        case QEvent::HideToParent:
            placePointer();
            break;
        default:
            break;
    }
    return QWidget::event(event);
}
