// Sharing the task through the share sheet's channels or a copied link.
#include <QClipboard>
#include <QGuiApplication>

#include "kits/ShareKit.h"
#include "platform/AlertController.h"
#include "platform/BoundTo.h"
#include "platform/JsonValue.h"
#include "services/Envelope.h"
#include "taskdetail/OrderDetailSupport.h"
#include "taskdetail/OrderDetailViewController.h"
#include "taskdetail/OrderShareView.h"

using orderdetail::toast;

namespace {
// The channels of the share sheet, by button index.
struct ShareChannel {
    // Compared as text with the "type" of each share info from the back end.
    const char* type;
    // The sharing platform this button uses.
    ShareKit::Platform platform;
};
// Row i belongs to share sheet button i, so buttons 0 to 2 are channels; button 3, copy link, has
// no row and is handled on its own.
const ShareChannel kShareChannels[] = {
    {"100902", ShareKit::Platform::WeChatTimeline},
    {"100901", ShareKit::Platform::WeChatSession},
    {"100903", ShareKit::Platform::QQ},
};
}  // namespace

void OrderDetailViewController::shareOrderClick() {
    // The share infos are fetched on the first tap only; later taps reuse shareInfos_.
    if (!shareInfos_)
        getShareMessage();
    else
        shareOrder();
}

void OrderDetailViewController::getShareMessage() {
    api_.post("MobileBusi/GetShareInfoResponse", {{"kind", 2}})
        .overlay()
        .done([this](const QJsonObject& answer) {
            // A null payload is reported as "没有分享数据". A payload that is neither null nor an array
            // is dropped silently and shareInfos_ stays unset, so the next tap asks again.
            const QJsonValue payload = Envelope::payload(answer);
            if (payload.isNull()) {
                toast(QStringLiteral("没有分享数据"));
                return;
            }
            if (!payload.isArray()) return;
            shareInfos_ = payload.toArray();
            shareOrder();
        })
        .fail([] { toast(QStringLiteral("连接服务器失败，请检查网络后重试")); });
}

void OrderDetailViewController::shareOrder() {
    // A new sheet is made on every tap; it deletes itself once hidden.
    auto* sheet = new OrderShareView(view()->rect());
    sheet->setShareCallBack(
        boundTo(this, [this](qint64 index) { didClickShareButtonAtIndex(index); }));
    sheet->showInView(view());
}

void OrderDetailViewController::didClickShareButtonAtIndex(qint64 index) {
    // The link is taken by value, so the placeholders are replaced in a copy.
    const auto fill = [this](QString link) {
        return link.replace("$cpId$", orderModel_->cpid).replace("$pId$", orderModel_->pid);
    };
    // For buttons 0 to 2, the first info whose "type", read as text, equals the channel's type is
    // used; if no info matches, an empty entry is passed on, which reports "分享失败".
    if (index >= 0 && index < qint64(std::size(kShareChannels))) {
        std::optional<QJsonObject> entry;
        for (const auto& value : shareInfos_.value_or(QJsonArray())) {
            const QJsonObject object = value.toObject();
            if (JsonValue::describe(object.value("type")) ==
                QString::fromLatin1(kShareChannels[index].type)) {
                entry = object;
                break;
            }
        }
        inviteWithDictionary(int(index), entry);
    } else if (index == 3) {
        // Copy link uses the first info's linkUrl whatever its type; with no infos it does nothing
        // and shows no message.
        if (!shareInfos_ || shareInfos_->isEmpty()) return;
        QGuiApplication::clipboard()->setText(
            fill(shareInfos_->first().toObject().value("linkUrl").toString()));
        toast(QStringLiteral("复制成功"));
    }
}

void OrderDetailViewController::inviteWithDictionary(int channel,
                                                     const std::optional<QJsonObject>& entry) {
    // A channel the back end gave no texts for shares nothing.
    if (!entry) {
        toast(QStringLiteral("分享失败"));
        return;
    }
    // Each call returns a copy of the value, so the replace calls below do not touch the entry.
    const auto text = [&entry](const char* key) {
        return entry->value(QLatin1String(key)).toString();
    };
    const QString link =
        text("linkUrl").replace("$cpId$", orderModel_->cpid).replace("$pId$", orderModel_->pid);
    // $SN$, $USER$ and $COMP$ are all replaced with the same fixed name.
    const QString description = text("content").replace("$SN$", "OsteraTavik");
    const QString title =
        text("title").replace("$USER$", "OsteraTavik").replace("$COMP$", "OsteraTavik");
    // The channel is always 0 to 2 here, because only the index check above calls this method.
    ShareKit::shareWebPage(
        kShareChannels[channel].platform, title, description, QUrl(link), text("iconUrl"),
        [](const QString& error) {
            // Any non-empty error is ignored without a message; only a share without error shows
            // "分享成功".
            if (!error.isEmpty()) return;
            auto* alert =
                new AlertController(QStringLiteral("Tavik提醒"), QStringLiteral("分享成功"));
            alert->addAction(QStringLiteral("确定"), AlertController::ActionStyle::Default);
            alert->show();
        });
}
