#pragma once
#include <QPointer>
#include <memory>
#include <utility>

#include "platform/ViewController.h"
#include "services/Sender.h"
#include "shell/CustomNaviBar.h"
#include "shell/IDView.h"
#include "shell/IdentityDelegate.h"

class IdentityModel;

// The base of the app's screens: the common background, the orange navigation bar made on
// request, the role check at entry with its role-choice overlay and employer notice, the
// start of the registration wizard, and two small services (push alias, message list).
class RootViewController : public ViewController, public IdentityDelegate {
    Q_OBJECT
public:
    explicit RootViewController(QObject* parent = nullptr);
    ~RootViewController() override;

    // Subclasses call this first in their own viewDidLoad.
    void viewDidLoad() override;

    // Adds the orange bar on top of the view once; later calls do nothing.
    void creatCustomNaviBar();
    CustomNaviBar* customNavBar() const { return customNavBar_; }

    // The role index of the registration wizard: 0 worker, 1 team creator, 2 employer.
    qint32 ID() const { return id_; }
    void setID(qint32 id) { id_ = id; }
    // The wizard's form, made on first read; the steps hand it on.
    std::shared_ptr<IdentityModel> identityModel();
    void setIdentityModel(std::shared_ptr<IdentityModel> model) {
        identityModel_ = std::move(model);
    }

    // The role check at entry: asks the back end when no role is stored, shows the employer
    // notice for "compA".
    void isShowIdentity();
    void callCheckIdentity();
    // Shows the role-choice overlay over the main tab bar (only when that is the root).
    void showIDAlert();
    void showCompA();
    IDView* idAlert() const { return idAlert_; }

    void identityInfo(qint64 tag) override;
    void backToView() override;

    // Sets the device's push alias to the stored user id (YES) or to an empty one (NO).
    void setNotikAlias(bool online);
    void pushMsgListController();

private:
    QPointer<CustomNaviBar> customNavBar_;
    QPointer<IDView> idAlert_;
    std::shared_ptr<IdentityModel> identityModel_;
    qint32 id_ = 0;
    // The role check's requests.
    Sender roleApi_;
};
