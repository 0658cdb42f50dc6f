// The chat room's views and life: the table, the input bar and its panels, the bar buttons,
// the store's and the service's notices heard, the session begun on the first appearance.
// The room's other jobs each have a file of their own: ...Store.cpp (the list kept up with
// the store), ...Rows.cpp (cells, heights, time lines), ...Input.cpp (keyboard, panels,
// text), ...Files.cpp (pictures and files sent), ...Voice.cpp (recording), ...Survey.cpp
// and ...Connection.cpp (agent state, human agent, guest book, signing out).
#include "chat/KFChatRoomViewController.h"

#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>

#include "chat/KFChatRoomSupport.h"
#include "chat/KFChatRoomTopView.h"
#include "chat/KFChatTileView.h"
#include "chat/cells/KFChatTextLayouts.h"
#include "chat/input/KFChatRoomInputView.h"
#include "chat/voice/KFAudioManager.h"
#include "chat/voice/KFRecordIndicatorView.h"
#include "kits/ChatKit.h"
#include "platform/Keyboard.h"
#include "platform/NavigationBar.h"
#include "platform/NavigationController.h"
#include "platform/NavigationItem.h"
#include "platform/NotificationCenter.h"
#include "platform/RefreshHeader.h"
#include "platform/Screen.h"
#include "platform/TextView.h"
#include "services/ColorHex.h"
#include "services/Fonts.h"
#include "services/Look.h"

namespace {
using chatroom::kBarHeight;
using chatroom::kChrome;

QPushButton* barButton(const QString& title) {
    auto* button = new QPushButton(title);
    button->setFocusPolicy(Qt::NoFocus);
    button->setFixedSize(60, 30);
    button->setFont(Fonts::systemFont(look::kHeadlineFontSize));
    button->setStyleSheet(
        QStringLiteral("QPushButton { color: white; border: none; background: transparent; }"));
    return button;
}

// The touches of the hold-to-talk button: down, the finger leaving and coming back, and
// the release inside or outside it.
class HoldWatcher : public QObject {
public:
    struct Handlers {
        std::function<void()> down, exit, enter, upInside, upOutside;
    };
    HoldWatcher(QWidget* button, Handlers handlers)
        : QObject(button), handlers_(std::move(handlers)) {
        button->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        auto* button = static_cast<QWidget*>(watched);
        switch (event->type()) {
            case QEvent::MouseButtonPress:
                inside_ = true;
                handlers_.down();
                break;
            case QEvent::MouseMove: {
                const bool now =
                    button->rect().contains(static_cast<QMouseEvent*>(event)->position().toPoint());
                if (now != inside_) {
                    inside_ = now;
                    now ? handlers_.enter() : handlers_.exit();
                }
                break;
            }
            case QEvent::MouseButtonRelease:
                button->rect().contains(static_cast<QMouseEvent*>(event)->position().toPoint())
                    ? handlers_.upInside()
                    : handlers_.upOutside();
                break;
            default:
                break;
        }
        return false;
    }

private:
    Handlers handlers_;
    bool inside_ = false;
};

// Hides the keyboard on any tap on the table, without taking the tap from the table.
class TapWatcher : public QObject {
public:
    TapWatcher(QObject* parent, std::function<void()> onTap)
        : QObject(parent), onTap_(std::move(onTap)) {}

protected:
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::MouseButtonRelease) onTap_();
        return false;
    }

private:
    std::function<void()> onTap_;
};
}  // namespace

KFChatRoomViewController::KFChatRoomViewController()
    : KFChatRoomViewController(ChatKit::sharedInstance()) {}

KFChatRoomViewController::KFChatRoomViewController(const ChatStoreReader* store) : store_(store) {
    updateTimer_.setSingleShot(true);
    connect(&updateTimer_, &QTimer::timeout, this, [this] { updateFromStore(); });
    connect(&reading_, &QFutureWatcherBase::finished, this, [this] { storeRead(); });
    auto& center = NotificationCenter::defaultCenter();
    center.addObserver(this, Keyboard::kWillChangeFrameNotification, [this](const Notification& n) {
        keyboardFrameChange(Keyboard::frameEnd(n));
    });
    center.addObserver(this, ChatKit::kMsgReload, [this](const Notification&) { getNewReload(); });
    center.addObserver(this, ChatKit::kRobotService,
                       [this](const Notification&) { robotAction(); });
    center.addObserver(this, ChatKit::kCustomOnline,
                       [this](const Notification&) { customOnline(); });
    center.addObserver(this, ChatKit::kCustomOffline,
                       [this](const Notification&) { customOffline(); });
    center.addObserver(this, ChatKit::kCustomClaim, [this](const Notification&) { customClaim(); });
    center.addObserver(this, ChatKit::kCustomFinish,
                       [this](const Notification&) { customFinish(); });
    center.addObserver(this, ChatKit::kDisconnected,
                       [this](const Notification&) { connectionLost(); });
    center.addObserver(this, ChatKit::kReconnected,
                       [this](const Notification&) { connectionBack(); });
}

