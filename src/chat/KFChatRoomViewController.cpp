#include "chat/KFChatRoomViewController.h"

#include <QApplication>
#include <QFutureWatcher>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QSet>
#include <QUuid>
#include <QtConcurrent>
#include <algorithm>
#include <optional>

#include "chat/KFChatRoomGuestBookViewController.h"
#include "chat/KFChatRoomTopView.h"
#include "chat/KFChatTileView.h"
#include "chat/Util.h"
#include "chat/cells/KFChatRoomBaseCell.h"
#include "chat/cells/KFChatRoomCellFactory.h"
#include "chat/cells/KFChatRoomInvestigateCell.h"
#include "chat/cells/KFChatRoomTextCell.h"
#include "chat/cells/KFChatTextLayouts.h"
#include "chat/cells/KFTransferProgress.h"
#include "chat/files/KFFileManagerController.h"
#include "chat/input/KFChatRoomInputView.h"
#include "chat/input/KFChatRoomMoreView.h"
#include "chat/input/TCMessageManagerFaceView.h"
#include "chat/voice/KFAudioManager.h"
#include "chat/voice/KFRecordIndicatorView.h"
#include "chat/voice/PVVoiceTransform.h"
#include "kits/Camera.h"
#include "kits/ChatKit.h"
#include "kits/ImagePickerController.h"
#include "kits/MultiImagePickerController.h"
#include "kits/PhotoAlbum.h"
#include "platform/AlertController.h"
#include "platform/Animations.h"
#include "platform/AudioPlayer.h"
#include "platform/BoundTo.h"
#include "platform/EmojiLabel.h"
#include "platform/Keyboard.h"
#include "platform/NavigationBar.h"
#include "platform/NavigationController.h"
#include "platform/NavigationItem.h"
#include "platform/NotificationCenter.h"
#include "platform/RefreshHeader.h"
#include "platform/Screen.h"
#include "platform/TextView.h"
#include "platform/ViewTag.h"
#include "services/ColorHex.h"
#include "services/Fonts.h"
#include "services/HUDTool.h"
#include "services/Look.h"

