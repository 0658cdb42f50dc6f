#pragma once
#include <QJsonObject>
#include <QJsonValue>
#include <QString>
#include <memory>

#include "services/RootModel.h"

// The summary of the signed-in user's profile that the "我的" tab loads each time it shows:
// name and avatar of its header, wallet balance and verification state of its rows, and
// what the identity-card screen starts from. Each answer makes a new model.
class PersonalModel : public RootModel {
public:
    QString usrName;
    QString sex;
    QString birth;
    QString mobile;
    // A full image URL.
    QString HeadPortrait;
    // "0" or empty not verified, "1" verified, "2" or "-1" failed, "3" under review; a
    // number comes as its text.
    QString authenticationState;
    // As the back end sent it (a number or a decimal text); see moneyText.
    QJsonValue walletBalance;
    // Empty unless the back end sent a text.
    QString authenticationUserName;
    QString codeNbr;

    // A new model from the "retObj" of "User/GetDetailUsrMsg"; keys it does not declare
    // are ignored.
    static std::shared_ptr<PersonalModel> personalModelWithDic(const QJsonObject& dic);

protected:
    const QList<Field>& fields() const override;
};
