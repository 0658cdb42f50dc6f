/*
 * Builds and runs a modal alert: a view the size of the screen with a black layer whose opacity
 * effect dims what lies beneath, and a card laid out once, top down, in the constructor. setup
 * measures the card from the screen size and lets buildMessage or buildCodeEntry return where the
 * separator goes. It then adds the buttons, and last the title in the space reserved at the top,
 * and centres the card. showInView attaches the alert and animates the card in; a button tap runs
 * the completion and then closeView, which animates the card out and deletes the alert. closing_
 * blocks taps and a second close once closing has begun.
 */
#include "services/VTAlertView.h"

#include <QAbstractTextDocumentLayout>
#include <QDateTime>
#include <QGraphicsOpacityEffect>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QTextBlock>
#include <QTextDocument>
#include <QUrl>

#include "kits/ImageLoader.h"
#include "platform/Animations.h"
#include "platform/Application.h"
#include "platform/BoundTo.h"
#include "platform/ClearButtonWhileEditing.h"
#include "platform/Gestures.h"
#include "platform/Label.h"
#include "platform/Screen.h"
#include "platform/ShownText.h"
#include "platform/ViewTag.h"
#include "platform/Window.h"
#include "platform/ZoomFadeEffect.h"
#include "services/ColorHex.h"
#include "services/Fonts.h"
#include "services/Look.h"
#include "services/ProgressHUD.h"
#include "services/VTNetworkingTool.h"

namespace {
constexpr int kAnimationMs = 300;
// A longer message is not given more room: SpacedLabel clips it at this height, so the card never
// grows past it.
constexpr int kMaxMessageHeight = 300;
constexpr int kAlertCardRadius = 8;
const char* const kLineColor = look::kSeparator;

// The metrics of the card for the main screen's size.
struct Metrics {
    double margin;
    int rowHeight;
    int lift;
    // A width of 320 and heights of 480 or 568 get fixed values, and any other width scales the
    // margin. For example, 375 by 667 gives margin 45, row 49 and lift 50; a width of 414 gives a
    // margin of 414 * 45 / 375 = 49.68.
    static Metrics forScreen(const QSize& screen) {
        const int w = screen.width();
        const int h = screen.height();
        return {w == 320 ? 30.0 : w * 45.0 / 375.0, w == 320 ? 45 : 49,
                h == 480 ? 100 : (h == 568 ? 90 : 50)};
    }
};

// Any value other than 1 or 2, negatives included, puts the message on the left.
Qt::Alignment messageAlignmentOf(qint64 textAlignment) {
    switch (textAlignment) {
        case 1:
            return Qt::AlignHCenter;
        case 2:
            return Qt::AlignRight;
        default:
            return Qt::AlignLeft;
    }
}

// A label whose wrapped text keeps 5 points between lines, stands vertically centred in
// the label's height and is cut off below it.
class SpacedLabel : public Label {
public:
    SpacedLabel(const QString& text, Qt::Alignment alignment, QWidget* parent)
        : Label(text, parent), alignment_(alignment) {
        setFont(Fonts::systemFont(look::kBodyFontSize));
    }
    // Lays the text out at the given width, so the height includes the 5-point line distance;
    // buildMessage sizes the label from it.
    int heightForWidth(int width) const override {
        QTextDocument document;
        layOut(document, width);
        return qCeil(document.size().height());
    }

protected:
    // Draws the laid-out document itself, so the block alignment and line distance apply. When the
    // text is taller than the label, free is negative, the offset stays 0 and the clip cuts off
    // the bottom.
    void paintEvent(QPaintEvent*) override {
        QTextDocument document;
        layOut(document, width());
        const double free = height() - document.size().height();
        QPainter painter(this);
        painter.setClipRect(rect());
        painter.translate(0, qMax(0.0, free / 2));
        QAbstractTextDocumentLayout::PaintContext context;
        // The document draws with the Text role, so the label's WindowText colour is copied into
        // it.
        context.palette.setColor(QPalette::Text, palette().color(QPalette::WindowText));
        document.documentLayout()->draw(&painter, context);
    }

private:
    // Both heightForWidth and paintEvent use this, so the measured layout and the painted layout
    // match.
    void layOut(QTextDocument& document, int width) const {
        document.setDocumentMargin(0);
        document.setDefaultFont(font());
        document.setPlainText(text());
        document.setTextWidth(width);
        QTextOption option = document.defaultTextOption();
        // A word wider than the label breaks anywhere instead of running off the side.
        option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
        document.setDefaultTextOption(option);
        for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
            QTextCursor cursor(block);
            QTextBlockFormat format = block.blockFormat();
            format.setAlignment(alignment_);
            format.setLineHeight(5, QTextBlockFormat::LineDistanceHeight);
            cursor.setBlockFormat(format);
        }
    }
    Qt::Alignment alignment_;
};

