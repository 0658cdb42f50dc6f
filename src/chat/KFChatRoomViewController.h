#pragma once
#include <QElapsedTimer>
#include <QFutureWatcher>
#include <QHash>
#include <QList>
#include <QPointer>
#include <QTimer>
#include <QVariantMap>
#include <memory>
#include <optional>

#include "chat/files/KFFileMessageSender.h"
#include "chat/input/KFChatRoomMoreView.h"
#include "chat/input/TCMessageManagerFaceView.h"
#include "chat/input/TCMessageManagerFaceViewDelegate.h"
#include "kits/ChatMessage.h"
#include "platform/EmojiLabel.h"
#include "platform/TableView.h"
#include "shell/RootViewController.h"

class ChatStoreReader;
class KFChatRoomInputView;
class KFChatRoomTopView;
class KFChatTileView;
class KFRecordIndicatorView;
class QPushButton;

// The customer-service chat room: the conversation in the chat kit's store as a table of
// rows, the input bar with its emoji and more panels as replacement keyboards, the agent
// state in the title, "转人工" and "注销". All traffic goes through the chat kit; a row
// appears only when the kit has stored its message and posted "chatMsgReload".
class KFChatRoomViewController : public RootViewController,
                                 public TableViewDataSource,
                                 public TableViewDelegate,
                                 public TCMessageManagerFaceViewDelegate,
                                 public KFFileMessageSender {
    Q_OBJECT
public:
    static constexpr int kFirstCount = 10;

    // The room follows the chat kit's store, or the store that `store` reads (it outlives
    // the room and its reads).
    KFChatRoomViewController();
    explicit KFChatRoomViewController(const ChatStoreReader* store);
    ~KFChatRoomViewController() override;

    QString peerId() const { return peerId_; }
    void setPeerId(const QString& peerId) { peerId_ = peerId; }
    bool isPush() const { return isPush_; }
    void setIsPush(bool isPush) { isPush_ = isPush; }

    KFChatTileView* titleView() const { return titleView_; }
    TableView* chatTableView() const { return chatTableView_; }
    KFChatRoomInputView* chatInputView() const { return chatInputView_; }
    // The emoji keyboard, the more panel and the recording overlay are made when first
    // shown (the buttons that show them); none before.
    TCMessageManagerFaceView* faceView() const { return faceView_; }
    KFChatRoomMoreView* addView() const { return addView_; }
    KFChatRoomTopView* topView() const { return topView_; }
    KFRecordIndicatorView* indicatorView() const { return indicatorView_; }
    QPushButton* manualButotn() const { return manualButotn_; }
    QPushButton* logoutButton() const { return logoutButton_; }
    // The records shown, newest first, and how many are asked of the store.
    const QList<ChatMessage>& dataArray() const { return dataArray_; }
    int dataNum() const { return dataNum_; }
    // The survey's options; empty also while they load.
    QList<QVariantMap> investigateArray() const {
        return investigateArray_.value_or(QList<QVariantMap>());
    }

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewDidAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;

    // A picked file (path relative to Documents) sent through the kit.
    void sendFileMessageWithName(const QString& name, const QString& size,
                                 const QString& path) override;
    void fileNotSent(const QString& reason) override;
    void SendTheFaceStr(const QString& faceStr, bool isDelete) override;

    // Table data and rows.
    int numberOfRowsInSection(TableView* tableView, int section) override;
    TableCell* cellForRowAtIndexPath(TableView* tableView, const IndexPath& indexPath) override;
    qreal heightForRowAtIndexPath(TableView* tableView, const IndexPath& indexPath) override;
    // Whether the row shows its time line: the first row, and a row three minutes or more
    // after the one above it (or older than it).
    bool showsTime(int row) const;

    // Whether the room is on screen now (the top of its stack, shown).
    bool isOnScreen() const;

private:
    // The views (KFChatRoomViewController.cpp).
    void createUI();

    // The list kept up with the store (...Store.cpp).
    void getData();
    // Brings the list and the table up to the store's changes since they were last read:
    // new records join at the bottom, changed ones are replaced, removed ones go, and the
    // oldest leave the list beyond `_dataNum`; only rows that changed are measured.
    void updateFromStore();
    void reloadFromStore();
    // What the store tells of its changes since `revision`, for a list of `count` whose
    // newest records are `newestIds`, read on a worker, with the fresh texts laid out.
    struct StoreChanges {
        // The revision read from, and the one read.
        quint64 since = 0;
        quint64 revision = 0;
        int count = 0;
        // Whether the changes were not known: `fresh` is then the whole list.
        bool whole = false;
        // The records after the newest held, newest first.
        std::optional<QList<ChatMessage>> fresh;
        // Records changed that were there before: each as it is now, or none when gone.
        QList<QPair<QString, std::optional<ChatMessage>>> changed;
        // The fresh texts laid out, by record id (long ones are laid out apart).
        QHash<QString, std::shared_ptr<const LaidOutText>> texts;
    };
    // How a worker lays the fresh texts out: as the text cells show them.
    struct TextLayout {
        EmojiLabel::Style style;
        int maxWidth = 0;
        QThread* owner = nullptr;
    };
    static StoreChanges readStoreChanges(const ChatStoreReader* store, quint64 revision,
                                         const QStringList& newestIds, int count,
                                         const TextLayout& layout);
    static StoreChanges readChangedRecords(const ChatStoreReader* store, quint64 revision,
                                           const QStringList& newestIds, int count);
    void applyStoreChanges(const StoreChanges& read);
    void storeRead();
    // The rows on screen show their time texts as of now (rows that did not change are not
    // read again).
    void refreshTimeTexts();
    // Reads the next older records into the top of the table.
    void loadOlder();
    void reloadTableView();
    void scrollToEnd();
    void Refresh();
    void getNewReload();

    // Row heights and text layouts (...Rows.cpp).
    // The height of a text record's text, measured once per record and text by its layout.
    int textHeight(const ChatMessage& message);
    // A long text has been laid out: its row takes its height and the room shows its end,
    // unless the text was laid out again at the height its row has.
    void textLaidOut(const QString& messageId);

    // The keyboard, the panels and the typed text (...Input.cpp).
    // The emoji keyboard and the more panel, made on first use.
    TCMessageManagerFaceView* faceKeyboard();
    KFChatRoomMoreView* morePanel();
    // The more panel offers the survey when the session does.
    void showSurveyItem();
    void keyboardFrameChange(const QRect& end);
    void hideKeyboard();
    void voiceBtnAction();
    void faceBtnAction();
    void addBtnAction();
    void sendBtnAction();
    bool shouldChangeText(const QString& replacement);
    void sendText();

    // Pictures and files (...Files.cpp).
    void photoBtnAction();
    void takePicBtnAction();
    void takeFileBtnAction();
    void sendImage(const QImage& image);

    // Recording (...Voice.cpp).
    // The overlay shown while recording, made on first use.
    KFRecordIndicatorView* recordOverlay();
    void RecordBtnBegin();
    void RecordBtnEnd();
    void RecordBtnExit();
    void RecordBtnEnter();
    void cancelRecord();
    void changeButtonStatus(bool held);
    static void sendAudio(const QString& mp3Name, const QString& duration);

    // The survey (...Survey.cpp).
    void getInvestigateData();
    // The survey's options have come (none: they could not be asked for now); the survey
    // rows on screen take them.
    void surveyOptionsLoaded(const std::optional<QList<QVariantMap>>& options);
    void evaluateBtnAction();
    void customInvestigate();
    void openSurveyPrompt(bool sheet);
    void showSurveyPrompt(bool sheet);

    // The connection and the agent state (...Connection.cpp).
    void robotAction();
    void customOnline();
    void customOffline();
    void customClaim();
    void customFinish();
    void customClick();
    void connectionLost();
    void connectionBack();
    void showState(const QString& text);
    void logoutAction();
    void showGuestBookViewController();
    void beginSession();

    const ChatStoreReader* store_;
    KFChatTileView* titleView_ = nullptr;
    QList<ChatMessage> dataArray_;
    int dataNum_ = 0;
    // The store's revision that dataArray_ shows.
    quint64 revision_ = 0;
    // Gathers the store's notices of one burst into one update.
    QTimer updateTimer_;
    QElapsedTimer lastUpdate_;
    QFutureWatcher<StoreChanges> reading_;
    // Whether notices came while a worker read the store.
    bool readAgain_ = false;
    struct TextHeight {
        ChatMessage::TextKey key;
        int height = 0;
    };
    QHash<QString, TextHeight> textHeights_;
    // None until the service has told the options (an empty list: it offers none).
    std::optional<QList<QVariantMap>> investigateArray_;
    // The star chosen on each survey invitation while the room is open, by its message id:
    // the survey rows read and keep it there, as one row serves whichever invitation it shows.
    std::shared_ptr<QHash<QString, int>> surveyChoices_ = std::make_shared<QHash<QString, int>>();
    // Whether the options are being asked for.
    bool surveyAsked_ = false;
    // The survey prompt opened while they were (the action sheet: true), shown once they come.
    std::optional<bool> promptWaiting_;
    TableView* chatTableView_ = nullptr;
    KFChatRoomInputView* chatInputView_ = nullptr;
    QPointer<TCMessageManagerFaceView> faceView_;
    QPointer<KFChatRoomMoreView> addView_;
    KFChatRoomTopView* topView_ = nullptr;
    KFRecordIndicatorView* indicatorView_ = nullptr;
    QPushButton* manualButotn_ = nullptr;
    QPushButton* logoutButton_ = nullptr;
    QString peerId_;
    bool isPush_ = false;
    bool observesInvestigate_ = false;
    bool noMoreMessages_ = false;
    bool sessionAsked_ = false;
    bool sessionBegun_ = false;
    // Whether the session offers the survey (the more panel's last item).
    bool offersSurvey_ = true;
    // The agent state the service told last, shown again when a dropped connection is back.
    QString agentState_;
    // Whether the human agent serves the conversation, as the service told last.
    bool agentServes_ = false;
    // Whether a recording runs that a release (or the time limit) ends.
    bool recording_ = false;
    // Whether the finger holding the talk button has slid off it.
    bool fingerOffButton_ = false;
};
