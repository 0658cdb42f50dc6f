#pragma once
#include "registration/BusinessListViewController.h"

// The employer's one type of business to publish: a tap on a category sends its id at once
// (one answer at a time) and leads to the demand step.
class TaskTypeViewController : public BusinessListViewController {
    Q_OBJECT
public:
    explicit TaskTypeViewController(QObject* parent = nullptr)
        : BusinessListViewController(parent) {}

    QString stepTitle() const override { return "我是雇主"; }
    double progressFraction() const override { return 8.0 / 10.0; }
    ViewController* makeNextStep() override;

    void didSelectRowAtIndexPath(TableView* tableView, const IndexPath& indexPath) override;

protected:
    QString questionText() const override { return "请告诉我您想发布的业务类型?"; }
    int headerHeight() const override { return 80; }
    int bottomSpace() const override { return 15; }
    QString markFor(const MasterBusinessModel&) const override { return "Arrow"; }
};