namespace {
constexpr int kBarHeight = 50;
// The navigation bar and the input bar together.
constexpr int kChrome = look::kNavigationBarHeight + kBarHeight;
constexpr int kMoreHeight = 100;
constexpr int kFaceHeight = 216;
constexpr int kPickLimit = 5;
constexpr quint64 kTimeGapMs = 180000;
// The store's notices within one frame make one update.
constexpr int kUpdateDelayMs = 16;
// How many of the newest records are tried as the point after which new ones are read.
constexpr int kNewestTried = 10;
const QString kNoMore = QStringLiteral("没有更多消息");
const QString kWaiting = QStringLiteral("等待连接");
// What the room tells when a request found no connection to the service.
const QString kUnreachable = QStringLiteral("连接客服失败，请重试");
constexpr double kToastSeconds = 2.0;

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

KFChatRoomViewController::KFChatRoomViewController() {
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
    titleView_->stateInfoLabel()->setText(kWaiting);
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

    faceView_ = new TCMessageManagerFaceView(QRect(0, h, w, kFaceHeight), root);
    faceView_->hide();
    faceView_->setDelegate(this);
    connect(faceView_->sendButton(), &QPushButton::clicked, this, [this] { sendBtnAction(); });

    addView_ = new KFChatRoomMoreView(QRect(0, h, w, kMoreHeight), root);
    addView_->hide();
    connect(addView_->photoBtn(), &QPushButton::clicked, this, [this] { photoBtnAction(); });
    connect(addView_->takePicBtn(), &QPushButton::clicked, this, [this] { takePicBtnAction(); });
    connect(addView_->takeFileBtn(), &QPushButton::clicked, this, [this] { takeFileBtnAction(); });
    connect(addView_->evaluateBtn(), &QPushButton::clicked, this, [this] { evaluateBtnAction(); });

    topView_ = new KFChatRoomTopView(QRect(0, -35, w - 40, 35), root);

    // The recording overlay joins the view only while a recording runs.
    indicatorView_ = new KFRecordIndicatorView();
    indicatorView_->setGeometry((w - 150) / 2, (h - 150 - look::kNavigationBarHeight) / 2, 150,
                                150);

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

// The conversation begins on the room's first appearance, on whichever path it was opened.
void KFChatRoomViewController::beginSession() {
    if (sessionAsked_) return;
    sessionAsked_ = true;
    ChatKit::sharedInstance()->beginSession(
        peerId_,
        boundToGuiThread(this,
                         [this](bool survey) {
                             sessionBegun_ = true;
                             if (!addView_) return;
                             addView_->evaluateBtn()->setVisible(survey);
                             addView_->evaluateLabel()->setVisible(survey);
                         }),
        {});
    isPush_ = true;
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

// ---- the message list ----

void KFChatRoomViewController::getData() {
    ChatKit* kit = ChatKit::sharedInstance();
    revision_ = kit->storeRevision();
    dataArray_ = kit->newestMessages(dataNum_);
}

void KFChatRoomViewController::getInvestigateData() {
    ChatKit::sharedInstance()->surveyOptions(
        boundToGuiThread(this,
                         [this](const QList<QVariantMap>& list) { surveyOptionsLoaded(list); }),
        // Options the service did not tell are asked for again when the connection is back;
        // a refusal offers none.
        boundToGuiThread(this, [this](const QString& reason) {
            const bool untold = ChatKit::isUnreachable(reason) || reason == ChatKit::kNoAnswer;
            surveyOptionsLoaded(untold ? std::nullopt
                                       : std::optional<QList<QVariantMap>>(QList<QVariantMap>()));
        }));
}

void KFChatRoomViewController::surveyOptionsLoaded(
    const std::optional<QList<QVariantMap>>& options) {
    investigateArray_ = options;
    if (!chatTableView_) return;
    for (TableCell* cell : chatTableView_->visibleCells())
        if (auto* survey = qobject_cast<KFChatRoomInvestigateCell*>(cell))
            survey->setInvestigateArray(investigateArray_);
}

// A notice is taken at once; the ones that follow it within a frame make one update.
void KFChatRoomViewController::getNewReload() {
    if (updateTimer_.isActive()) return;
    if (reading_.isRunning()) {
        readAgain_ = true;
        return;
    }
    const qint64 since = lastUpdate_.isValid() ? lastUpdate_.elapsed() : kUpdateDelayMs;
    if (since >= kUpdateDelayMs)
        updateFromStore();
    else
        updateTimer_.start(int(kUpdateDelayMs - since));
}

void KFChatRoomViewController::reloadFromStore() {
    getData();
    reloadTableView();
}

void KFChatRoomViewController::reloadTableView() {
    if (!chatTableView_) return;
    chatTableView_->reloadData();
    scrollToEnd();
}

KFChatRoomViewController::StoreChanges KFChatRoomViewController::readStoreChanges(
    ChatKit* kit, quint64 revision, const QStringList& newestIds, int count,
    const TextLayout& layout) {
    StoreChanges read = readChangedRecords(kit, revision, newestIds, count);
    if (read.whole) return read;
    for (const ChatMessage& message : std::as_const(*read.fresh))
        if (message.kind == ChatMessageKind::kText && !KFChatTextLayouts::isLong(message))
            read.texts.insert(message.id, EmojiLabel::layOutText(message.text, layout.style,
                                                                 layout.maxWidth, layout.owner));
    return read;
}

KFChatRoomViewController::StoreChanges KFChatRoomViewController::readChangedRecords(
    ChatKit* kit, quint64 revision, const QStringList& newestIds, int count) {
    // The reads see one state of the store when it is free now; while the kit writes they
    // are made one by one.
    const ChatMessageStore::Hold hold = kit->holdStoreIfFree();
    StoreChanges read;
    read.since = revision;
    read.count = count;
    const std::optional<QList<ChatMessageStore::Change>> changes =
        kit->changedSince(revision, &read.revision);
    if (changes) {
        // Records stored after the newest one held (which may itself be gone).
        if (newestIds.isEmpty()) read.fresh = kit->newestMessages(count);
        for (const QString& id : newestIds) {
            if (read.fresh) break;
            read.fresh = kit->messagesAfter(id, count);
        }
    }
    if (!read.fresh) {
        read.revision = kit->storeRevision();
        read.fresh = kit->newestMessages(count);
        read.whole = true;
        return read;
    }
    // Records that were there before: each as it is now, or none when it has gone.
    QSet<QString> handled;
    for (const ChatMessage& message : std::as_const(*read.fresh)) handled.insert(message.id);
    for (const ChatMessageStore::Change& change : *changes) {
        if (handled.contains(change.id)) continue;
        handled.insert(change.id);
        // A record new since `revision` is among the fresh ones or older than the list.
        if (!change.inserted) read.changed.append({change.id, kit->message(change.id)});
    }
    return read;
}

void KFChatRoomViewController::updateFromStore() {
    updateTimer_.stop();
    lastUpdate_.start();
    if (!chatTableView_) {
        reloadFromStore();
        return;
    }
    if (reading_.isRunning()) {
        readAgain_ = true;
        return;
    }
    QStringList newestIds;
    for (qsizetype i = 0; i < std::min<qsizetype>(kNewestTried, dataArray_.size()); ++i)
        newestIds.append(dataArray_[i].id);
    // A worker reads the store: a record may be megabytes long, and the kit may be writing
    // (a burst comes in). It lays the new texts out too.
    const TextLayout layout{KFChatRoomTextCell::textStyle(), KFChatRoomTextCell::maxTextWidth(),
                            thread()};
    reading_.setFuture(QtConcurrent::run(&KFChatRoomViewController::readStoreChanges,
                                         ChatKit::sharedInstance(), revision_, newestIds, dataNum_,
                                         layout));
}

void KFChatRoomViewController::storeRead() {
    if (reading_.isCanceled() || !reading_.future().isValid()) return;
    applyStoreChanges(reading_.result());
    if (std::exchange(readAgain_, false)) getNewReload();
}

void KFChatRoomViewController::applyStoreChanges(const StoreChanges& read) {
    // A list read whole, or read for a list that has been read anew or been given older
    // pages since, is taken whole.
    if (read.whole || read.count != dataNum_ || read.since != revision_) {
        if (read.whole && read.count == dataNum_) {
            revision_ = read.revision;
            dataArray_ = *read.fresh;
            reloadTableView();
        } else {
            reloadFromStore();
        }
        return;
    }
    revision_ = read.revision;
    const QList<ChatMessage>& fresh = *read.fresh;
    ChatKit* kit = ChatKit::sharedInstance();
    for (const ChatMessage& message : fresh) {
        const std::shared_ptr<const LaidOutText> text = read.texts.value(message.id);
        if (!text) continue;
        textHeights_.insert(message.id, {message.textKey(), text->size.height()});
        KFChatTextLayouts::shared().keep(message, text);
    }

    // Held records that changed or went.
    const int oldCount = int(dataArray_.size());
    QList<int> goneRows;
    QStringList updated;
    for (const auto& change : read.changed) {
        const QString& id = change.first;
        const auto held = std::find_if(dataArray_.cbegin(), dataArray_.cend(),
                                       [&id](const ChatMessage& m) { return m.id == id; });
        if (held == dataArray_.cend()) continue;
        const int index = int(held - dataArray_.cbegin());
        if (const std::optional<ChatMessage>& record = change.second) {
            dataArray_[index] = *record;
            updated.append(id);
        } else {
            goneRows.append(oldCount - 1 - index);
        }
    }
    // From the top row down, that is from the highest index of the list on.
    std::sort(goneRows.begin(), goneRows.end());
    for (int row : std::as_const(goneRows)) {
        textHeights_.remove(dataArray_[oldCount - 1 - row].id);
        dataArray_.removeAt(oldCount - 1 - row);
    }
    for (auto it = fresh.crbegin(); it != fresh.crend(); ++it) dataArray_.prepend(*it);

    // Beyond `_dataNum` the oldest leave; a list that lost records takes older ones.
    QList<int> deleted = goneRows;
    int trimmed = int(dataArray_.size()) - dataNum_;
    for (int row = 0; trimmed > 0 && row < oldCount; ++row) {
        if (std::binary_search(goneRows.cbegin(), goneRows.cend(), row)) continue;
        textHeights_.remove(dataArray_.last().id);
        dataArray_.removeLast();
        deleted.append(row);
        --trimmed;
    }
    int filled = 0;
    if (!goneRows.isEmpty() && !dataArray_.isEmpty() && dataArray_.size() < dataNum_) {
        const auto older =
            kit->messagesBefore(dataArray_.last().id, dataNum_ - int(dataArray_.size()));
        if (older) {
            dataArray_.append(*older);
            filled = int(older->size());
        }
    }

    const int count = int(dataArray_.size());
    QList<int> inserted;
    for (int row = 0; row < filled; ++row) inserted.append(row);
    for (int row = count - int(fresh.size()); row < count; ++row) inserted.append(row);
    // Changed records, and rows whose row above changed (their time line may have).
    QList<int> reloaded;
    for (const QString& id : std::as_const(updated)) {
        const auto held = std::find_if(dataArray_.cbegin(), dataArray_.cend(),
                                       [&id](const ChatMessage& m) { return m.id == id; });
        if (held != dataArray_.cend()) reloaded.append(count - 1 - int(held - dataArray_.cbegin()));
    }
    std::sort(deleted.begin(), deleted.end());
    for (int row : std::as_const(deleted)) {
        const int before =
            int(std::lower_bound(deleted.cbegin(), deleted.cend(), row) - deleted.cbegin());
        reloaded.append(row - before + filled);
    }
    if (!deleted.isEmpty() || filled > 0) reloaded.append(filled);
    reloaded.erase(std::remove_if(reloaded.begin(), reloaded.end(),
                                  [&](int row) {
                                      return row < 0 || row >= count ||
                                             std::binary_search(inserted.cbegin(), inserted.cend(),
                                                                row);
                                  }),
                   reloaded.end());
    chatTableView_->updateRowsInSection(0, deleted, inserted, reloaded);
    refreshTimeTexts();
    scrollToEnd();
}

void KFChatRoomViewController::refreshTimeTexts() {
    for (TableCell* cell : chatTableView_->visibleCells())
        if (auto* chatCell = qobject_cast<KFChatRoomBaseCell*>(cell)) chatCell->refreshTime();
}

void KFChatRoomViewController::scrollToEnd() {
    if (dataArray_.isEmpty() || !chatTableView_) return;
    chatTableView_->scrollToRowAtIndexPath(
        IndexPath::indexPathForRow(int(dataArray_.size()) - 1, 0), TableView::ScrollPositionNone,
        false);
}

void KFChatRoomViewController::Refresh() {
    RefreshHeader* header = chatTableView_->refreshHeader();
    if (dataNum_ > dataArray_.size() && !noMoreMessages_) {
        noMoreMessages_ = true;
        for (auto state : {RefreshControl::Idle, RefreshControl::Pulling,
                           RefreshControl::Refreshing, RefreshControl::NoMoreData})
            header->setTitle(kNoMore, state);
    }
    dataNum_ = dataNum_ > std::numeric_limits<int>::max() - kFirstCount ? dataNum_
                                                                        : dataNum_ + kFirstCount;
    loadOlder();
    header->endRefreshing();
}

void KFChatRoomViewController::loadOlder() {
    // Changes still waiting are taken first, so that the older records join a current list.
    if (updateTimer_.isActive()) updateFromStore();
    if (dataArray_.isEmpty()) {
        getData();
        chatTableView_->reloadData();
        return;
    }
    const auto older = ChatKit::sharedInstance()->messagesBefore(dataArray_.last().id,
                                                                 dataNum_ - int(dataArray_.size()));
    if (!older) {
        getData();
        chatTableView_->reloadData();
        return;
    }
    if (older->isEmpty()) return;
    dataArray_.append(*older);
    QList<int> inserted;
    for (int row = 0; row < older->size(); ++row) inserted.append(row);
    // The row that was first now follows them: its time line may change.
    chatTableView_->updateRowsInSection(0, {}, inserted, {int(older->size())});
}

int KFChatRoomViewController::numberOfRowsInSection(TableView*, int) {
    return int(dataArray_.size());
}

bool KFChatRoomViewController::showsTime(int row) const {
    if (row <= 0) return true;
    const int count = int(dataArray_.size());
    if (row >= count) return false;
    const qint64 time = Util::longLongValue(dataArray_[count - 1 - row].createTime);
    const qint64 above = Util::longLongValue(dataArray_[count - row].createTime);
    return quint64(time) - quint64(above) >= kTimeGapMs;
}

TableCell* KFChatRoomViewController::cellForRowAtIndexPath(TableView* tableView,
                                                           const IndexPath& indexPath) {
    const int count = int(dataArray_.size());
    const ChatMessage message = indexPath.row >= 0 && indexPath.row < count
                                    ? dataArray_[count - 1 - indexPath.row]
                                    : ChatMessage();
    const QString className = KFChatRoomCellFactory::classNameForKind(message.kind);
    auto* cell =
        qobject_cast<KFChatRoomBaseCell*>(tableView->dequeueReusableCellWithIdentifier(className));
    if (!cell) cell = KFChatRoomCellFactory::createCellWithClassName(className, message, indexPath);
    cell->timeLabel()->setHidden(!showsTime(indexPath.row));
    cell->setSelectionStyle(TableCell::SelectionStyleNone);
    if (auto* survey = qobject_cast<KFChatRoomInvestigateCell*>(cell))
        survey->setInvestigateArray(investigateArray_);
    cell->setData(message);
    if (message.kind == ChatMessageKind::kFile)
        cell->setProgress(KFTransferProgress::shared().fraction(message.id));
    return cell;
}

qreal KFChatRoomViewController::heightForRowAtIndexPath(TableView*, const IndexPath& indexPath) {
    const int count = int(dataArray_.size());
    if (indexPath.row < 0 || indexPath.row >= count) return 0;
    const ChatMessage& message = dataArray_[count - 1 - indexPath.row];
    const int base = showsTime(indexPath.row) ? 45 : 15;
    if (message.kind == ChatMessageKind::kText) return qMax(base + textHeight(message) + 21, 65);
    if (message.kind == ChatMessageKind::kVoice) return base + 45;
    if (message.kind == ChatMessageKind::kImage) return base + 140;
    if (message.kind == ChatMessageKind::kInvestigate) return base + 145;
    if (message.kind == ChatMessageKind::kFile) return base + 100;
    return base;
}

int KFChatRoomViewController::textHeight(const ChatMessage& message) {
    const auto kept = textHeights_.constFind(message.id);
    if (kept != textHeights_.constEnd() && kept->key == message.textKey()) return kept->height;
    int height = 0;
    if (KFChatTextLayouts::isLong(message)) {
        // Until a worker has laid the text out the row is as low as a row can be.
        const auto laidOut = KFChatTextLayouts::shared().laidOut(message);
        if (!laidOut) return 0;
        height = laidOut->size.height();
    } else {
        if (!measureLabel_) measureLabel_.reset(KFChatRoomTextCell::makeTextLabel());
        measureLabel_->setEmojiText(message.text);
        height = measureLabel_->sizeThatFits(KFChatRoomTextCell::maxTextWidth()).height();
        measureLabel_->setEmojiText(QString());
    }
    textHeights_.insert(message.id, {message.textKey(), height});
    return height;
}

void KFChatRoomViewController::textLaidOut(const QString& messageId) {
    if (!chatTableView_) return;
    const int count = int(dataArray_.size());
    for (int index = 0; index < count; ++index) {
        if (dataArray_[index].id != messageId) continue;
        textHeights_.remove(messageId);
        chatTableView_->updateRowsInSection(0, {}, {}, {count - 1 - index});
        scrollToEnd();
        return;
    }
}

// ---- keyboard and panels ----

void KFChatRoomViewController::keyboardFrameChange(const QRect& end) {
    if (!chatInputView_) return;
    const int w = Screen::width();
    const int h = Screen::height();
    constexpr int kDuration = 300;
    if (end.top() == h) {
        Animations::animate(chatInputView_, "geometry", QRect(0, h - kChrome, w, kBarHeight),
                            kDuration);
        Animations::animate(chatTableView_, "geometry", QRect(0, 0, w, h - kChrome), kDuration);
        return;
    }
    const int k = end.height();
    Animations::animate(chatInputView_, "geometry", QRect(0, h - kChrome - k, w, kBarHeight),
                        kDuration);
    Animations::animate(chatTableView_, "geometry", QRect(0, 0, w, h - kChrome - k), kDuration,
                        [this] { scrollToEnd(); });
    scrollToEnd();
}

void KFChatRoomViewController::hideKeyboard() {
    TextView* field = chatInputView_->inputView();
    field->clearFocus();
    Keyboard::setInputView(field, nullptr);
}

void KFChatRoomViewController::voiceBtnAction() {
    TextView* field = chatInputView_->inputView();
    if (chatInputView_->RecordBtn()->isHidden()) {
        chatInputView_->showRecordButton(true);
        field->clearFocus();
    } else {
        chatInputView_->showRecordButton(false);
        Keyboard::reloadInputViews(field);
    }
}

void KFChatRoomViewController::faceBtnAction() {
    TextView* field = chatInputView_->inputView();
    if (ViewTag::tag(chatInputView_->faceButton()) == KFChatRoomInputView::kEmotionClosed) {
        chatInputView_->showEmotionView(true);
        Keyboard::setInputView(field, faceView_);
    } else {
        chatInputView_->showEmotionView(false);
        Keyboard::setInputView(field, nullptr);
    }
    const bool had = field->hasFocus();
    field->setFocus();
    if (had) Keyboard::reloadInputViews(field);
}

void KFChatRoomViewController::addBtnAction() {
    TextView* field = chatInputView_->inputView();
    if (ViewTag::tag(chatInputView_->addButton()) == KFChatRoomInputView::kMoreClosed) {
        chatInputView_->showMoreView(true);
        Keyboard::setInputView(field, addView_);
        const bool had = field->hasFocus();
        field->setFocus();
        if (had) Keyboard::reloadInputViews(field);
    } else {
        chatInputView_->showMoreView(false);
        field->clearFocus();
    }
}

// ---- sending ----

bool KFChatRoomViewController::shouldChangeText(const QString& replacement) {
    if (replacement != QStringLiteral("\n")) return true;
    sendText();
    return false;
}

void KFChatRoomViewController::sendBtnAction() {
    sendText();
}

void KFChatRoomViewController::sendText() {
    TextView* field = chatInputView_->inputView();
    const QString text = field->text();
    if (text.isEmpty()) return;
    ChatKit::sharedInstance()->sendText(text, {}, {});
    field->setText(QString());
}

void KFChatRoomViewController::SendTheFaceStr(const QString& faceStr, bool isDelete) {
    TextView* field = chatInputView_->inputView();
    const QString text = field->text();
    if (!isDelete) {
        field->setText(text + faceStr);
    } else if (!text.isEmpty()) {
        field->setText(text.left(text.size() - 1));
    }
}

void KFChatRoomViewController::sendImage(const QImage& image) {
    ChatKit::sharedInstance()->sendImage(image, {}, {});
}

void KFChatRoomViewController::photoBtnAction() {
    if (!ImagePickerController::isSourceTypeAvailable(ImagePickerController::SourceType::Camera))
        return;
    auto* picker = new ImagePickerController();
    picker->setSourceType(ImagePickerController::SourceType::Camera);
    picker->setAllowsEditing(true);
    picker->onFinishPicking =
        boundTo(this, [this](ImagePickerController*, const ImagePickerController::MediaInfo& info) {
            const QImage original = info.originalImage;
            dismissViewController(true);
            PhotoAlbum::writeImage(original, this, {});
            sendImage(original);
        });
    picker->onCancel =
        boundTo(this, [this](ImagePickerController*) { dismissViewController(true); });
    presentViewController(picker, true);
}

void KFChatRoomViewController::takePicBtnAction() {
    auto* picker = new MultiImagePickerController(kPickLimit);
    const auto finish = boundTo(this, [this](const QList<QImage>& images) {
        dismissViewController(true);
        for (const QImage& image : images) sendImage(image);
    });
    presentViewController(picker, true,
                          boundTo(picker, [picker, finish] { picker->onFinishPicking = finish; }));
}

void KFChatRoomViewController::takeFileBtnAction() {
    if (NavigationController* nav = navigationController())
        nav->pushViewController(new KFFileManagerController(), true);
}

void KFChatRoomViewController::sendFileMessageWithName(const QString& name, const QString& size,
                                                       const QString& path) {
    // The kit names the message when it takes the file; its progress reaches the GUI
    // thread after that.
    auto id = std::make_shared<QString>();
    *id = ChatKit::sharedInstance()->sendFile(
        name, path, size,
        [id](float fraction) {
            QMetaObject::invokeMethod(
                QCoreApplication::instance(),
                [id, fraction] { KFTransferProgress::shared().setFraction(*id, fraction); },
                Qt::QueuedConnection);
        },
        {}, boundToGuiThread(this, [this](const QString& why) { fileNotSent(why); }));
}

// A file the kit did not take makes no row: the room says why.
void KFChatRoomViewController::fileNotSent(const QString& reason) {
    if (reason == ChatKit::kFileTooLarge)
        HUDTool::showErrorOnTheWindow(QStringLiteral("文件超过10M，无法发送"), kToastSeconds);
    else if (reason == ChatKit::kFileMissing)
        HUDTool::showErrorOnTheWindow(QStringLiteral("文件不存在，无法发送"), kToastSeconds);
}

// ---- voice ----

void KFChatRoomViewController::changeButtonStatus(bool held) {
    chatInputView_->setRecordButtonHeld(held);
}

void KFChatRoomViewController::RecordBtnBegin() {
    changeButtonStatus(true);
    indicatorView_->setParent(view());
    indicatorView_->show();
    indicatorView_->raise();
    KFAudioManager& audio = KFAudioManager::sharedInstance();
    audio.setRecordUpdateImage(boundTo(indicatorView_, [indicator = indicatorView_] {
        indicator->updateImageWithPower(KFAudioManager::sharedInstance().pickMaxRecordPower());
    }));
    // At the time limit the recording is sent as a release would send it.
    audio.setRecordTimeOutAction(boundTo(this, [this] {
        if (recording_) RecordBtnEnd();
    }));
    recording_ = true;
    audio.beginRecordWithFileName(QUuid::createUuid().toString(QUuid::WithoutBraces));
    audio.startTimer();
}

void KFChatRoomViewController::RecordBtnExit() {
    if (recording_) indicatorView_->dragAction(true);
}

void KFChatRoomViewController::RecordBtnEnter() {
    if (recording_) indicatorView_->dragAction(false);
}

void KFChatRoomViewController::cancelRecord() {
    if (!recording_) return;
    recording_ = false;
    indicatorView_->setParent(nullptr);
    indicatorView_->dragAction(false);
    changeButtonStatus(false);
    KFAudioManager::sharedInstance().endRecord();
}

void KFChatRoomViewController::RecordBtnEnd() {
    if (!recording_) return;
    recording_ = false;
    changeButtonStatus(false);
    indicatorView_->setParent(nullptr);
    indicatorView_->dragAction(false);
    KFAudioManager& audio = KFAudioManager::sharedInstance();
    const double seconds = audio.currentTime();
    audio.endRecord();
    if (seconds < 1.0) return;
    const QString recording = KFAudioManager::documentsPath(audio.audioFileName());
    if (recording.isEmpty()) return;
    const QString mp3Name = audio.audioFileName() + ".mp3";
    // The MP3 encoding takes a worker. A voice message goes only with its MP3 (a failed
    // conversion sends nothing), and it goes also when the room has closed meanwhile.
    auto* encoding = new QFutureWatcher<std::optional<QString>>(ChatKit::sharedInstance());
    connect(encoding, &QFutureWatcherBase::finished, encoding, [encoding, mp3Name] {
        encoding->deleteLater();
        if (const std::optional<QString> duration = encoding->result())
            sendAudio(mp3Name, *duration);
    });
    encoding->setFuture(QtConcurrent::run([recording]() -> std::optional<QString> {
        if (PVVoiceTransform::stransformToMp3ByUrlWithUrl(recording).isEmpty()) return std::nullopt;
        QString error;
        const auto player = AudioPlayer::create(recording, &error);
        return player ? QString::number(player->duration(), 'f', 0) : QString();
    }));
}

void KFChatRoomViewController::sendAudio(const QString& mp3Name, const QString& duration) {
    ChatKit::sharedInstance()->sendVoice(mp3Name, duration, {}, {});
}

// ---- survey ----

void KFChatRoomViewController::showSurveyPrompt(bool sheet) {
    auto* alert = sheet ? new AlertController(QString(), QStringLiteral("满意度评价"),
                                              AlertController::Style::ActionSheet)
                        : new AlertController(QStringLiteral("评价"), QString());
    for (const QVariantMap& option : investigateArray()) {
        const QString name = option.value("name").toString();
        const QString value = option.value("value").toString();
        alert->addAction(name, AlertController::ActionStyle::Default,
                         [name, value](int, const QString&) {
                             ChatKit::sharedInstance()->submitSurvey(name, value, {}, {});
                         });
    }
    alert->addAction(QStringLiteral("取消"), sheet ? AlertController::ActionStyle::Destructive
                                                   : AlertController::ActionStyle::Cancel);
    alert->show();
}

void KFChatRoomViewController::evaluateBtnAction() {
    showSurveyPrompt(false);
}

void KFChatRoomViewController::customInvestigate() {
    if (isOnScreen()) showSurveyPrompt(true);
}

// ---- agent state ----

void KFChatRoomViewController::showState(const QString& text) {
    agentState_ = text;
    titleView_->stateInfoLabel()->setText(text);
}

void KFChatRoomViewController::robotAction() {
    if (!titleView_) return;
    showState(QStringLiteral("机器人客服"));
    manualButotn_->show();
}

void KFChatRoomViewController::customOnline() {
    if (!titleView_) return;
    showState(QStringLiteral("客服在线"));
    manualButotn_->hide();
}

void KFChatRoomViewController::customClaim() {
    customOnline();
}

void KFChatRoomViewController::customOffline() {
    if (!titleView_) return;
    showState(QStringLiteral("客服离线"));
    manualButotn_->show();
    showGuestBookViewController();
}

void KFChatRoomViewController::customFinish() {
    if (!titleView_) return;
    showState(QStringLiteral("客服结束会话"));
}

void KFChatRoomViewController::connectionLost() {
    if (titleView_) titleView_->stateInfoLabel()->setText(kWaiting);
}

// The agent state from before the drop shows again; what could not be asked of the
// service without a connection (the conversation, the survey's options) is asked now.
void KFChatRoomViewController::connectionBack() {
    if (!titleView_) return;
    titleView_->stateInfoLabel()->setText(agentState_.isEmpty() ? kWaiting : agentState_);
    if (sessionAsked_ && !sessionBegun_) {
        sessionAsked_ = false;
        beginSession();
    }
    if (!investigateArray_ || investigateArray_->isEmpty()) getInvestigateData();
}

// Only the service's refusal means that no agent is online; a request that found no
// connection says so.
void KFChatRoomViewController::customClick() {
    ChatKit::sharedInstance()->transferToHuman(
        {}, boundToGuiThread(this, [this](const QString& reason) {
            if (ChatKit::isUnreachable(reason))
                HUDTool::showErrorOnTheWindow(kUnreachable, kToastSeconds);
            else
                showGuestBookViewController();
        }));
}

void KFChatRoomViewController::showGuestBookViewController() {
    // A room that has left the screen presents nothing.
    if (!isOnScreen()) return;
    auto* alert =
        new AlertController(QStringLiteral("提示"), QStringLiteral("客服不在线，请输入留言信息"));
    alert->addAction(QStringLiteral("留言"), AlertController::ActionStyle::Default,
                     boundTo(this, [this](int, const QString&) {
                         auto* book = new KFChatRoomGuestBookViewController();
                         book->setPeerId(peerId_);
                         if (NavigationController* nav = navigationController())
                             nav->pushViewController(book, true);
                     }));
    alert->addAction(QStringLiteral("退出"), AlertController::ActionStyle::Cancel,
                     boundTo(this, [this](int, const QString&) { logoutAction(); }));
    alert->show();
}

void KFChatRoomViewController::logoutAction() {
    ChatKit::sharedInstance()->logout();
    isPush_ = false;
    if (NavigationController* nav = navigationController()) nav->popViewController(true);
}