// WA_StyledBackground lets a plain QWidget paint the background from its style sheet.
QWidget* line(QWidget* parent, const QRect& frame) {
    auto* view = new QWidget(parent);
    view->setAttribute(Qt::WA_StyledBackground, true);
    view->setStyleSheet(QString("background: %1;").arg(kLineColor));
    view->setGeometry(frame);
    return view;
}

QLabel* hintLabel(const QString& text, Qt::Alignment alignment, const QRect& frame,
                  QWidget* parent) {
    auto* label = new Label(text, parent);
    label->setFont(Fonts::systemFont(look::kSmallFontSize));
    label->setAlignment(alignment | Qt::AlignVCenter);
    label->setStyleSheet("color: red; background: transparent;");
    label->setGeometry(frame);
    return label;
}
}  // namespace

VTAlertView::VTAlertView(const QString& title, const QString& message, qint64 textAlignment,
                         qint64 style, QWidget* fatherView, const QStringList& buttonTitles)
    : title_(ShownText::cut(title, ShownText::kAlertCharacters)),
      message_(ShownText::cut(message, ShownText::kAlertCharacters)),
      textAlignment_(textAlignment),
      alertViewStyle_(style),
      fatherView_(fatherView) {
    buttonTitleList_.reserve(10);
    buttonTitleList_ = buttonTitles;
    setObjectName("VTAlertView");
    setGeometry(Screen::bounds());
    setup();
}

bool VTAlertView::hasTitleLabel() const {
    // Style 1 never shows a title, and neither does a title that is empty after cutting.
    return alertViewStyle_ != 1 && !title_.isEmpty();
}

void VTAlertView::setup() {
    const Metrics metrics = Metrics::forScreen(Screen::size());
    bgView_ = new QWidget(this);
    bgView_->setObjectName("bgView");
    bgView_->setAttribute(Qt::WA_StyledBackground, true);
    bgView_->setStyleSheet("background: black;");
    bgView_->setGeometry(rect());
    auto* dimming = new QGraphicsOpacityEffect(bgView_);
    // Starts transparent; showInView fades it to 0.5 and closeView fades it back to 0.
    dimming->setOpacity(0.0);
    bgView_->setGraphicsEffect(dimming);

    contentView_ = new QWidget(this);
    contentView_->setObjectName("contentView");
    contentView_->setAttribute(Qt::WA_StyledBackground, true);
    contentView_->setStyleSheet(QString("#contentView { background: %1; }").arg(look::kWhite));
    const int left = qRound(metrics.margin);
    // The right edge is the width minus the margin, so both sides get the same margin: on a
    // 375-wide screen, left is 45 and the card is 330 - 45 = 285 wide.
    const int cardWidth = qRound(width() - metrics.margin) - left;
    // The height stays 0 for now: the builders read only the width, and the final geometry is set
    // once the height of the stack is known.
    contentView_->setGeometry(left, 0, cardWidth, 0);
    contentEffect_ = new ZoomFadeEffect(contentView_);
    // The card's rounded corners clip its contents (the orange title bar of style 2).
    contentEffect_->setRadius(kAlertCardRadius);
    contentView_->setGraphicsEffect(contentEffect_);

    // The stack of the card, top to bottom.
    const int stackTop = alertViewStyle_ == 2 && hasTitleLabel() ? 45 + 15
                         : hasTitleLabel()                       ? 20 + 25 + 15
                                                                 : 20;
    // stackTop reserves room for the title, which is built last: 45 + 15 for the orange bar of
    // style 2, 20 + 25 + 15 for a plain title, or 20 with none. Each builder returns the y just
    // below its part.
    const int separatorTop =
        alertViewStyle_ == 3 ? buildCodeEntry(stackTop) : buildMessage(stackTop);
    line(contentView_, QRect(0, separatorTop, cardWidth, 1))->setObjectName("separatorLine");
    // For example, a titled alert has stackTop 60, and a message needing 40 puts the separator at
    // 60 + 40 + 15 = 115; with a row of 49 the card is 115 + 1 + 49 = 165 high.
    const int cardHeight = separatorTop + 1 + metrics.rowHeight;
    buildButtons(separatorTop + 1, metrics.rowHeight);
    // Created last, so it is stacked above the other children and fills the space stackTop left
    // free.
    if (hasTitleLabel()) buildTitle();

    // The card's centre sits lift above the middle of the view: on a 667-high view, 333.5 - 50 =
    // 283.5, so a 165-high card starts at y 201.
    const double centreY = height() / 2.0 - metrics.lift;
    contentView_->setGeometry(left, qRound(centreY - cardHeight / 2.0), cardWidth, cardHeight);
}

