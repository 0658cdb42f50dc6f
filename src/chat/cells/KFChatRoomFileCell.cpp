/*
 * Lays out a file message row: an icon picked from the file's extension, the name, the size text
 * and a transfer state inside a fixed 200 x 100 bubble, with a thin track and progress bar along
 * its foot. setData places every part beside the avatar, picks the state text and shows the track
 * only while a transfer is under way. Progress reaches the row only through the shared
 * KFTransferProgress signal, keyed by message id, so the download started by tapPressGesture meets
 * whichever cell shows that message at the time.
 */
#include "chat/cells/KFChatRoomFileCell.h"

#include <QFileInfo>

#include "chat/cells/KFChatRoomShowFileController.h"
#include "chat/cells/KFTransferProgress.h"
#include "chat/files/KFProfileManager.h"
#include "kits/ChatKit.h"
#include "platform/Application.h"
#include "platform/ImageView.h"
#include "platform/Label.h"
#include "platform/RotatingImageView.h"
#include "platform/StretchableImageView.h"
#include "platform/Window.h"
#include "services/AppImages.h"
#include "services/Look.h"

namespace {
// The bubble's fixed size; every inner part below is placed in the bubble's coordinates, not the
// cell's.
constexpr int kBubbleWidth = 200;
constexpr int kBubbleHeight = 100;
// The 180-pixel track leaves 10 or 5 pixels on the right of the 200-pixel bubble, depending on
// barLeft, and its 3 pixels at y 94 end at 97 of the bubble's 100.
constexpr int kTrackWidth = 180;
constexpr int kTrackTop = 94;
constexpr int kProgressTrackHeight = 3;

// The style sheet is set whole, so each caller passes its transparent background along with any
// colour.
QLabel* fileLabel(QWidget* parent, const char* name, int pixelSize, const QString& style) {
    auto* label = new Label(parent);
    label->setObjectName(QLatin1String(name));
    QFont font = label->font();
    font.setPixelSize(pixelSize);
    label->setFont(font);
    label->setStyleSheet(style);
    return label;
}

// WA_StyledBackground makes a plain QWidget paint its style sheet background; without it the track
// and bar would not be drawn.
QWidget* makeBar(QWidget* parent, const char* name, const char* color) {
    auto* bar = new QWidget(parent);
    bar->setObjectName(QLatin1String(name));
    bar->setAttribute(Qt::WA_StyledBackground);
    bar->setStyleSheet(QStringLiteral("background: %1; border-radius: 1px;").arg(color));
    return bar;
}
}  // namespace

KFChatRoomFileCell::KFChatRoomFileCell(CellStyle style, const QString& reuseIdentifier,
                                       QWidget* parent)
    : KFChatRoomBaseCell(style, reuseIdentifier, parent) {
    createUI();
}

void KFChatRoomFileCell::createUI() {
    QWidget* bubble = chatBackgroudImage();
    fileImageView_ = new ImageView(bubble);
    fileImageView_->setObjectName(QStringLiteral("fileImageView"));
    fileName_ = fileLabel(bubble, "fileName", look::kBodyFontSize,
                          QStringLiteral("background: transparent;"));
    fileName_->setWordWrap(true);
    fileSize_ = fileLabel(bubble, "fileSize", 10,
                          QString("color: %1; background: transparent;").arg(look::kFaintText));
    status_ = fileLabel(bubble, "status", 10,
                        QString("color: %1; background: transparent;").arg(look::kFaintText));
    trackTintColor_ = makeBar(bubble, "trackTintColor", look::kFaintText);
    progressTintColor_ = makeBar(bubble, "progressTintColor", "#0000FF");
    // A tap anywhere on the bubble is the bubble's.
    for (QWidget* part : {static_cast<QWidget*>(fileImageView_), static_cast<QWidget*>(fileName_),
                          static_cast<QWidget*>(fileSize_), static_cast<QWidget*>(status_),
                          trackTintColor_, progressTintColor_})
        part->setAttribute(Qt::WA_TransparentForMouseEvents);
    // The bar shows the transfer of this row's message only, whichever row started it.
    connect(&KFTransferProgress::shared(), &KFTransferProgress::changed, this,
            [this](const QString& id, float fraction) {
                // An empty id never matches, so a post without an id moves no bar.
                if (!id.isEmpty() && id == messageId()) setProgress(fraction);
            });
}

// Unknown and empty extensions fall back to the zip picture: "docx" gives "custom_file_doc", while
// "abc" or "" gives "custom_file_zip".
QString KFChatRoomFileCell::matchImageWithFileNameExtension(const QString& extension) {
    static const QHash<QString, QString> keys{
        {"doc", "doc"},  {"docx", "doc"}, {"xlsx", "xls"},  {"xls", "xls"},  {"ppt", "ppt"},
        {"pptx", "ppt"}, {"pdf", "pdf"},  {"mp3", "mp3"},   {"mov", "mov"},  {"mp4", "mov"},
        {"png", "bmp"},  {"jpg", "bmp"},  {"bmp", "bmp"},   {"jpeg", "bmp"}, {"zip", "zip"},
        {"rar", "rar"},  {"wav", "wav"},  {"text", "text"}, {"wmv", "wmv"},  {"wma", "wma"}};
    return QStringLiteral("custom_file_") + keys.value(extension, QStringLiteral("zip"));
}

