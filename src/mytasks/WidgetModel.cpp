/*
 * Maps a form widget's JSON object onto WidgetModel. fields() supplies a table of keys with
 * setters for the RootModel base to apply in setValuesForKeysWithDictionary.
 * widgetModelWithDictionary then fills the id, default, verification and payment fields, whose
 * conversion differs from the table's.
 */
#include "mytasks/WidgetModel.h"

#include "platform/JsonValue.h"

// Builds one table entry for a bool member through a member pointer. A null, array or object value
// is skipped, so the member keeps its default; for example, isgallery stays true.
RootModel::Field WidgetModel::flag(const char* key, bool WidgetModel::*member) {
    return {QLatin1StringView(key), [member](RootModel& model, const QJsonValue& value) {
                if (value.isBool() || value.isDouble() || value.isString())
                    static_cast<WidgetModel&>(model).*member = JsonValue::boolValue(value);
            }};
}

const QList<RootModel::Field>& WidgetModel::fields() const {
    using M = WidgetModel;
    // A function-local static, built on the first call and shared by every instance; the entries
    // hold only keys and member pointers, no per-object state.
    static const QList<Field> table{
        bind("type", &M::type),
        bind("title1", &M::title1),
        bind("text1", &M::text1),
        bind("simpleimgurl", &M::simpleimgurl),
        bind("datetype", &M::datetype),
        bind("title2", &M::title2),
        bind("text2", &M::text2),
        bind("text", &M::text),
        bind("payCrlId", &M::payCrlId),
        {QLatin1StringView("items"),
         [](RootModel& model, const QJsonValue& value) {
             // A value that is not an array is ignored, leaving items as it was.
             if (value.isArray()) static_cast<M&>(model).items = value.toArray();
         }},
        flag("isnull", &M::isnull),
        flag("mfydisy", &M::mfydisy),
        flag("exmdisy", &M::exmdisy),
        flag("exmmfy", &M::exmmfy),
        flag("ischarge", &M::ischarge),
        flag("mfymfy", &M::mfymfy),
        flag("submitmfy", &M::submitmfy),
        flag("isonly", &M::isonly),
        flag("isshowmark", &M::isshowmark),
        flag("isgallery", &M::isgallery),
        flag("ismultiple", &M::ismultiple),
        flag("isscan", &M::isscan),
    };
    return table;
}

WidgetModel WidgetModel::widgetModelWithDictionary(const QJsonObject& dictionary) {
    WidgetModel model;
    model.setValuesForKeysWithDictionary(dictionary);
    // Strings, numbers and booleans are turned into text; a missing or null value, an array or an
    // object gives an empty string.
    const auto text = [&dictionary](const char* key) {
        const QJsonValue value = dictionary.value(QLatin1String(key));
        return value.isString() || value.isDouble() || value.isBool() ? JsonValue::describe(value)
                                                                      : QString();
    };
    // A missing "id" leaves WidgetID empty.
    model.WidgetID = text("id");
    model.defaultStr = text("default");
    // These three are compared with codes; a missing one reads "(null)", which matches none.
    model.verifyType = JsonValue::describe(dictionary.value("verifyType"));
    model.payModel = JsonValue::describe(dictionary.value("payModel"));
    model.payMoneyStr = JsonValue::describe(dictionary.value("payMoney"));
    return model;
}
