#pragma once
#include <QJsonObject>
#include <QList>
#include <QPair>
#include <QString>

#include "kits/ShareKit.h"

// What both invitation screens share: the channel codes, the invitation link made of a
// channel's "linkUrl" and the short parameter, the short parameter's data as JSON text, the
// filling of the share templates, and the web-page share to WeChat or QQ with its result
// alert.
class InvitationShare {
public:
    static constexpr int kAddressBook = 100905;
    static constexpr int kWeChat = 100901;
    static constexpr int kQQ = 100903;
    static constexpr int kQRCode = 100906;

    // "linkUrl?p=P" with P escaped as a query value; a "linkUrl" that has a query already gets
    // "&p=P", one with a fragment keeps it last, and characters a URL may not hold are
    // escaped. Empty when there is no "linkUrl".
    static QString linkWith(const QString& linkUrl, const QString& shortParam);
    // The short parameter of a "Frame/getShortParam" answer: a text, or the text of a
    // number; anything else is empty.
    static QString shortParamOf(const QJsonValue& retObj);
    // The data of "Frame/getShortParam": the dictionary as pretty-printed JSON text.
    static QString dictionaryToJson(const QJsonObject& dictionary);
    // Every occurrence of each placeholder replaced, as plain text, in order.
    static QString filled(QString text, const QList<QPair<QString, QString>>& replacements);
    // Shares the web page to WeChat (`kWeChat`) or QQ (`kQQ`) and shows the result alert.
    static void shareWebPage(int channel, const QString& title, const QString& description,
                             const QString& thumbnail, const QString& link);
    // The alert that tells how a share ended; none for codes other than 2008 and 2009.
    static void showResultAlert(int channel, int errorCode);
};