int VTAlertView::buildMessage(int top) {
    const int cardWidth = contentView_->width();
    auto* label = new SpacedLabel(message_, messageAlignmentOf(textAlignment_), contentView_);
    label->setObjectName("messageLabel");
    label->setStyleSheet(QString("color: %1; background: transparent;").arg(look::kBodyText));
    // Without a title the message gets at least 65, so a short notice still fills the card.
    const int minimum = hasTitleLabel() ? 30 : 65;
    const int needed = label->heightForWidth(cardWidth - 20);
    // For example, a text needing 400 gets 300 and is clipped, and one needing 10 under a title
    // gets 30.
    const int height = qBound(minimum, needed, kMaxMessageHeight);
    label->setGeometry(10, top, cardWidth - 20, height);
    messageLabel_ = label;
    return top + height + 15;
}

int VTAlertView::buildCodeEntry(int top) {
    const int cardWidth = contentView_->width();
    codeView_ = new QWidget(contentView_);
    codeView_->setObjectName("codeView");
    codeView_->setAttribute(Qt::WA_StyledBackground, true);
    codeView_->setStyleSheet(
        QString("#codeView { background: transparent; border: 1px solid %1; }").arg(kLineColor));
    // A 45-high bordered box inset 15 from each side; the picture sits at its right and the text
    // field takes the rest.
    const QRect box(15, top, cardWidth - 30, 45);
    codeView_->setGeometry(box);

    codeImgView_ = new Label(codeView_);
    codeImgView_->setObjectName("codeImgView");
    codeImgView_->setScaledContents(true);
    codeImgView_->setAutoFillBackground(true);
    // 100 wide and 4 in from the box's right, top and bottom edges.
    codeImgView_->setGeometry(box.width() - 4 - 100, 4, 100, box.height() - 8);
    Gestures::onTap(codeImgView_, [this] { changPicCode(); });

    codeTextField_ = new QLineEdit(codeView_);
    codeTextField_->setObjectName("codeTextField");
    codeTextField_->setFont(Fonts::systemFont(look::kBodyFontSize));
    codeTextField_->setFrame(false);
    showClearButtonWhileEditing(codeTextField_);
    codeTextField_->setStyleSheet("background: transparent;");
    // Runs from x 10 to 10 short of the picture.
    codeTextField_->setGeometry(10, 1, codeImgView_->x() - 10 - 10, box.height() - 2);

    // QRect::bottom() is y + height - 1, so adding 1 gives the first row under the box.
    const int gapTop = box.bottom() + 1;
    errorLabel_ =
        hintLabel("验证码不正确！", Qt::AlignLeft, QRect(box.x(), gapTop, 120, 20), contentView_);
    errorLabel_->setObjectName("errorLabel");
    errorLabel_->hide();
    hintLabel("看不清？点击刷新", Qt::AlignRight, QRect(box.right() + 1 - 100, gapTop, 100, 20),
              contentView_)
        ->setObjectName("refreshHint");
    // The separator goes straight under the 20-high hint row, with no further gap.
    return gapTop + 20;
}

