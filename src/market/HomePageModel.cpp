/*
 * Reads first-level categories from list items and converts them to and from a keyed-text archive.
 * kPageArchiveFields maps archive keys to members in both directions, so encoding and decoding use
 * the same four keys.
 */
#include "market/HomePageModel.h"

#include "platform/JsonValue.h"

namespace {
const std::pair<const char*, QString HomePageModel::*> kPageArchiveFields[] = {
    {"pageID", &HomePageModel::pageID},
    {"name", &HomePageModel::name},
    {"value", &HomePageModel::value},
    {"remark", &HomePageModel::remark},
};
}  // namespace

const QList<RootModel::Field>& HomePageModel::fields() const {
    // Either spelling of the key fills value.
    static const QList<Field> table{bind("Value", &HomePageModel::value),
                                    bind("value", &HomePageModel::value)};
    return table;
}

HomePageModel HomePageModel::homePageModelWithDictionary(const QJsonObject& item) {
    HomePageModel model;
    model.setValuesForKeysWithDictionary(item);
    model.pageID = JsonValue::scalarText(item.value("Id"));
    model.name = JsonValue::scalarText(item.value("Name"));
    model.remark = JsonValue::scalarText(item.value("Logo"));
    // A missing Logo becomes a non-null empty text, so remark is always written into the archive,
    // which leaves out only null fields.
    if (model.remark.isNull()) model.remark = QStringLiteral("");
    return model;
}

QJsonObject HomePageModel::encodeWithCoder() const {
    QJsonObject archive;
    for (const auto& [key, member] : kPageArchiveFields)
        if (!(this->*member).isNull()) archive.insert(key, this->*member);
    return archive;
}

std::optional<HomePageModel> HomePageModel::initWithCoder(const QJsonObject& archive) {
    HomePageModel model;
    for (const auto& [key, member] : kPageArchiveFields) {
        const QJsonValue value = archive.value(QLatin1String(key));
        // A key that is missing leaves its field null. Any key present with a non-text value
        // rejects the whole archive.
        if (value.isUndefined()) continue;
        if (!value.isString()) return std::nullopt;
        model.*member = value.toString();
    }
    return model;
}
