#pragma once
#include <QString>
#include <functional>

#include "services/Sender.h"

class VTNetworkingTool;

// Asks the back end ("Frame/checkUpgrade") whether a newer version of the app exists.
class VTCheckUpgrade {
public:
    // This release's version code, sent with every check.
    static constexpr int kVersionCode = 30;

    using UpgradeYes = std::function<void(bool isForceUpgrade, const QString& versionName)>;
    using NoUpdate = std::function<void()>;

    bool isShowHud() const { return isShowHud_; }
    void setIsShowHud(bool isShowHud) { isShowHud_ = isShowHud; }

    // Calls `yes` when a newer version exists and `noUpdate` when the back end says there
    // is none; a refused or failing check calls neither. The blocks may outlive this object.
    void upgradeYes(const UpgradeYes& yes, const NoUpdate& noUpdate);

    VTNetworkingTool* netWorkingTool() const { return netWorkingTool_; }

private:
    bool isShowHud_ = false;
    VTNetworkingTool* netWorkingTool_ = nullptr;
    Sender api_;
};
