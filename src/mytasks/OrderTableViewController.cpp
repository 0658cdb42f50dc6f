/*
 * Builds and runs the answer form of one case. viewDidLoad reads any local draft, then
 * getTableInfo asks the server for the form. The answer builds WidgetModels and the answer map
 * infoDic_, takes a snapshot of the loaded answers, and setupUI stacks one WidgetView per model in
 * a scroll view. Widget views report text and height changes through the delegate methods;
 * relayoutAfter then shifts every later view. Keyboard notifications slide the "完成" bar above the
 * keyboard and scroll the field being edited into view, while taps and drags clear focus.
 */
#include "mytasks/OrderTableViewController.h"

#include <QEvent>
#include <QJsonArray>
#include <QJsonDocument>
#include <QLabel>
#include <QPushButton>
#include <cmath>

#include "market/LocationTool.h"
#include "mytasks/ExmplePicView.h"
#include "mytasks/Multiselect.h"
#include "mytasks/ViewStyle.h"
#include "mytasks/WidgetModel.h"
#include "mytasks/WidgetView.h"
#include "platform/Animations.h"
#include "platform/Application.h"
#include "platform/BoundTo.h"
#include "platform/FillBackground.h"
#include "platform/JsonValue.h"
#include "platform/Keyboard.h"
#include "platform/NotificationCenter.h"
#include "platform/Screen.h"
#include "platform/TextView.h"
#include "platform/UserDefaults.h"
#include "platform/ViewTag.h"
#include "platform/Window.h"
#include "services/AppImages.h"
#include "services/AppKeys.h"
#include "services/ColorHex.h"
#include "services/Envelope.h"
#include "services/Fonts.h"
#include "services/HUDTool.h"
#include "services/Look.h"
#include "services/ProgressHUD.h"
#include "services/QWDatePicker.h"
#include "shell/CustomNaviBar.h"

namespace {
constexpr int kSubmitBarHeight = 50;
constexpr int kKeyboardBarHeight = 35;
// A widget view's tag is this base plus its index in widgetViews_; relayoutAfter subtracts it to
// find the view's index, so tags must follow the order of widgetViews_.
constexpr int kWidgetTagBase = 1000;

// The first height of a widget view by its type.
int heightForWidget(const WidgetModel& model, const QString& storedAnswer) {
    if (model.type == "txtdateval") return 100;
    if (model.type == "img") return 120;
    if (model.type == "lblwt") {
        const double h =
            WidgetView::sizeWithText(model.title1, Fonts::systemFont(look::kBodyFontSize),
                                     QSizeF(Screen::size().width() - 30, 1e7))
                .height();
        // Text is measured at the screen width less 30. A height of 40.2 gives ceil + 30 = 71; a
        // height of 20 or less gives 50.
        return h + 10 > 30 ? static_cast<int>(std::ceil(h)) + 30 : 50;
    }
    if (model.type == "ddldown") {
        const qsizetype chosen = WidgetView::chosenIndexes(model, storedAnswer).size();
        // Two or more chosen items take 30 each plus 20, so 3 give 110; none or one gives 50.
        return chosen > 1 ? static_cast<int>(chosen) * 30 + 20 : 50;
    }
    return 50;
}
}  // namespace

OrderTableViewController::OrderTableViewController(QObject* parent) : RootViewController(parent) {}

OrderTableViewController::~OrderTableViewController() {
    // The notification lambdas capture `this`, so they are removed before the object goes away.
    NotificationCenter::defaultCenter().removeObserver(this);
    // QPointer::data() is null once the widget is gone, and deleting null does nothing.
    delete hud_.data();
    delete exmpleView_.data();
}

WidgetView* OrderTableViewController::widgetViewAt(qsizetype index) const {
    // Gives null for an index out of range or for a view that has already been destroyed.
    return index >= 0 && index < widgetViews_.size() ? widgetViews_.at(index).data() : nullptr;
}

