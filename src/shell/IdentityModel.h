/*
 * Holds the registration form as sixteen QString members with paired getters and setters. Through
 * fields(), it hands RootModel a table that pairs each key name with its member.
 */
#pragma once
#include <QString>

#include "services/RootModel.h"

// The form of one run of the registration wizard: each step writes its answer into its
// field and hands the same record to the next step; the last step of a branch sends the
// branch's fields together. All sixteen fields are text and start absent (null); "type"
// holds the role code ("master", "compB" or "compA"). Never stored on the device.
class IdentityModel : public RootModel {
public:
    // Getters return the stored value, so a field never set reads back null; isNull() tells it
    // apart from a field set to an empty string.
    QString userId() const { return userId_; }
    // Setters copy the value in without any check or change; setting an empty string makes the
    // field empty but not null.
    void setUserId(const QString& value) { userId_ = value; }
    QString userName() const { return userName_; }
    void setUserName(const QString& value) { userName_ = value; }
    QString mobile() const { return mobile_; }
    void setMobile(const QString& value) { mobile_ = value; }
    QString type() const { return type_; }
    // Any text is accepted; nothing here limits it to the role codes.
    void setType(const QString& value) { type_ = value; }
    QString sex() const { return sex_; }
    void setSex(const QString& value) { sex_ = value; }
    QString birth() const { return birth_; }
    void setBirth(const QString& value) { birth_ = value; }
    QString headPortrait() const { return headPortrait_; }
    void setHeadPortrait(const QString& value) { headPortrait_ = value; }
    QString cityList() const { return cityList_; }
    void setCityList(const QString& value) { cityList_ = value; }
    QString skuList() const { return skuList_; }
    void setSkuList(const QString& value) { skuList_ = value; }
    QString pdName() const { return pdName_; }
    void setPdName(const QString& value) { pdName_ = value; }
    QString compHeadPortrait() const { return compHeadPortrait_; }
    void setCompHeadPortrait(const QString& value) { compHeadPortrait_ = value; }
    QString workTime() const { return workTime_; }
    void setWorkTime(const QString& value) { workTime_ = value; }
    QString joinType() const { return joinType_; }
    void setJoinType(const QString& value) { joinType_ = value; }
    QString position() const { return position_; }
    void setPosition(const QString& value) { position_ = value; }
    QString demand() const { return demand_; }
    void setDemand(const QString& value) { demand_ = value; }
    QString teamId() const { return teamId_; }
    void setTeamId(const QString& value) { teamId_ = value; }

protected:
    // Built on the first call and shared by every instance. It holds pointers to members rather
    // than values, so one table fits any object.
    const QList<Field>& fields() const override {
        // Each key is spelled like its getter. A new field needs a member, its accessors and an
        // entry here, or the table does not include it.
        static const QList<Field> table{bind("userId", &IdentityModel::userId_),
                                        bind("userName", &IdentityModel::userName_),
                                        bind("mobile", &IdentityModel::mobile_),
                                        bind("type", &IdentityModel::type_),
                                        bind("sex", &IdentityModel::sex_),
                                        bind("birth", &IdentityModel::birth_),
                                        bind("headPortrait", &IdentityModel::headPortrait_),
                                        bind("cityList", &IdentityModel::cityList_),
                                        bind("skuList", &IdentityModel::skuList_),
                                        bind("pdName", &IdentityModel::pdName_),
                                        bind("compHeadPortrait", &IdentityModel::compHeadPortrait_),
                                        bind("workTime", &IdentityModel::workTime_),
                                        bind("joinType", &IdentityModel::joinType_),
                                        bind("position", &IdentityModel::position_),
                                        bind("demand", &IdentityModel::demand_),
                                        bind("teamId", &IdentityModel::teamId_)};
        return table;
    }

private:
    QString userId_;
    QString userName_;
    QString mobile_;
    QString type_;
    QString sex_;
    QString birth_;
    QString headPortrait_;
    QString cityList_;
    QString skuList_;
    QString pdName_;
    QString compHeadPortrait_;
    QString workTime_;
    QString joinType_;
    QString position_;
    QString demand_;
    // Also the last entry of the table; members and entries run in the same order.
    QString teamId_;
};
