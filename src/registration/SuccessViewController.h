#pragma once
#include <QPointer>
#include <QPushButton>

#include "platform/ScrollView.h"
#include "shell/RootViewController.h"

// The end of the employer's registration: thanks, where to follow the service and its web
// site, and the one way on, "进入市场随便看看", which ends the wizard on the main screens.
class SuccessViewController : public RootViewController {
    Q_OBJECT
public:
    explicit SuccessViewController(QObject* parent = nullptr);

    void viewDidLoad() override;
    void navigationgBar();
    void setUI();
    void jumpToHomePage();

    ScrollView* scrollView() const { return scrollView_; }
    QPushButton* homeButton() const { return homeButton_; }

private:
    QPointer<ScrollView> scrollView_;
    QPointer<QPushButton> homeButton_;
};
