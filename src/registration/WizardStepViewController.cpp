/*
 * Implements the frame every registration step shares. viewDidLoad builds the custom bar, then
 * setUI, whose base draws the two-layer progress bar. Helpers build the question, the answer row,
 * the list tables and the "下一步" button, whose colour and tappability follow hasUsableAnswer.
 * Answers go out through beginSending, which lays the step's fields over the stored sign-in, keeps
 * the result in identityDict_ and sets sending_ to hold the button. callUpdateIdentityInfo then
 * pushes makeNextStep's screen, and callSaveIdentityInfo stores the role and shows its toast.
 * endWizard picks a notification after the root's class and dismisses the wizard.
 */
#include "registration/WizardStepViewController.h"

#include <QEvent>

#include "platform/Animations.h"
#include "platform/Application.h"
#include "platform/BoundTo.h"
#include "platform/FillBackground.h"
#include "platform/JsonValue.h"
#include "platform/Keyboard.h"
#include "platform/Label.h"
#include "platform/LogCategories.h"
#include "platform/NavigationController.h"
#include "platform/Screen.h"
#include "platform/TableView.h"
#include "platform/UserDefaults.h"
#include "platform/Window.h"
#include "registration/RegionCell.h"
#include "services/AppKeys.h"
#include "services/ColorHex.h"
#include "services/Envelope.h"
#include "services/Fonts.h"
#include "services/HUDTool.h"
#include "services/Look.h"
#include "services/VTNetworkingTool.h"
#include "shell/CustomNaviBar.h"
#include "shell/IdentityModel.h"

namespace {
// Makes a shown child of `parent` at `frame`, named for lookup and filled with the hex colour at
// opacity `alpha` (0 to 1).
QWidget* colouredView(QWidget* parent, const QString& name, const QRect& frame, const char* hex,
                      double alpha) {
    auto* view = new QWidget(parent);
    view->setObjectName(name);
    QColor colour = colorHex::colorWithHexString(hex);
    colour.setAlphaF(alpha);
    fillBackground(view, colour);
    view->setGeometry(frame);
    view->show();
    return view;
}

// The root of the application delegate's window.
ViewController* applicationRoot() {
    ApplicationDelegate* delegate = Application::shared().delegate();
    // Null when the delegate, its window or the window's root is missing.
    Window* window = delegate ? delegate->window() : nullptr;
    return window ? window->rootViewController() : nullptr;
}
}  // namespace

WizardStepViewController::WizardStepViewController(QObject* parent) : RootViewController(parent) {}

WizardStepViewController::~WizardStepViewController() {
    // Removes every observer registered under this step, such as observeKeyboard's, so no
    // notification reaches a destroyed step.
    NotificationCenter::defaultCenter().removeObserver(this);
}

QString WizardStepViewController::titleForID(qint32 id) {
    // Any other value, a negative one included, gives the employer's title.
    switch (id) {
        case 0:
            return "个人注册";
        case 1:
            return "团队注册";
        default:
            return "我是雇主";
    }
}

bool WizardStepViewController::isCompact() {
    return Screen::isCompact();
}

void WizardStepViewController::viewDidLoad() {
    RootViewController::viewDidLoad();
    // The bar comes first because the steps' setUI calls bringProgressToFront, which raises it.
    navigationgBar();
    setUI();
}

void WizardStepViewController::viewDidAppear(bool animated) {
    RootViewController::viewDidAppear(animated);
    // Clearing entryInput_ makes this a one-time focus, so coming back to the step by "上一步" does
    // not reopen the keyboard. On a compact screen the input is never focused here.
    if (entryInput_ && !isCompact()) entryInput_->setFocus(Qt::OtherFocusReason);
    entryInput_ = nullptr;
}

void WizardStepViewController::focusOnEntry(QWidget* input) {
    entryInput_ = input;
}

void WizardStepViewController::navigationgBar() {
    creatCustomNaviBar();
    customNavBar()->titleLabel()->setText(stepTitle());
    // The first step dismisses the whole wizard; the others pop one step.
    if (isFirstStep()) {
        customNavBar()->creatCloseButtonWithBlock(boundTo(this, [this] {
            // The focus goes before the screen does, so the keyboard closes first.
            if (QWidget* focused = view()->focusWidget()) focused->clearFocus();
            if (NavigationController* navigation = navigationController())
                navigation->dismissViewController(true);
        }));
    } else {
        customNavBar()->creatLastStepButtonWithBlock(boundTo(this, [this] {
            if (QWidget* focused = view()->focusWidget()) focused->clearFocus();
            if (NavigationController* navigation = navigationController())
                navigation->popViewController(true);
        }));
    }
}

