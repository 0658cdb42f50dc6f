/*
 * Lays out the "我想要做" step inside a scroll view: a question, then a white row holding a label, a
 * growing input and a placeholder between two separator lines. When the input grows, heightChanged
 * resizes the row and its lower line and moves the content. Keyboard notifications record the
 * keyboard's height and animate the same offset, which rowOffset works out from both. Typed text
 * shows or hides the placeholder and colours the button; nextStep stores it in the identity model
 * and sends it as "demand".
 */
#include "registration/ToDoViewController.h"

#include <algorithm>

#include "platform/Animations.h"
#include "platform/BoundTo.h"
#include "platform/GrowingTextView.h"
#include "platform/Keyboard.h"
#include "platform/Label.h"
#include "platform/Screen.h"
#include "platform/ScrollView.h"
#include "registration/SelectRegionViewController.h"
#include "services/ColorHex.h"
#include "services/Fonts.h"
#include "services/Look.h"
#include "shell/IdentityModel.h"

namespace {
constexpr int kMaxLines = 4;

// A plain coloured view; a style sheet, as the scroll view's content paints over palettes.
QWidget* plainView(QWidget* parent, const char* name, const char* hex) {
    auto* view = new QWidget(parent);
    view->setObjectName(name);
    view->setAttribute(Qt::WA_StyledBackground, true);
    // The "#name" selector keeps the colour on this widget alone, so the labels and lines inside
    // it do not take it.
    view->setStyleSheet(QString("#%1 { background: %2; }").arg(name, hex));
    return view;
}
}  // namespace

ToDoViewController::ToDoViewController(QObject* parent) : WizardStepViewController(parent) {}

void ToDoViewController::setUI() {
    WizardStepViewController::setUI();
    const int W = Screen::width();
    const int H = Screen::height();
    auto* scroll = new ScrollView(view());
    scroll->setObjectName("scrollView");
    scroll->setBackgroundColor(colorHex::colorWithHexString(look::kPageBackground));
    // The scroll view ends 50 above the screen's bottom, where "下一步" rests, so the part left in
    // sight over an open keyboard is its height minus the keyboard's.
    scroll->setGeometry(0, look::kNavigationBarHeight, W, H - look::kNavigationBarHeight - 50);
    scroll->setContentSize(QSizeF(W, H));
    scroll->setTapAction([this](const QPoint&) {
        if (QWidget* focused = view()->focusWidget()) focused->clearFocus();
    });
    scroll->show();
    scrollView_ = scroll;
    QWidget* content = scroll->contentView();

    QWidget* background = plainView(content, "contentBackground", look::kPageBackground);
    background->setGeometry(0, 0, W, H - look::kNavigationBarHeight);
    // Taps pass through the background to the scroll view, which ends editing.
    background->setAttribute(Qt::WA_TransparentForMouseEvents);

    auto* question = new Label("请告诉我们您想做的事情,方便我们为您服务", content);
    question->setObjectName("questionLabel");
    question->setFont(Fonts::systemFont(look::kQuestionFontSize));
    question->setStyleSheet(QString("color: %1; background: transparent;").arg(look::kBodyText));
    question->setAlignment(Qt::AlignCenter);
    question->setWordWrap(true);
    question->setFixedWidth(300);
    question->adjustSize();
    question->move((W - 300) / 2, isCompact() ? 22 : 40);
    question->setAttribute(Qt::WA_TransparentForMouseEvents);

    QWidget* row = plainView(content, "putView", look::kWhite);
    row->setGeometry(0, isCompact() ? 110 : 115, W, 52);
    putView_ = row;
    QWidget* upper = plainView(row, "upperLine", look::kSeparator);
    upper->setGeometry(0, 0, W, 1);
    auto* label = new Label("我想要做:", row);
    label->setObjectName("doSomething");
    label->setFont(Fonts::systemFont(look::kTitleFontSize));
    label->setStyleSheet(QString("color: %1; background: transparent;").arg(look::kBodyText));
    label->adjustSize();
    label->move(10, (52 - label->height()) / 2);
    doSomething_ = label;

    auto* input = new GrowingTextView(row);
    input->setObjectName("textView");
    input->setFont(Fonts::systemFont(look::kTitleFontSize));
    input->setStyleSheet(QString("QPlainTextEdit { color: %1; background: %2; }")
                             .arg(look::kBodyText)
                             .arg(look::kWhite));
    // The input is 30 high and centred in the 52-point row (top 11), running from 90 in to 20
    // short of the right edge: 210 wide on a 320-wide screen.
    input->setGeometry(90, (52 - 30) / 2, W - 90 - 20, 30);
    input->setFocusPolicy(Qt::ClickFocus);
    input->setMaxNumberOfLines(kMaxLines);
    input->setHeightChangeAction(
        boundTo(this, [this](const QString&, int height) { heightChanged(height); }));
    input->setDidChange(boundTo(this, [this] { textfieldChange(); }));
    textView_ = input;

    auto* holder = new Label("请输入想做的事", row);
    holder->setObjectName("holderLabel");
    holder->setFont(Fonts::systemFont(look::kRowFontSize));
    holder->setStyleSheet(QString("color: %1; background: transparent;").arg(look::kLightGreyText));
    holder->adjustSize();
    holder->move(input->x() + 10, label->geometry().center().y() - holder->height() / 2);
    holder->setAttribute(Qt::WA_TransparentForMouseEvents);
    holderLabel_ = holder;

    QWidget* lower = plainView(row, "lowerLine", look::kSeparator);
    lower->setObjectName("lowerLine");
    lower->setGeometry(0, 51, W, 1);
    row->show();

    creatNextButton("下一步", [this] { nextStep(); });
    observeKeyboard();
    bringProgressToFront();
    focusOnEntry(input);
}

