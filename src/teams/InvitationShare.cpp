/*
 * Static helpers that both invitation screens call, with no state of their own. linkWith builds
 * the invitation URL from a share record's link and the short parameter that shortParamOf takes
 * from a server answer. dictionaryToJson turns the request data into the text that the
 * short-parameter call sends, and filled substitutes template placeholders. shareWebPage hands a
 * page to the share kit and sends the kit's result code to showResultAlert.
 */
#include "teams/InvitationShare.h"

#include <QJsonDocument>
#include <QUrl>

#include "platform/AlertController.h"
#include "platform/JsonValue.h"

QString InvitationShare::linkWith(const QString& linkUrl, const QString& shortParam) {
    QString base = linkUrl.trimmed();
    if (base.isEmpty()) return QString();
    QString fragment;
    if (const qsizetype hash = base.indexOf('#'); hash >= 0) {
        fragment = base.mid(hash);
        base.truncate(hash);
    }
    // Spaces and other characters a URL may not hold are escaped; what is escaped stays so.
    base = QString::fromLatin1(QUrl(base, QUrl::TolerantMode).toEncoded());
    const QString separator = base.contains('?') ? QStringLiteral("&") : QStringLiteral("?");
    return base + separator + "p=" + QString::fromLatin1(QUrl::toPercentEncoding(shortParam)) +
           fragment;
}

QString InvitationShare::shortParamOf(const QJsonValue& retObj) {
    if (retObj.isString()) return retObj.toString();
    if (retObj.isDouble()) return JsonValue::describe(retObj);
    return QString();
}

QString InvitationShare::dictionaryToJson(const QJsonObject& dictionary) {
    return QString::fromUtf8(QJsonDocument(dictionary).toJson(QJsonDocument::Indented));
}

QString InvitationShare::filled(QString text, const QList<QPair<QString, QString>>& replacements) {
    for (const auto& [placeholder, value] : replacements) text.replace(placeholder, value);
    return text;
}

void InvitationShare::shareWebPage(int channel, const QString& title, const QString& description,
                                   const QString& thumbnail, const QString& link) {
    const ShareKit::Platform platform =
        channel == kQQ ? ShareKit::Platform::QQ : ShareKit::Platform::WeChatSession;
    // The callback captures only the channel, so it needs no live object when the kit reports
    // back.
    ShareKit::shareWebPageWithCode(platform, title, description, QUrl(link), thumbnail,
                                   [channel](int code) { showResultAlert(channel, code); });
}

void InvitationShare::showResultAlert(int channel, int errorCode) {
    QString message;
    if (errorCode == 0)
        message = QStringLiteral("分享成功");
    else if (errorCode == ShareKit::kErrorNotInstalled)
        message = channel == kQQ ? QStringLiteral("您未安装QQ") : QStringLiteral("您未安装微信");
    else if (errorCode == ShareKit::kErrorNetwork)
        message = QStringLiteral("网络异常,请检查网络");
    else
        return;
    auto* alert = new AlertController(QStringLiteral("Tavik提醒"), message);
    alert->addAction(QStringLiteral("确定"), AlertController::ActionStyle::Cancel);
    alert->show();
}