void WizardStepViewController::setUI() {
    const int width = Screen::width();
    progressTrack_ =
        colouredView(view(), "progressTrack", QRect(0, look::kNavigationBarHeight, width, 7),
                     look::kBrandOrange, 0.2);
    // The fraction is clamped to 0..1, then scaled and rounded: on a 320-wide screen 9/10 fills
    // 288, and 11/15 gives 234.67, rounded to 235.
    const int fill = qRound(width * std::clamp(progressFraction(), 0.0, 1.0));
    // The fill is made after the track, so it draws over it in the same colour, at 0.7 against 0.2
    // opacity.
    progressFill_ =
        colouredView(view(), "progressFill", QRect(0, look::kNavigationBarHeight, fill, 7),
                     look::kBrandOrange, 0.7);
}

void WizardStepViewController::bringProgressToFront() {
    if (progressTrack_) progressTrack_->raise();
    if (progressFill_) progressFill_->raise();
    // Raised in this order, so of the three the bar ends on top and the fill sits above the track.
    if (customNavBar()) customNavBar()->raise();
}

QWidget* WizardStepViewController::creatContentBackground() {
    return colouredView(view(), "contentBackground",
                        QRect(0, look::kNavigationBarHeight, Screen::width(),
                              Screen::height() - look::kNavigationBarHeight),
                        look::kPageBackground, 1.0);
}

QLabel* WizardStepViewController::creatQuestionLabel(const QString& text, int top) {
    auto* label = new Label(text, view());
    label->setObjectName("questionLabel");
    label->setFont(Fonts::systemFont(look::kQuestionFontSize));
    label->setStyleSheet(QString("color: %1; background: transparent;").arg(look::kBodyText));
    label->setAlignment(Qt::AlignCenter);
    label->setWordWrap(true);
    label->setFixedWidth(300);
    label->adjustSize();
    label->move((Screen::width() - 300) / 2, top);
    label->show();
    questionLabel_ = label;
    return label;
}

TableView* WizardStepViewController::creatListTable(const QString& objectName, int top,
                                                    int bottomSpace) {
    auto* table = new TableView(TableView::StylePlain, view());
    table->setObjectName(objectName);
    table->setBackgroundColor(colorHex::colorWithHexString(look::kPageBackground));
    table->setSeparatorStyle(TableView::SeparatorStyleNone);
    // The table fills from `top` to `bottomSpace` above the bottom: on a 568-high screen the
    // region table (71, 50) is 447 high.
    table->setGeometry(0, top, Screen::width(), Screen::height() - top - bottomSpace);
    return table;
}

TableView* WizardStepViewController::creatRegionTable(TableViewDataSource* dataSource,
                                                      TableViewDelegate* delegate) {
    TableView* table = creatListTable("cityTable", 71, 50);
    table->registerClass<RegionCell>("RegionCell");
    table->setDataSource(dataSource);
    table->setDelegate(delegate);
    // Zero alpha leaves the section index with a clear background.
    table->setSectionIndexBackgroundColor(QColor(255, 255, 255, 0));
    return table;
}

void WizardStepViewController::fetchList(const QString& path,
                                         std::function<void(const QJsonValue& payload)> received) {
    api_.postWithHost(VTNetworkingTool::apiHost(), path, std::nullopt)
        .overlay()
        .done([received = std::move(received)](const QJsonObject& answer) {
            // `received` sees only the envelope's payload, and only for an accepted answer.
            received(Envelope::payload(answer));
        });
}

QWidget* WizardStepViewController::greyView(int width, int height) {
    // A style sheet, as the table paints its header and footer views over a palette.
    auto* view = new QWidget();
    view->setObjectName("greyView");
    view->setAttribute(Qt::WA_StyledBackground, true);
    view->setStyleSheet(QString("#greyView { background: %1; }").arg(look::kPageBackground));
    view->resize(width, height);
    return view;
}

QLabel* WizardStepViewController::creatListQuestion(QWidget* header, const QString& text) {
    auto* question = new Label(text, header);
    question->setObjectName("questionLabel");
    question->setFont(Fonts::systemFont(look::kQuestionFontSize));
    question->setStyleSheet(QString("color: %1;").arg(look::kBodyText));
    question->setWordWrap(true);
    question->setAlignment(Qt::AlignCenter);
    // The question stands 15 in from each side and 39 points down.
    question->setFixedWidth(Screen::width() - 30);
    question->adjustSize();
    question->move(15, 39);
    return question;
}