void OrderTableViewController::viewDidLoad() {
    RootViewController::viewDidLoad();
    creatCustomNaviBar();
    // An empty case name falls back to a fixed title.
    customNavBar()->titleLabel()->setText(case_.pname.isEmpty() ? QStringLiteral("Tavik")
                                                                : case_.pname);
    customNavBar()->creatBackButtonWithBlock(boundTo(this, [this] { backButtonClick(); }));

    topY_ = look::kNavigationBarHeight;
    // isInCycle_ is set before the form exists; addViewForIsInCycle reads it when the form is
    // built.
    isInCycle_ = judgeInCircle();

    if (Window* window = Application::shared().keyWindow()) {
        // The overlay exists only when there is a key window, and it starts hidden.
        hud_ = new ProgressHUD(window);
        hud_->hideAnimated(false);
    }
    // The local draft is read before the request goes out, because the answer handler prefers
    // localBussinessDataStr_ over the server's stored answers.
    readLocalBussinssData();
    getTableInfo();
    // While the form is asked for, a worker decodes the pictures of its photo widgets.
    AppImages::prepare({"formupload", "x_alt"});
    setKeyboardObserver();
    NotificationCenter::defaultCenter().addObserver(
        this, NotificationName::kBussinessCycle,
        [this](const Notification&) { bussinessCircleResult(); });
    NotificationCenter::defaultCenter().addObserver(
        this, NotificationName::kLeavingForSignIn,
        [this](const Notification&) { keepChangesForSignIn(); });

    const QSize screen = Screen::size();
    keyboardTopView_ = new QWidget(view());
    keyboardTopView_->setObjectName("keyboardTopView");
    // The bar is placed at y = screen height, just off the bottom of the screen, until a keyboard
    // shows.
    keyboardTopView_->setGeometry(0, screen.height(), screen.width(), kKeyboardBarHeight);
    fillBackground(keyboardTopView_, colorHex::colorWithHexString(look::kPageBackground));
    auto* done = new QPushButton(QStringLiteral("完成"), keyboardTopView_);
    done->setObjectName("keyboardDoneButton");
    done->setGeometry(screen.width() - 60, 0, 60, kKeyboardBarHeight);
    done->setFont(Fonts::systemFont(look::kBodyFontSize));
    // A click on "完成" must not take focus from the field, since hideKeyBoard clears focus itself.
    done->setFocusPolicy(Qt::NoFocus);
    done->setStyleSheet(QString("QPushButton { border: none; color: %1; background: transparent; }")
                            .arg(look::kBrandOrange));
    QObject::connect(done, &QPushButton::clicked, this, [this] { hideKeyBoard(); });
    // Together with eventFilter, this makes a press on the bare page fold the keyboard.
    view()->installEventFilter(this);
}

bool OrderTableViewController::eventFilter(QObject* watched, QEvent* event) {
    // Only presses on the page itself count; presses on its children go to those children.
    if (isViewLoaded() && watched == view() && event->type() == QEvent::MouseButtonPress)
        hideKeyBoard();
    // The press is not consumed; the base filter still decides what happens to it.
    return RootViewController::eventFilter(watched, event);
}

void OrderTableViewController::getTableInfo() {
    const QJsonObject parameters{{"instanceid", case_.orderID},
                                 {"pid", JsonValue::integerValue(case_.pid)}};
    api_.post("Case/getCaseJsons", parameters)
        .overlay()
        .done([this](const QJsonObject& answer) {
            const QJsonValue retObj = Envelope::payload(answer);
            // built_ makes sure the form is built at most once, even if a second answer arrives.
            if (!retObj.isObject() || built_) return;
            const QJsonObject object = retObj.toObject();
            // The prefix is stored first, so that the photos of the stored answers load
            // from this task's image address.
            const QJsonValue imgUrl = object.value("imgUrl");
            if (imgUrl.isString() && !imgUrl.toString().isEmpty()) {
                UserDefaults::standardUserDefaults().setObject(imgUrl.toString(),
                                                               StoredKey::kImgURLHeader);
                UserDefaults::standardUserDefaults().synchronize();
            }
            getNewModelOrderDetailWithDictionary(object);
        })
        .fail([] { HUDTool::showErrorOnTheWindow(QStringLiteral("连接服务器失败！请重试"), 1.0); });
}

