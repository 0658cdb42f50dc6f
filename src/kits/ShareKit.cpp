/*
 * Holds sharing state in one process-wide ShareState: the registered app ids, a log of every share
 * requested, and the outcome a test set. A share is only appended to that log. Its completion, if
 * any, is called on a later event-loop pass with the test-set outcome. resetForTesting restores
 * every field to its default.
 */
#include "kits/ShareKit.h"

#include <QTimer>

namespace {
struct ShareState {
    QString appKey;
    QString weChatId;
    QString qqId;
    QList<ShareKit::Share> shares;
    QString shareError;
    int shareErrorCode = 0;
};
ShareState& shareState() {
    static ShareState value;
    return value;
}
}  // namespace

void ShareKit::setAppKey(const QString& appKey) {
    shareState().appKey = appKey;
}

void ShareKit::registerWeChat(const QString& appId, const QString&, const QString&) {
    shareState().weChatId = appId;
}

void ShareKit::registerQQ(const QString& appId, const QString&, const QString&) {
    shareState().qqId = appId;
}

bool ShareKit::handleOpenURL(const QUrl& url) {
    const QString scheme = url.scheme().toLower();
    // Scheme and id are both lower-cased before comparing; an unregistered, empty id never
    // matches.
    if (!shareState().weChatId.isEmpty() && scheme == "wx" + shareState().weChatId.toLower())
        return true;
    if (!shareState().qqId.isEmpty() && scheme == "tencent" + shareState().qqId.toLower())
        return true;
    return false;
}

void ShareKit::shareWebPage(Platform platform, const QString& title, const QString& text,
                            const QUrl& url, const QString& thumbnail, Completion completion) {
    shareState().shares.append({platform, title, text, url, thumbnail});
    if (!completion) return;
    // An error text takes precedence; a code alone becomes "share failed (N)".
    QString error = shareState().shareError;
    if (error.isEmpty() && shareState().shareErrorCode != 0)
        error = QStringLiteral("share failed (%1)").arg(shareState().shareErrorCode);
    // The outcome is captured now, so a test changing it afterwards does not affect this share.
    QTimer::singleShot(0, [completion = std::move(completion), error] { completion(error); });
}

void ShareKit::shareWebPageWithCode(Platform platform, const QString& title, const QString& text,
                                    const QUrl& url, const QString& thumbnail,
                                    CodeCompletion completion) {
    shareState().shares.append({platform, title, text, url, thumbnail});
    if (!completion) return;
    int code = shareState().shareErrorCode;
    // An error text with no code set is reported as -1, so it still reads as a failure.
    if (code == 0 && !shareState().shareError.isEmpty()) code = -1;
    QTimer::singleShot(0, [completion = std::move(completion), code] { completion(code); });
}

void ShareKit::setShareErrorCodeForTesting(int code) {
    shareState().shareErrorCode = code;
}

void ShareKit::setShareErrorForTesting(const QString& error) {
    shareState().shareError = error;
}

QList<ShareKit::Share> ShareKit::shares() {
    return shareState().shares;
}
void ShareKit::resetForTesting() {
    shareState() = ShareState();
}