QWidget* WizardStepViewController::creatAnswerRow(int top, int inset) {
    const int width = Screen::width();
    // Three stacked views: the line at `top`, the 50-high row from top+1 and the line at top+51.
    // With top 172 the row spans 173 to 222 and the lower line is 223. `inset` narrows only the
    // white row.
    colouredView(view(), "answerTopLine", QRect(0, top, width, 1), look::kSeparator, 1.0);
    QWidget* row = colouredView(view(), "answerRow", QRect(inset, top + 1, width - 2 * inset, 50),
                                look::kWhite, 1.0);
    colouredView(view(), "answerBottomLine", QRect(0, top + 51, width, 1), look::kSeparator, 1.0);
    return row;
}

QPushButton* WizardStepViewController::creatNextButton(const QString& title,
                                                       std::function<void()> action, int y) {
    auto* button = new QPushButton(title, view());
    button->setObjectName("nextButton");
    // NoFocus keeps a tap on the button from taking the focus off the input.
    button->setFocusPolicy(Qt::NoFocus);
    // A negative `y` means the bottom: a 568-high screen puts the button at 518. nextButtonY_
    // keeps this resting y for the keyboard animations.
    nextButtonY_ = y >= 0 ? y : Screen::height() - 50;
    button->setGeometry(0, nextButtonY_, Screen::width(), 50);
    nextAction_ = std::move(action);
    connect(button, &QPushButton::clicked, this, [this] {
        // Tested again at the tap, so nothing runs while a send is under way or when the input no
        // longer fits the rule.
        if (nextAction_ && !sending_ && hasUsableAnswer()) nextAction_();
    });
    button->show();
    nextButton_ = button;
    // Every button starts grey and untappable; the step enables it as input arrives.
    setNextButtonEnabled(false);
    return button;
}

void WizardStepViewController::setNextButtonEnabled(bool enabled) {
    if (!nextButton_) return;
    nextButton_->setStyleSheet(
        QString("QPushButton { color: white; border: none; background-color: %1; }")
            .arg(enabled ? look::kBrandOrange : look::kDisabledButton));
    setNextButtonInteractive(enabled);
}

void WizardStepViewController::setNextButtonInteractive(bool interactive) {
    // Clicks pass through to what lies below rather than the button being disabled, so its colour
    // stays as set.
    if (nextButton_) nextButton_->setAttribute(Qt::WA_TransparentForMouseEvents, !interactive);
}

void WizardStepViewController::nextButtonFollowsInput() {
    setNextButtonEnabled(hasUsableAnswer());
}

void WizardStepViewController::observeKeyboard() {
    NotificationCenter& center = NotificationCenter::defaultCenter();
    center.addObserver(this, Keyboard::kWillShowNotification,
                       [this](const Notification& n) { keyboardWillShow(n); });
    center.addObserver(this, Keyboard::kWillHideNotification,
                       [this](const Notification& n) { keyboardWillHide(n); });
    view()->installEventFilter(this);
}

bool WizardStepViewController::eventFilter(QObject* watched, QEvent* event) {
    // A press on the step's view drops the focus, which closes the keyboard; the event still goes
    // on to the base filter.
    if (watched == view() && event->type() == QEvent::MouseButtonPress)
        if (QWidget* focused = view()->focusWidget()) focused->clearFocus();
    return RootViewController::eventFilter(watched, event);
}

void WizardStepViewController::keyboardWillShow(const Notification& notification) {
    // On screens up to 480 points high the button stays put. Otherwise it rises by the keyboard's
    // height over the keyboard's own duration, given in seconds and turned into milliseconds: from
    // 518 with a 216-high keyboard it goes to 302.
    if (!nextButton_ || Screen::height() <= 480) return;
    const int lift = Keyboard::frameEnd(notification).height();
    Animations::animate(nextButton_, "pos", QPoint(0, nextButtonY_ - lift),
                        int(Keyboard::animationDuration(notification) * 1000));
}

void WizardStepViewController::keyboardWillHide(const Notification& notification) {
    // There is no height test here: on a short screen the button is already at its resting y.
    if (!nextButton_) return;
    Animations::animate(nextButton_, "pos", QPoint(0, nextButtonY_),
                        int(Keyboard::animationDuration(notification) * 1000));
}

