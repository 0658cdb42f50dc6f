/*
 * Covers its host window with a translucent backdrop and builds the actions added before show into
 * either a centred card (an alert) or a sheet fixed to the bottom, with a separate card for the
 * first cancel action. Each button's click leads to tapAction. That call works at most once: it
 * hides the alert, calls the action's handler, emits actionTapped if the alert still exists, then
 * schedules the alert's deletion. Title and message are cut to the alert's character limit when
 * the alert is made.
 */
#include "platform/AlertController.h"

#include <QBoxLayout>
#include <QMouseEvent>
#include <QPointer>
#include <QPushButton>

#include "platform/Application.h"
#include "platform/Label.h"
#include "platform/ShownText.h"
#include "platform/Window.h"

namespace {
constexpr int kAlertWidth = 270;
constexpr int kRowHeight = 44;
constexpr int kSheetMargin = 8;

QLabel* textLabel(const QString& text, int pixelSize, bool bold, QWidget* parent) {
    auto* label = new Label(text, parent);
    QFont font = label->font();
    font.setPixelSize(pixelSize);
    font.setBold(bold);
    label->setFont(font);
    label->setWordWrap(true);
    label->setAlignment(Qt::AlignCenter);
    // A transparent background lets the card's colour show through behind the text.
    label->setStyleSheet("color: black; background: transparent;");
    return label;
}

QWidget* card(QWidget* parent) {
    auto* view = new QWidget(parent);
    view->setObjectName("alertCard");
    // Without this attribute a plain QWidget does not paint the stylesheet's background or rounded
    // corners.
    view->setAttribute(Qt::WA_StyledBackground, true);
    view->setStyleSheet("#alertCard { background: #F8F8F8; border-radius: 12px; }");
    return view;
}
}  // namespace

AlertController::AlertController(const QString& title, const QString& message, Style style)
    : title_(ShownText::cut(title, ShownText::kAlertCharacters)),
      message_(ShownText::cut(message, ShownText::kAlertCharacters)),
      style_(style) {
    setObjectName("AlertController");
    setAttribute(Qt::WA_StyledBackground, true);
    // The selector names this widget's object name, so the dark backdrop does not spread to the
    // child cards and buttons.
    setStyleSheet("#AlertController { background: rgba(0, 0, 0, 102); }");
}

void AlertController::addAction(const QString& title, ActionStyle style, Handler handler) {
    actions_.append({title, style, std::move(handler)});
}

QWidget* AlertController::actionButton(int index, QWidget* parent, bool lineAbove) {
    const Action& action = actions_[index];
    auto* button = new QPushButton(action.title, parent);
    button->setObjectName(QString("alertAction%1").arg(index));
    button->setFocusPolicy(Qt::NoFocus);
    button->setFixedHeight(kRowHeight);
    QFont font = button->font();
    font.setPixelSize(17);
    // Cancel actions are set in bold, and destructive ones are drawn in red.
    font.setBold(action.style == ActionStyle::Cancel);
    button->setFont(font);
    const char* color = action.style == ActionStyle::Destructive ? "#FF3B30" : "#007AFF";
    // A line parts the button from what lies above it in its card; the first row of a card
    // has none, so nothing runs square across the card's rounded top.
    // An alert's two actions stand side by side, parted by a line down between them.
    const bool lineBeside = style_ == Style::Alert && actions_.size() == 2 && index > 0;
    button->setStyleSheet(QString("QPushButton { border: none; %1 %2"
                                  " background: transparent; color: %3; }")
                              .arg(lineAbove ? "border-top: 1px solid #DBDBDB;" : "",
                                   lineBeside ? "border-left: 1px solid #DBDBDB;" : "", color));
    // The index is captured rather than the action, so tapAction looks the action up and checks
    // the index when the tap comes.
    connect(button, &QPushButton::clicked, this, [this, index] { tapAction(index); });
    return button;
}

