#pragma once
#include <QJsonArray>
#include <QJsonObject>
#include <QString>

#include "services/RootModel.h"

// One widget of a work-order form: an entry of the "formJosn" array of "Case/getCaseJsons".
// Texts that arrive as numbers keep their "%@" text (an "id" of 12 reads "12"); flags take
// booleans, numbers (non-zero is YES) and texts ("1", "YES", "true"); a null or mistyped
// flag keeps its default.
class WidgetModel : public RootModel {
public:
    QString WidgetID;    // "id": key of the answer in the answers dictionary
    QString type;        // "txtline", "txtmulti", "txtnum", "ddldown", "txtdate", "img", ...
    QString defaultStr;  // "default": prompt of a text entry when text1 is empty
    QString title1;      // label
    QString text1;       // prompt of the empty input, caption of the sample photo
    QString simpleimgurl;
    QString verifyType;  // "1" mobile number, "2" identity card, "3" e-mail; else no check
    QString datetype;    // "1" date and time, else date only
    QString title2;
    QString text2;
    QString text;
    QString payModel;  // "1": the amount of an "ispay" entry follows a choice
    QString payCrlId;  // the choice widget that selects the amount
    QString payMoneyStr;
    QJsonArray items;          // the options of a "ddldown", as received
    QJsonArray payMoneyArray;  // {"id", "value"} per option of the controlling choice

    bool isnull = false;  // required
    bool mfydisy = false;
    bool exmdisy = false;
    bool exmmfy = false;
    bool ischarge = false;
    bool mfymfy = false;  // editable when a case sent back is done again
    bool submitmfy = true;
    bool isonly = false;
    bool isshowmark = false;  // proof photos get the time-and-address watermark
    bool isgallery = true;    // proof photos may come from the album
    bool ismultiple = false;
    bool isscan = false;

    static WidgetModel widgetModelWithDictionary(const QJsonObject& dictionary);

protected:
    const QList<Field>& fields() const override;

private:
    static Field flag(const char* key, bool WidgetModel::*member);
};