int KFChatRoomFileCell::barLeft() const {
    return isOwnMessage() ? 10 : 15;
}

void KFChatRoomFileCell::setData(const ChatMessage& message) {
    const int top = layoutSharedParts(message);
    const QRect avatar = iconImage()->geometry();
    const bool own = isOwnMessage();
    // Own bubbles end 5 pixels left of the avatar and others start 5 pixels right of it: an avatar
    // at x 300 gives an own bubble at x 95, and one at x 10 that is 40 wide gives x 55.
    const int bubbleX = own ? avatar.x() - 5 - kBubbleWidth : avatar.x() + avatar.width() + 5;
    const QRect bubble(bubbleX, top + 10, kBubbleWidth, kBubbleHeight);
    chatBackgroudImage()->setGeometry(bubble);
    // bottom() is y + height - 1, so the 20-pixel status spans 25 to 5 pixels left of the bubble
    // and ends 5 pixels above its lower edge.
    if (own) sendStatus()->setGeometry(bubble.x() - 25, bubble.bottom() + 1 - 25, 20, 20);
    const int left = own ? 90 : 95;
    fileImageView_->setGeometry(own ? 5 : 10, 10, 80, 80);
    fileName_->setGeometry(left, 10, 100, 40);
    fileSize_->setGeometry(left, 75, 50, 15);
    status_->setGeometry(left + 50, 75, 50, 15);
    trackTintColor_->setGeometry(barLeft(), kTrackTop, kTrackWidth, kProgressTrackHeight);
    // Each setData restarts the bar at width 0; only later posts for this message widen it.
    progressTintColor_->setGeometry(barLeft(), kTrackTop, 0, kProgressTrackHeight);

    // The shown name falls back to the message text, but the icon reads only fileName, so a record
    // without one gets the zip icon.
    const QString name = message.fileName.isEmpty() ? message.text : message.fileName;
    fileImageView_->setImage(AppImages::imageNamed(
        matchImageWithFileNameExtension(QFileInfo(message.fileName).suffix().toLower())));
    fileName_->setText(name);
    // At most two lines of the name fit.
    fileName_->resize(100, qMin(40, fileName_->heightForWidth(100)));
    fileSize_->setText(message.fileSize.isEmpty() ? QStringLiteral("0 K") : message.fileSize);

    // Own messages take their state from sendStatus, any value other than sent or failed counting
    // as "上传中"; received ones take it from downloadState, where "2" is downloading, "1" is not yet
    // downloaded and anything else is downloaded.
    QString state;
    bool moving = false;
    if (own) {
        if (message.sendStatus == ChatSendStatus::kSent) {
            state = QStringLiteral("已上传");
        } else if (message.sendStatus == ChatSendStatus::kFailed) {
            state = QStringLiteral("上传失败");
        } else {
            state = QStringLiteral("上传中");
            moving = true;
        }
    } else if (message.downloadState == QStringLiteral("2")) {
        state = QStringLiteral("下载中");
        moving = true;
    } else if (message.downloadState == QStringLiteral("1")) {
        state = QStringLiteral("未下载");
    } else {
        state = QStringLiteral("已下载");
    }
    status_->setText(state);
    // The track and bar show only for the two in-progress states.
    trackTintColor_->setVisible(moving);
    progressTintColor_->setVisible(moving);
    KFChatRoomBaseCell::setData(message);
}

void KFChatRoomFileCell::setProgress(float progress) {
    // The fraction is clamped before scaling: 0.5 gives 90 pixels, 1.3 gives the full 180 and a
    // negative fraction gives 0.
    const int width = qRound(qBound(0.0f, progress, 1.0f) * kTrackWidth);
    progressTintColor_->setGeometry(barLeft(), kTrackTop, width, kProgressTrackHeight);
}

void KFChatRoomFileCell::tapPressGesture() {
    const ChatMessage& record = message();
    // A record with a local copy opens it in the file viewer over the key window's root; without a
    // key window or a root view controller the tap does nothing.
    if (!record.localPath.isEmpty()) {
        Window* window = Application::shared().keyWindow();
        ViewController* root = window ? window->rootViewController() : nullptr;
        if (!root) return;
        auto* viewer = new KFChatRoomShowFileController();
        viewer->setFilePath(record.localPath);
        root->presentViewController(viewer, true);
        return;
    }
    const QString name = record.fileName.isEmpty() ? record.text : record.fileName;
    // The download target is what the profile manager's checkFileExtension makes of the shown
    // name.
    const QString path = KFProfileManager::sharedInstance().checkFileExtension(name);
    const QString id = record.id;
    // The callbacks capture only the id, never the cell, so they hold no pointer into a row that
    // may have been reused or destroyed; completion and failure both post 0, which shrinks any
    // matching bar back to nothing.
    ChatKit::sharedInstance()->downloadFile(
        record, path, [id](float fraction) { KFTransferProgress::post(id, fraction); },
        [id] { KFTransferProgress::post(id, 0.0f); },
        [id](const QString&) { KFTransferProgress::post(id, 0.0f); });
}
