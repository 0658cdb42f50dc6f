#include "kits/ShareKit.h"

namespace {
struct State {
    QString appKey;
    QString weChatId;
    QString qqId;
    QList<ShareKit::Share> shares;
};
State& state() {
    static State value;
    return value;
}
}  // namespace

void ShareKit::setAppKey(const QString& appKey) { state().appKey = appKey; }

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
                            const QUrl& url) {
    state().shares.append({platform, title, text, url});
}

QList<ShareKit::Share> ShareKit::shares() { return state().shares; }
void ShareKit::resetForTesting() { state() = State(); }