QPushButton* VTAlertView::addButton(const QString& title, qint64 index, const QRect& frame,
                                    const QColor& color) {
    auto* button = new QPushButton(title, contentView_);
    button->setObjectName(QString("alertButton%1").arg(index));
    // buttonAction and setButtonColor recover the index from this tag.
    ViewTag::setTag(button, static_cast<int>(1000 + index));
    // With NoFocus, tapping a button does not take focus from the code field.
    button->setFocusPolicy(Qt::NoFocus);
    button->setFont(Fonts::systemFont(look::kTitleFontSize));
    button->setStyleSheet("QPushButton { border: none; background: transparent; }");
    QPalette pal = button->palette();
    pal.setColor(QPalette::ButtonText, color);
    button->setPalette(pal);
    button->setGeometry(frame);
    connect(button, &QPushButton::clicked, this, [this, button] { buttonAction(button); });
    return button;
}

void VTAlertView::buildButtons(int rowTop, int rowHeight) {
    const int cardWidth = contentView_->width();
    // Style 1 shows exactly one full-width blue button: its title is the only one given, or the
    // default when the list has none or more than one.
    if (alertViewStyle_ == 1) {
        const QString title = buttonTitleList_.size() == 1 ? buttonTitleList_.first() : "我知道了";
        addButton(title, 0, QRect(0, rowTop, cardWidth, rowHeight), QColor(look::kSystemBlue));
        return;
    }
    // Titles past the second are ignored; with none, no button is made.
    const int count = qMin<qsizetype>(buttonTitleList_.size(), 2);
    if (count == 0) return;
    // The last button is right-aligned, so an odd width leaves one column free: 285 / 2 = 142, the
    // first button covers 0 to 141, the second 143 to 284, and the divider at 142 fills the gap.
    const int buttonWidth = cardWidth / count;
    // Only the last button gets the accent colour, blue for style 0 and orange for the others; an
    // earlier one is light grey.
    const QColor last =
        colorHex::colorWithHexString(alertViewStyle_ == 0 ? look::kSystemBlue : look::kBrandOrange);
    for (int i = 0; i < count; ++i) {
        const bool isLast = i == count - 1;
        const int x = isLast ? cardWidth - buttonWidth : 0;
        addButton(buttonTitleList_[i], i, QRect(x, rowTop, buttonWidth, rowHeight),
                  isLast ? last : colorHex::colorWithHexString(look::kLightGreyText));
    }
    if (count == 2)
        line(contentView_, QRect(cardWidth / 2, rowTop, 1, rowHeight))->setObjectName("divider");
}

void VTAlertView::buildTitle() {
    const int cardWidth = contentView_->width();
    titleLabel_ = new Label(title_, contentView_);
    titleLabel_->setObjectName("titleLabel");
    titleLabel_->setFont(Fonts::boldSystemFont(look::kLargeFontSize));
    titleLabel_->setAlignment(Qt::AlignCenter);
    if (alertViewStyle_ == 2) {
        titleLabel_->setStyleSheet(
            QString("color: white; background: %1;").arg(look::kBrandOrange));
        titleLabel_->setGeometry(0, 0, cardWidth, 45);
    } else {
        titleLabel_->setStyleSheet(
            QString("color: %1; background: transparent;").arg(look::kStrongText));
        titleLabel_->setGeometry(0, 20, cardWidth, 25);
    }
}

void VTAlertView::setButtonColor(const QColor& color, qint64 index) {
    // Every button with a matching tag is recoloured; an index with no button changes nothing.
    for (QPushButton* button : contentView_->findChildren<QPushButton*>()) {
        if (ViewTag::tag(button) != index + 1000) continue;
        QPalette pal = button->palette();
        pal.setColor(QPalette::ButtonText, color);
        button->setPalette(pal);
    }
}

void VTAlertView::setTelephone(const QString& telephone) {
    telephone_ = telephone;
    changPicCode();
}

