#pragma once
#include <QPointer>

#include "registration/IdentityView.h"
#include "registration/IdentityViewDelegate.h"
#include "shell/RootViewController.h"

class NavigationController;

// The role choice after account creation: the role-choice view, whose cards start the
// registration wizard for a role and whose skip link, like the end of the wizard
// ("ChangeRoot"), makes the main tab bar the window's root.
class RoleChooseViewController : public RootViewController, public IdentityViewDelegate {
    Q_OBJECT
public:
    explicit RoleChooseViewController(QObject* parent = nullptr);

    void viewDidLoad() override;
    void viewDidLayoutSubviews() override;
    IdentityView* identityView() const { return identityView_; }

    void jumpToPerson() override;
    void jumpToTeam() override;
    void jumpToEmployer() override;
    void jumpToHomepage() override;

private:
    // Presents the wizard's first step for the role; returns its navigation stack.
    NavigationController* startWizard(const QString& type, qint32 index);

    QPointer<IdentityView> identityView_;
    QPointer<NavigationController> wizard_;
};