KFChatRoomViewController::~KFChatRoomViewController() {
    // A worker still reading the store finishes before the room goes.
    reading_.waitForFinished();
    // The panels may lie in the window as the keyboard; they go with the room.
    delete faceView_.data();
    delete addView_.data();
    if (recording_) KFAudioManager::sharedInstance().endRecord();
    if (indicatorView_ && !indicatorView_->parent()) delete indicatorView_;
}

void KFChatRoomViewController::viewDidLoad() {
    RootViewController::viewDidLoad();
    view()->setAttribute(Qt::WA_StyledBackground, true);
    view()->setStyleSheet(QString("background: %1;").arg(look::kChatBackground));
    titleView_ = new KFChatTileView(QRect(0, 0, 150, 44));
    titleView_->nameLabel()->setText(QStringLiteral("客服"));
    titleView_->stateInfoLabel()->setText(chatroom::waitingText());
    NavigationItem::of(this).titleView = titleView_;
    dataArray_.clear();
    if (dataNum_ == 0) dataNum_ = kFirstCount;
    createUI();
    connect(&KFChatTextLayouts::shared(), &KFChatTextLayouts::ready, this,
            [this](const QString& messageId) { textLaidOut(messageId); });
    getData();
    // The table may have laid out its rows while it was built, before the records were read.
    chatTableView_->reloadData();
    getInvestigateData();
    scrollToEnd();
}

void KFChatRoomViewController::createUI() {
    const int w = Screen::width();
    const int h = Screen::height();
    QWidget* root = view();

    chatTableView_ = new TableView(TableView::StylePlain, root);
    chatTableView_->setObjectName(QStringLiteral("chatTableView"));
    chatTableView_->setGeometry(0, 0, w, h - kChrome);
    chatTableView_->setBackgroundColor(QColor(248, 248, 255));
    chatTableView_->setSeparatorStyle(TableView::SeparatorStyleNone);
    chatTableView_->setDataSource(this);
    chatTableView_->setDelegate(this);
    chatTableView_->setRefreshHeader(new RefreshHeader([this] { Refresh(); }));

    chatInputView_ = new KFChatRoomInputView(QRect(0, h - kChrome, w, kBarHeight), root);
    connect(chatInputView_->voiceButton(), &QPushButton::clicked, this,
            [this] { voiceBtnAction(); });
    connect(chatInputView_->faceButton(), &QPushButton::clicked, this, [this] { faceBtnAction(); });
    connect(chatInputView_->addButton(), &QPushButton::clicked, this, [this] { addBtnAction(); });
    chatInputView_->inputView()->setShouldChangeText(
        [this](qsizetype, qsizetype, const QString& text) { return shouldChangeText(text); });

    // The emoji keyboard, the more panel and the recording overlay are made when first
    // shown (...Input.cpp, ...Voice.cpp): the first frame shows none of them.
    topView_ = new KFChatRoomTopView(QRect(0, -35, w - 40, 35), root);

    new HoldWatcher(
        chatInputView_->RecordBtn(),
        {[this] { RecordBtnBegin(); }, [this] { RecordBtnExit(); }, [this] { RecordBtnEnter(); },
         [this] { RecordBtnEnd(); }, [this] { cancelRecord(); }});

    manualButotn_ = barButton(QStringLiteral("转人工"));
    manualButotn_->setObjectName(QStringLiteral("manualButotn"));
    connect(manualButotn_, &QPushButton::clicked, this, [this] { customClick(); });
    NavigationItem::of(this).rightBarButtonItem = manualButotn_;
    logoutButton_ = barButton(QStringLiteral("注销"));
    logoutButton_->setObjectName(QStringLiteral("logoutButton"));
    connect(logoutButton_, &QPushButton::clicked, this, [this] { logoutAction(); });
    NavigationItem::of(this).leftBarButtonItem = logoutButton_;

    auto* watcher = new TapWatcher(this, [this] { hideKeyboard(); });
    chatTableView_->installEventFilter(watcher);
    chatTableView_->viewport()->installEventFilter(watcher);
}

void KFChatRoomViewController::viewWillAppear(bool animated) {
    RootViewController::viewWillAppear(animated);
    if (NavigationController* nav = navigationController()) {
        nav->setNavigationBarHidden(false);
        nav->navigationBar()->setBarTintColor(colorHex::colorWithHexString(look::kBrandOrange));
        nav->navigationBar()->setTintColor(Qt::white);
    }
    if (!observesInvestigate_) {
        observesInvestigate_ = true;
        NotificationCenter::defaultCenter().addObserver(
            this, ChatKit::kInvestigate, [this](const Notification&) { customInvestigate(); });
    }
}

void KFChatRoomViewController::viewDidAppear(bool animated) {
    RootViewController::viewDidAppear(animated);
    beginSession();
}

void KFChatRoomViewController::viewWillDisappear(bool animated) {
    RootViewController::viewWillDisappear(animated);
    if (chatInputView_ && chatInputView_->inputView()->hasFocus()) hideKeyboard();
}

bool KFChatRoomViewController::isOnScreen() const {
    NavigationController* nav = navigationController();
    return nav && nav->topViewController() == this && isViewLoaded() &&
           const_cast<KFChatRoomViewController*>(this)->view()->isVisible();
}