QWidget* AlertController::buildAlertCard() {
    QWidget* box = card(this);
    auto* layout = new QVBoxLayout(box);
    layout->setContentsMargins(0, 20, 0, 0);
    layout->setSpacing(4);
    if (!title_.isEmpty()) layout->addWidget(textLabel(title_, 17, true, box));
    if (!message_.isEmpty()) layout->addWidget(textLabel(message_, 13, false, box));
    layout->addSpacing(16);
    // Exactly two actions make one row side by side; any other count stacks one button per row, so
    // three actions give three rows.
    auto* row =
        new QBoxLayout(actions_.size() == 2 ? QBoxLayout::LeftToRight : QBoxLayout::TopToBottom);
    row->setSpacing(0);
    // Every alert button gets a top line, which also parts the first row from the message above
    // it.
    for (int i = 0; i < actions_.size(); ++i) row->addWidget(actionButton(i, box, true));
    layout->addLayout(row);
    // With the width fixed at 270, adjustSize works out the height from the wrapped labels. The
    // card is then centred: in a host 375 wide its x is (375 − 270) / 2 = 52.
    box->setFixedWidth(kAlertWidth);
    box->adjustSize();
    box->move((width() - box->width()) / 2, (height() - box->height()) / 2);
    return box;
}

QWidget* AlertController::buildSheet() {
    QWidget* sheet = card(this);
    auto* layout = new QVBoxLayout(sheet);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    if (!title_.isEmpty() || !message_.isEmpty()) {
        auto* header = new QWidget(sheet);
        auto* headerLayout = new QVBoxLayout(header);
        headerLayout->setContentsMargins(16, 12, 16, 12);
        if (!title_.isEmpty()) headerLayout->addWidget(textLabel(title_, 13, true, header));
        if (!message_.isEmpty()) headerLayout->addWidget(textLabel(message_, 13, false, header));
        layout->addWidget(header);
    }
    QWidget* cancel = nullptr;
    // The first action gets a top line only when a header sits above it.
    bool rowAbove = layout->count() > 0;
    for (int i = 0; i < actions_.size(); ++i) {
        // Only the first Cancel action gets its own card; any later Cancel action stays in the
        // main sheet.
        if (actions_[i].style == ActionStyle::Cancel && !cancel) {
            cancel = card(this);
            auto* cancelLayout = new QVBoxLayout(cancel);
            cancelLayout->setContentsMargins(0, 0, 0, 0);
            cancelLayout->addWidget(actionButton(i, cancel, false));
        } else {
            layout->addWidget(actionButton(i, sheet, rowAbove));
            rowAbove = true;
        }
    }
    // For a host of 375 × 667 the sheet is 359 wide and bottom starts at 659. A cancel card 44
    // high then sits at y 615, and the main sheet ends 8 above it, at 607.
    const int sheetWidth = width() - 2 * kSheetMargin;
    int bottom = height() - kSheetMargin;
    if (cancel) {
        cancel->setFixedWidth(sheetWidth);
        cancel->adjustSize();
        bottom -= cancel->height();
        cancel->move(kSheetMargin, bottom);
        bottom -= kSheetMargin;
    }
    sheet->setFixedWidth(sheetWidth);
    sheet->adjustSize();
    sheet->move(kSheetMargin, bottom - sheet->height());
    return sheet;
}

void AlertController::show(Window* window) {
    Window* host = window ? window : Application::shared().keyWindow();
    if (!host) return;
    // The alert is parented and sized to the host before building, because both builders place
    // their cards from width() and height().
    setParent(host);
    setGeometry(host->rect());
    if (style_ == Style::Alert)
        buildAlertCard();
    else
        buildSheet();
    host->addSubview(this);
}

void AlertController::tapAction(int index) {
    // done_ drops a second tap and any tap that arrives after the first one.
    if (done_ || index < 0 || index >= actions_.size()) return;
    done_ = true;
    // The action is copied because the handler may destroy this alert, and actions_ would go with
    // it.
    const Action action = actions_[index];
    const QPointer<AlertController> self(this);
    hide();
    if (action.handler) action.handler(index, action.title);
    // When the handler has destroyed the alert, nothing is emitted and no deletion is scheduled.
    if (!self) return;
    emit actionTapped(index, action.title);
    if (self) deleteLater();
}

// Touches outside the actions stop here, so nothing beneath reacts.
void AlertController::mousePressEvent(QMouseEvent* event) {
    event->accept();
}
void AlertController::mouseReleaseEvent(QMouseEvent* event) {
    event->accept();
}
