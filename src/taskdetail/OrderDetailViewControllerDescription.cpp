// The task's description ("任务介绍") and its materials' list, read from the back end.
#include <QJsonDocument>

#include "cases/OrderDetailCell.h"
#include "platform/JsonValue.h"
#include "platform/Settings.h"
#include "platform/UserDefaults.h"
#include "services/AppKeys.h"
#include "services/Envelope.h"
#include "shell/URLViewController.h"
#include "taskdetail/OrderDetailSupport.h"
#include "taskdetail/OrderDetailViewController.h"

using orderdetail::number;
using orderdetail::toast;

namespace {
// The answer's key, the row's title, and the row's icon name.
struct DescriptionKey {
    const char* key;
    const char* title;
    const char* icon;
};
// Rows of tab 0 follow this order, and busiSelf's entries are appended after them.
const DescriptionKey kDescriptionKeys[] = {
    {"busiProfile", "业务概要", "taskIntro-summary"},
    {"busiStep", "步骤说明", "taskIntro-step"},
    {"busiVideo", "视频资料", "taskIntro_video"},
    {"busiNotice", "注意事项", "taskIntro-care"},
    {"busiTarget", "目标人群或地点", "taskIntro-goal"},
    {"busiLightspot", "产品亮点", "taskIntro-light"},
    {"busiStandard", "审核标准", "taskIntro-standard"},
};
}  // namespace

void OrderDetailViewController::getTheOrderDetail() {
    // The pid text is sent as an integer, read by JsonValue::integerValue.
    api_.post("MobileBusi/getBusiInfo", {{"pid", number(orderModel_->pid)}})
        .done([this](const QJsonObject& answer) { applyDescription(answer); })
        .fail([] { toast(orderdetail::connectionError()); });
}

void OrderDetailViewController::applyDescription(const QJsonObject& answer) {
    // Both lists are emptied first, so a payload that is not an object leaves the description
    // empty and the materials tab on its placeholder.
    modelArray_.clear();
    fileArray_.clear();
    const QJsonValue payload = Envelope::payload(answer);
    if (payload.isObject()) {
        const QJsonObject info = payload.toObject();
        for (const DescriptionKey& key : kDescriptionKeys) {
            const QString name = QString::fromLatin1(key.key);
            if (!info.contains(name)) continue;
            const QJsonValue value = info.value(name);
            // The audit standard is stored before the skip below, so a null value still clears it
            // to "".
            if (name == QStringLiteral("busiStandard"))
                auditStandardStr_ = value.isNull() ? QString("") : JsonValue::describe(value);
            // A null value or an empty string makes no row; any other value, number or array
            // included, becomes a row with JsonValue::describe's text.
            if (value.isNull() || (value.isString() && value.toString().isEmpty())) continue;
            modelArray_.append(BussinessDetailModel(QString::fromUtf8(key.title),
                                                    QString::fromLatin1(key.icon),
                                                    JsonValue::describe(value)));
        }
        const QJsonValue own = info.value("busiSelf");
        if (own.isString() && !own.toString().isEmpty()) {
            // busiSelf holds JSON text of an array; text that does not parse into an array gives
            // no custom rows.
            const QJsonDocument rows = QJsonDocument::fromJson(own.toString().toUtf8());
            for (const auto& row : rows.array()) {
                const QJsonObject entry = row.toObject();
                const auto text = [&entry](const char* key) {
                    const QJsonValue v = entry.value(QLatin1String(key));
                    // A field that is neither a string nor a number gives "".
                    return v.isString() || v.isDouble() ? JsonValue::describe(v) : QString("");
                };
                modelArray_.append(
                    BussinessDetailModel(text("title"), "taskIntro_customize", text("content")));
            }
        }
        for (const auto& entry : info.value("busiAttachment").toArray()) {
            const QJsonObject attachment = entry.toObject();
            auto file = std::make_shared<FileModel>();
            file->fileName = attachment.value("title").toString();
            file->fileURL = attachment.value("url").toString();
            // Each file starts undownloaded, with no local path.
            file->isDownload = QStringLiteral("NO");
            file->filePath = QStringLiteral("");
            fileArray_.append(file);
        }
        UserDefaults& defaults = UserDefaults::standardUserDefaults();
        const QJsonValue prefix = info.value("busiImgUrl");
        // A string prefix is stored as it is; a present non-string is stored as its described
        // text; an absent key falls back to Settings::imageBaseUrl().
        defaults.setObject(prefix.isString()             ? prefix.toString()
                           : info.contains("busiImgUrl") ? JsonValue::describe(prefix)
                                                         : Settings::imageBaseUrl(),
                           StoredKey::kImgURLHeader);
        defaults.synchronize();
    }
    // With the offset at 0, selectTab(0) finds y0 = −headerHeight_ below 0, so it keeps the table
    // at the top and hides the floating strip.
    detailTableView_->setContentOffset(QPointF(0, 0));
    selectIndex_ = 0;
    ensureMinimumContent();
    detailTableView_->reloadData();
    selectTab(0);
}

void OrderDetailViewController::openVideo(const QString& content) {
    if (content.isEmpty()) return;
    auto* page = new URLViewController();
    page->setTargetURL(QUrl(content));
    page->setTitleStr(QStringLiteral("视频资料"));
    pushScreen(page);
}