void OrderTableViewController::getNewModelOrderDetailWithDictionary(const QJsonObject& retObj) {
    built_ = true;
    QString stored = JsonValue::scalarText(retObj.value("caseJson"));
    // A local draft, when there is one, wins over the server's caseJson. Text that is not a JSON
    // object leaves an empty object.
    if (!localBussinessDataStr_.isEmpty()) stored = localBussinessDataStr_;
    if (!stored.isEmpty()) {
        const QJsonDocument document = QJsonDocument::fromJson(stored.toUtf8());
        bussinessDataDic_ = document.isObject() ? document.object() : QJsonObject();
    }
    // bussinessDataDic_ stays unset when neither source had text, and this falls back to an empty
    // object.
    const QJsonObject storedAnswers = bussinessDataDic_.value_or(QJsonObject());

    widgetArray_.clear();
    infoDic_ = QJsonObject();
    const QJsonDocument form =
        QJsonDocument::fromJson(JsonValue::scalarText(retObj.value("formJosn")).toUtf8());
    for (const auto& entry : form.array()) {
        if (!entry.isObject()) continue;
        const QJsonObject definition = entry.toObject();
        auto model =
            std::make_shared<WidgetModel>(WidgetModel::widgetModelWithDictionary(definition));
        // A definition with no "mfymfy" key defaults it to true.
        if (!definition.contains("mfymfy")) model->mfymfy = true;
        widgetArray_.append(model);
        // If several widgets carry these flags, the last one read wins.
        if (model->ischarge) chargItemID_ = model->WidgetID;
        if (model->isonly) {
            specialKey_ = model->WidgetID;
            sepcialTitle_ = model->title1;
        }
        // Label widgets stay in widgetArray_ but get no answer key.
        if (model->type == "lblwt") continue;
        // A pay widget is taken out of widgetArray_, so it gets no widget view; it is kept as
        // moneyModel_ and turns the bottom button into "去收款". With several, the last one wins.
        if (model->type == "ispay") {
            model->title1 = QStringLiteral("待收款");
            const QJsonValue payMoney = definition.value("payMoney");
            if (model->payModel == "1" && payMoney.isArray())
                model->payMoneyArray = payMoney.toArray();
            else if (payMoney.isString())
                model->payMoneyStr = payMoney.toString();
            widgetArray_.removeLast();
            moneyModel_ = model;
            continue;
        }
        // A widget without an id has nowhere to keep an answer.
        const QString id = model->WidgetID;
        if (id.isEmpty()) continue;
        infoDic_.insert(id, QString());
        const bool hasStored = storedAnswers.contains(id);
        const QString storedAnswer = JsonValue::scalarText(storedAnswers.value(id));
        if (model->type == "ddldown") {
            QStringList texts;
            for (qint64 index : WidgetView::chosenIndexes(*model, storedAnswer))
                texts << JsonValue::scalarText(model->items.at(index).toObject().value("text"));
            infoDic_.insert(id + "@value", texts.join(','));
        } else if (model->type == "img") {
            infoDic_.insert(
                id + "@time",
                hasStored ? JsonValue::scalarText(storedAnswers.value(id + "@time")) : QString());
            // Time and location are taken from the stored answers only when the widget's own id
            // was stored.
            infoDic_.insert(id + "@location",
                            hasStored ? JsonValue::scalarText(storedAnswers.value(id + "@location"))
                                      : QString());
        }
        // An empty stored answer keeps the empty default.
        if (!storedAnswer.isEmpty()) infoDic_.insert(id, storedAnswer);
    }
    // Every answer as it was loaded, to tell later whether anything changed. Of stored answers
    // only the keys they held count: a widget they had no answer for was never loaded.
    QJsonObject loaded;
    // With stored answers {a: "x"} and answer keys a and b, the snapshot holds only {a: "x"}.
    for (auto it = infoDic_.constBegin(); it != infoDic_.constEnd(); ++it)
        if (storedAnswers.isEmpty() || storedAnswers.contains(it.key()))
            loaded.insert(it.key(), it.value());
    oldBussinessDic_ = loaded;
    setupUI();
}