void VTAlertView::changPicCode() {
    // Only style 3 builds the picture view; for the other styles this returns at once.
    if (!codeImgView_) return;
    // The time in seconds with a fraction makes each request's URL differ from the one before.
    const QString t = QString::asprintf("%lf", QDateTime::currentMSecsSinceEpoch() / 1000.0);
    // The number is escaped so that whatever was typed stays one query value.
    const QString url = VTNetworkingTool::apiHost() + "Frame/captcha.jpg?mobile=" +
                        QString::fromLatin1(QUrl::toPercentEncoding(telephone_)) + "&t=" + t;
    QPalette pal = codeImgView_->palette();
    pal.setColor(QPalette::Window, QColor(Qt::lightGray));
    codeImgView_->setPalette(pal);
    ImageLoader::shared().setImage(codeImgView_, QUrl(url, QUrl::StrictMode));
}

void VTAlertView::showWithCompletion(CompleteHandle completion) {
    // fatherView_ is a QPointer, so a host that was deleted falls back to the key window; with
    // neither, nothing is shown and the completion is dropped.
    QWidget* host = fatherView_ ? fatherView_.data() : Application::shared().keyWindow();
    if (!host) return;
    showInView(host, std::move(completion));
    // Focus is given after the alert is attached and shown.
    if (alertViewStyle_ == 3 && codeTextField_) codeTextField_->setFocus(Qt::OtherFocusReason);
}

void VTAlertView::showInView(QWidget* view, CompleteHandle completion) {
    if (!view) return;
    // Stored before the animation starts; buttonAction reads it.
    dialogViewCompleteHandle_ = std::move(completion);
    setParent(view);
    move(0, 0);
    // Over the whole window, the alert is the screens' own: it goes with them.
    if (auto* window = qobject_cast<Window*>(view)) {
        window->addSubview(this);
    } else {
        show();
        raise();
    }
    // Each show starts fully transparent at 1% of its size, then fades and grows together while
    // the layer dims to half.
    contentEffect_->setOpacity(0.0);
    contentEffect_->setScale(0.01);
    Animations::animate(contentEffect_, "opacity", 1.0, kAnimationMs);
    Animations::animate(contentEffect_, "scale", 1.0, kAnimationMs);
    Animations::animate(bgView_->graphicsEffect(), "opacity", 0.5, kAnimationMs);
}

void VTAlertView::closeView() {
    if (closing_) return;
    closing_ = true;
    // Mouse events pass through at once, so what lies beneath can be used while the alert fades
    // out.
    setAttribute(Qt::WA_TransparentForMouseEvents, true);
    if (QWidget* focused = focusWidget()) focused->clearFocus();
    Animations::animate(contentEffect_, "opacity", 0.0, kAnimationMs);
    Animations::animate(contentEffect_, "scale", 0.01, kAnimationMs);
    // Only this last animation carries the finishing step: the alert hides, leaves its parent and
    // deletes itself, so no pointer to it should be used after closing.
    Animations::animate(bgView_->graphicsEffect(), "opacity", 0.0, kAnimationMs,
                        boundTo(this, [this] {
                            hide();
                            setParent(nullptr);
                            deleteLater();
                        }));
}

void VTAlertView::buttonAction(QPushButton* button) {
    if (closing_) return;
    // For example, tag 1001 gives index 1.
    const qint64 index = ViewTag::tag(button) - 1000;
    // The completion may close or delete the alert, and the guard tells whether it still exists
    // afterwards.
    const QPointer<VTAlertView> self(this);
    if (dialogViewCompleteHandle_) {
        // A copy is called, so the completion can replace the stored handler while it runs.
        const CompleteHandle completion = dialogViewCompleteHandle_;
        completion(this, index);
    }
    if (!self) return;
    // In style 3 a tap on index 1 leaves the alert open, and the completion decides what follows.
    if (index == 1 && alertViewStyle_ == 3) return;
    closeView();
}

// Touches on the dimming layer stop here, so nothing beneath reacts.
void VTAlertView::mousePressEvent(QMouseEvent* event) {
    event->accept();
}
void VTAlertView::mouseReleaseEvent(QMouseEvent* event) {
    event->accept();
}