// Any character, a space included, makes an answer; no view means none.
bool ToDoViewController::hasUsableAnswer() const {
    return textView_ && !textView_->text().isEmpty();
}

void ToDoViewController::textfieldChange() {
    const bool empty = textView_->text().isEmpty();
    holderLabel_->setVisible(empty);
    setNextButtonEnabled(hasUsableAnswer());
}

void ToDoViewController::heightChanged(int height) {
    offsetheight_ = height;
    const int W = Screen::width();
    const QPoint origin = putView_->pos();
    putView_->setGeometry(origin.x(), origin.y(), W, height + 10);
    // The input lies wholly inside the grown row, 5 points from its top.
    textView_->setGeometry(textView_->x(), 5, textView_->width(), height);
    if (QWidget* lower = putView_->findChild<QWidget*>("lowerLine"))
        lower->setGeometry(0, height + 9, W, 1);
    scrollView_->setContentOffset(QPointF(0, rowOffset()));
}

int ToDoViewController::rowOffset() const {
    // For example, a scroll view 454 high with a 216-high keyboard leaves 238 in sight. A row at
    // 115 that is 52 high ends at 167, giving 0; grown to 130 high it ends at 245, and the content
    // moves up 7.
    const int shown = scrollView_->height() - keyboardHeight_;
    return std::max(0, putView_->geometry().bottom() + 1 - shown);
}

void ToDoViewController::nextStep() {
    // Checked again here because the method is public and can be called apart from the button.
    if (isSending() || textView_->text().isEmpty()) return;
    identityModel()->setDemand(textView_->text());
    callUpdateIdentityInfo("demand", identityModel()->demand());
}

void ToDoViewController::keyboardWillShow(const Notification& notification) {
    // On a 480-point screen the keyboard moves nothing and keyboardHeight_ stays 0, so growth
    // offsets are measured against the whole scroll view.
    if (Screen::height() <= 480) return;
    WizardStepViewController::keyboardWillShow(notification);
    keyboardHeight_ = Keyboard::frameEnd(notification).height();
    Animations::animate(scrollView_, "contentOffset", QPointF(0, rowOffset()),
                        int(Keyboard::animationDuration(notification) * 1000));
}

void ToDoViewController::keyboardWillHide(const Notification& notification) {
    WizardStepViewController::keyboardWillHide(notification);
    // Back to 0, so later growth measures against the whole scroll view, and the content returns
    // to its top.
    keyboardHeight_ = 0;
    Animations::animate(scrollView_, "contentOffset", QPointF(0, 0),
                        int(Keyboard::animationDuration(notification) * 1000));
}

// callUpdateIdentityInfo pushes this once "demand" is accepted, after giving it this step's role
// ID and identity model.
ViewController* ToDoViewController::makeNextStep() {
    return new SelectRegionViewController();
}