void OrderTableViewController::setupUI() {
    const QSize screen = Screen::size();
    scrollView_ = new ScrollView(view());
    scrollView_->setObjectName("formScrollView");
    scrollView_->setBackgroundColor(Qt::white);
    scrollView_->setScrollEnabled(true);
    scrollView_->setBounces(true);
    scrollView_->setScrollDelegate(this);
    // The scroll view fills the space between the navigation bar and the 50-high submit bar.
    scrollView_->setGeometry(0, topY_, screen.width(),
                             screen.height() - look::kNavigationBarHeight - kSubmitBarHeight);
    scrollView_->setTapAction([this](const QPoint& pos) { scrollViewTapped(pos); });
    scrollView_->show();
    // The bar is raised so that the scroll view just added does not cover it.
    keyboardTopView_->raise();
    // A form with no widgets returns here, so it gets no bottom bar and no cycle view.
    if (widgetArray_.isEmpty()) return;

    const QJsonObject storedAnswers = bussinessDataDic_.value_or(QJsonObject());
    int y = 0;
    for (qsizetype i = 0; i < widgetArray_.size(); ++i) {
        const std::shared_ptr<WidgetModel>& model = widgetArray_.at(i);
        const QString storedAnswer = JsonValue::scalarText(storedAnswers.value(model->WidgetID));
        const int height = heightForWidget(*model, storedAnswer);
        auto* widgetView =
            new WidgetView(QRect(0, y, screen.width(), height), scrollView_->contentView());
        widgetView->setObjectName(QStringLiteral("widget_%1").arg(model->WidgetID));
        ViewTag::setTag(widgetView, kWidgetTagBase + static_cast<int>(i));
        widgetView->setDelegate(this);
        // A stored answer is passed only when stored answers were loaded and the widget has an id.
        if (bussinessDataDic_ && !model->WidgetID.isEmpty())
            widgetView->setBussinessString(storedAnswer);
        widgetView->setIsEdit(isDealAgain_);
        widgetView->setDataModel(model);
        widgetView->show();
        widgetViews_.append(widgetView);
        y += height;
    }
    scrollView_->setContentSize(QSizeF(screen.width(), y));
    addBottomView();
    addViewForIsInCycle();
}

void OrderTableViewController::addBottomView() {
    const QSize screen = Screen::size();
    auto* bottom = new QWidget(view());
    bottom->setObjectName("bottomView");
    bottom->setGeometry(0, screen.height() - kSubmitBarHeight, screen.width(), kSubmitBarHeight);
    fillBackground(bottom, colorHex::colorWithHexString(look::kPanelBackground));
    bottomBtn_ = new QPushButton(
        moneyModel_ ? QStringLiteral("去收款") : QStringLiteral("提交工单"), bottom);
    bottomBtn_->setObjectName("bottomBtn");
    bottomBtn_->setGeometry(0, 0, screen.width(), kSubmitBarHeight);
    bottomBtn_->setFocusPolicy(Qt::NoFocus);
    bottomBtn_->setFont(Fonts::systemFont(look::kTitleFontSize));
    bottomBtn_->setStyleSheet(
        QString("QPushButton { border: none; color: %1; background-color: %2; }")
            .arg(look::kWhite)
            .arg(look::kBrandOrange));
    QObject::connect(bottomBtn_, &QPushButton::clicked, this, [this] { bottomBtnClick(); });
    bottom->show();
    if (moneyModel_) addMoneyBar();
    // The bar is raised again so it stays above the bottom bar just added.
    keyboardTopView_->raise();
}

void OrderTableViewController::relayoutAfter(WidgetView* widgetView, int newHeight,
                                             bool moveOffset) {
    const int index = ViewTag::tag(widgetView) - kWidgetTagBase;
    // The difference is taken before resizing, because setGeometry changes height().
    const int d = newHeight - widgetView->height();
    widgetView->setGeometry(widgetView->x(), widgetView->y(), widgetView->width(), newHeight);
    // With no change in height, nothing below needs to move.
    if (d == 0) return;
    // If view 2 grows from 50 to 80, d = 30: views 3 and later move down 30 and the content grows
    // by 30. With moveOffset the offset also moves by 30. move() puts each view at x = 0.
    for (qsizetype i = index + 1; i < widgetViews_.size(); ++i) {
        WidgetView* later = widgetViews_.at(i);
        if (later) later->move(0, later->y() + d);
    }
    const QSizeF size = scrollView_->contentSize();
    scrollView_->setContentSize(QSizeF(size.width(), size.height() + d));
    if (moveOffset)
        scrollView_->setContentOffset(QPointF(0, scrollView_->contentOffset().y() + d), false);
}

void OrderTableViewController::didChangeTextInWidgetView(
    WidgetView* widgetView, double newHeight, const std::shared_ptr<WidgetModel>& widgetInfo) {
    if (!widgetView || !scrollView_) return;
    relayoutAfter(widgetView, static_cast<int>(newHeight), true);
    // Label text is not an answer, so it is not stored.
    if (widgetInfo->type != "lblwt" && widgetView->textView())
        setValue(widgetView->textView()->text(), *widgetInfo);
}