QJsonObject WizardStepViewController::baseParameters() {
    const std::shared_ptr<IdentityModel> record = identityModel();
    // Re-read from storage on every send, so the record follows the current sign-in.
    record->setUserId(storedText(StoredKey::kUserID));
    record->setMobile(storedText(StoredKey::kUserAccount));
    return {{"userId", JsonValue::integerValue(record->userId())},
            {"mobile", record->mobile()},
            {"type", record->type()}};
}

std::optional<QJsonObject> WizardStepViewController::beginSending(
    const QList<QPair<QString, QJsonValue>>& answers) {
    // A second send while one is out gets nothing, so no duplicate request goes.
    if (sending_) return std::nullopt;
    QJsonObject parameters = baseParameters();
    // Answers replace base keys of the same name, and a later answer replaces an earlier one.
    for (const auto& [key, value] : answers) parameters.insert(key, value);
    identityDict_ = parameters;
    sending_ = true;
    setNextButtonInteractive(false);
    return parameters;
}

void WizardStepViewController::endSending() {
    sending_ = false;
    nextButtonFollowsInput();
}

void WizardStepViewController::callUpdateIdentityInfo(const QString& field,
                                                      const QJsonValue& value) {
    const std::optional<QJsonObject> parameters = beginSending({{field, value}});
    if (!parameters) return;
    api_.post("User/updateIdentityInfo", *parameters)
        .detached()
        .done([this](const QJsonObject&) {
            // sending_ is cleared directly, not through endSending, so the button follows the
            // input only after pushOrDelete.
            sending_ = false;
            if (ViewController* next = makeNextStep()) {
                // Only a RootViewController screen receives the role ID and the identity model;
                // any other screen is pushed as it is.
                if (auto* step = qobject_cast<RootViewController*>(next)) {
                    step->setID(ID());
                    step->setIdentityModel(identityModel());
                }
                pushOrDelete(next);
            } else {
                // With no next screen the step stays, and the button comes back below.
                qCWarning(lcRegistration) << "no screen follows this step";
            }
            nextButtonFollowsInput();
        })
        .refused([this](const QJsonObject&) { endSending(); })
        .fail([this] { endSending(); });
}

void WizardStepViewController::callSaveIdentityInfo(
    const QList<QPair<QString, QJsonValue>>& answers, const QString& savedText,
    const std::function<void(const QJsonObject& answer)>& accepted,
    const std::function<bool(const QJsonObject& answer)>& usable) {
    const std::optional<QJsonObject> parameters = beginSending(answers);
    if (!parameters) return;
    // The role is stored and the toast shown also when the wizard went before the answer, but
    // only for the sign-in it was sent for: a sign-out or another user's sign-in in between
    // wins. What follows the save is the screen's.
    const QString userID = storedText(StoredKey::kUserID);
    const QString online = storedText(StoredKey::kIsOnline);
    const QString type = identityModel()->type();
    // Shared by both callbacks below, so `accepted` runs only where the role was stored.
    auto saved = std::make_shared<bool>(false);
    api_.post("User/saveIdentityInfo", *parameters)
        .detached()
        .overlay()
        .doneEvenIfGone(
            [userID, online, type, savedText, usable, saved](const QJsonObject& answer) {
                // When `usable` turns the answer down, no role is stored, no toast shows and
                // `accepted` does not run.
                if (usable && !usable(answer)) return;
                if (storedText(StoredKey::kUserID) != userID ||
                    storedText(StoredKey::kIsOnline) != online)
                    return;
                UserDefaults& defaults = UserDefaults::standardUserDefaults();
                defaults.setObject(type, StoredKey::kType);
                defaults.synchronize();
                // The toast shows `savedText` for one second.
                HUDTool::showErrorOnTheWindow(savedText, 1.0);
                *saved = true;
            })
        .done([this, accepted, saved](const QJsonObject& answer) {
            // The button is handed back before the screen's own follow-up runs.
            endSending();
            if (*saved && accepted) accepted(answer);
        })
        .refused([this](const QJsonObject&) { endSending(); })
        .fail([this] { endSending(); });
}

void WizardStepViewController::endWizard() {
    ViewController* root = applicationRoot();
    // The root's class, tested by name, picks the notification; with no root, "ChangeRoot" is
    // posted.
    NotificationCenter::defaultCenter().post(root && root->inherits("VTTabbarController")
                                                 ? NotificationName::kDismissView
                                                 : NotificationName::kChangeRoot);
    if (NavigationController* navigation = navigationController())
        navigation->dismissViewController(false);
}
