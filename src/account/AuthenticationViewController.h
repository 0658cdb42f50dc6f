#pragma once
#include <QString>
#include <memory>

#include "account/PersonalModel.h"
#include "shell/RootViewController.h"

// The first screen of the real-name verification ("实名认证"), opened with the user's profile; this
// cut shows its bar, whose back button leaves.
class AuthenticationViewController : public RootViewController {
    Q_OBJECT
public:
    explicit AuthenticationViewController(QObject* parent = nullptr);

    void viewDidLoad() override;

    // The profile the "我的" tab loaded, handed to the next step.
    std::shared_ptr<PersonalModel> person() const { return person_; }
    void setPerson(std::shared_ptr<PersonalModel> person) { person_ = std::move(person); }

private:
    std::shared_ptr<PersonalModel> person_;
};