void OrderTableViewController::didBeginEditing(TextView* textView) {
    textViewEditing_ = textView;
}

void OrderTableViewController::setKeyboardObserver() {
    NotificationCenter& center = NotificationCenter::defaultCenter();
    center.addObserver(this, Keyboard::kWillShowNotification,
                       [this](const Notification& n) { keyboardWasShown(n); });
    center.addObserver(this, Keyboard::kWillHideNotification,
                       [this](const Notification& n) { keyboardWillBeHidden(n); });
}

void OrderTableViewController::keyboardWasShown(const Notification& notification) {
    keyboardTopView_->raise();
    // k is the keyboard's height; with a screen height of 800 and k = 300, the bar moves to y =
    // 800 − 35 − 300 = 465. The duration is given in seconds and turned into milliseconds.
    const int k = notification.userInfo.value(Keyboard::kFrameEndUserInfoKey).toRect().height();
    const double duration =
        notification.userInfo.value(Keyboard::kAnimationDurationUserInfoKey).toDouble();
    const QPoint shown(0, Screen::size().height() - kKeyboardBarHeight - k);
    if (duration > 0)
        Animations::animate(keyboardTopView_, "pos", shown, static_cast<int>(duration * 1000));
    else
        keyboardTopView_->move(shown);
    // Without a field being edited, only the bar moves.
    if (!scrollView_ || !textViewEditing_) return;
    // The current offset is saved so keyboardWillBeHidden can scroll back to it.
    currenOffsetY_ = scrollView_->contentOffset().y();
    const QWidget* widgetView = textViewEditing_->parentWidget();
    // This is the offset that puts the bottom of the field's widget view just above the keyboard.
    // With a widget bottom of 600, k = 300 and a scroll height of 700, the target is 200. An
    // offset of 150 scrolls to 200; an offset past 200 stays where it is.
    const double target = widgetView->y() + widgetView->height() + k - scrollView_->height();
    if (currenOffsetY_ <= target) scrollView_->setContentOffset(QPointF(0, target), true);
}

void OrderTableViewController::keyboardWillBeHidden(const Notification& notification) {
    if (scrollView_) scrollView_->setContentOffset(QPointF(0, currenOffsetY_), true);
    const double duration =
        notification.userInfo.value(Keyboard::kAnimationDurationUserInfoKey).toDouble();
    // The bar goes back to just off the bottom of the screen.
    const QPoint hidden(0, Screen::size().height());
    if (duration > 0)
        Animations::animate(keyboardTopView_, "pos", hidden, static_cast<int>(duration * 1000));
    else
        keyboardTopView_->move(hidden);
}

void OrderTableViewController::hideKeyBoard() {
    foldUpTheKeyboard();
}

void OrderTableViewController::foldUpTheKeyboard() {
    for (const QPointer<WidgetView>& widgetView : widgetViews_) {
        if (!widgetView) continue;
        // Only the direct children of each widget view are checked; when focus leaves a field, the
        // keyboard hides.
        for (QWidget* child : widgetView->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
            if (child->hasFocus()) child->clearFocus();
    }
}

void OrderTableViewController::scrollViewWillBeginDragging(ScrollView* scrollView) {
    // Drags of any other scroll view are ignored.
    if (scrollView == scrollView_) foldUpTheKeyboard();
}

void OrderTableViewController::didTouchOutTextField() {
    scrollViewWillBeginDragging(scrollView_);
}

// A tap on a widget outside its controls is the widget's own; elsewhere it folds the
// keyboard.
void OrderTableViewController::scrollViewTapped(const QPoint& pos) {
    QWidget* content = scrollView_->contentView();
    // The tap is mapped from viewport coordinates into content coordinates, then the code walks up
    // the parents until it finds a WidgetView.
    for (QWidget* hit = content->childAt(content->mapFrom(scrollView_->viewport(), pos)); hit;
         hit = hit->parentWidget()) {
        if (auto* widgetView = qobject_cast<WidgetView*>(hit)) {
            widgetView->selfTouch();
            return;
        }
    }
    foldUpTheKeyboard();
}
