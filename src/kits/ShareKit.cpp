#include "kits/ShareKit.h"

#include <QTimer>

namespace {
struct State {
    QString appKey;
    QString weChatId;
    QString qqId;
    QList<ShareKit::Share> shares;
    QString shareError;
    int shareErrorCode = 0;
};
State& state() {
    static State value;
    return value;
}
}  // namespace

void ShareKit::setAppKey(const QString& appKey) {
    state().appKey = appKey;
}

void ShareKit::registerWeChat(const QString& appId, const QString&, const QString&) {
    state().weChatId = appId;
}

void ShareKit::registerQQ(const QString& appId, const QString&, const QString&) {
    state().qqId = appId;
}

bool ShareKit::handleOpenURL(const QUrl& url) {
    const QString scheme = url.scheme().toLower();
    if (!state().weChatId.isEmpty() && scheme == "wx" + state().weChatId.toLower()) return true;
    if (!state().qqId.isEmpty() && scheme == "tencent" + state().qqId.toLower()) return true;
    return false;
}

void ShareKit::shareWebPage(Platform platform, const QString& title, const QString& text,
                            const QUrl& url, const QString& thumbnail, Completion completion) {
    state().shares.append({platform, title, text, url, thumbnail});
    if (!completion) return;
    QString error = state().shareError;
    if (error.isEmpty() && state().shareErrorCode != 0)
        error = QStringLiteral("share failed (%1)").arg(state().shareErrorCode);
    QTimer::singleShot(0, [completion = std::move(completion), error] { completion(error); });
}

void ShareKit::shareWebPageWithCode(Platform platform, const QString& title, const QString& text,
                                    const QUrl& url, const QString& thumbnail,
                                    CodeCompletion completion) {
    state().shares.append({platform, title, text, url, thumbnail});
    if (!completion) return;
    int code = state().shareErrorCode;
    if (code == 0 && !state().shareError.isEmpty()) code = -1;
    QTimer::singleShot(0, [completion = std::move(completion), code] { completion(code); });
}

void ShareKit::setShareErrorCodeForTesting(int code) {
    state().shareErrorCode = code;
}

void ShareKit::setShareErrorForTesting(const QString& error) {
    state().shareError = error;
}

QList<ShareKit::Share> ShareKit::shares() {
    return state().shares;
}
void ShareKit::resetForTesting() {
    state() = State();
}
