#pragma once
#include <QStringList>

#include "platform/Label.h"
#include "registration/BusinessListViewController.h"

// What the individual worker or the team is good at: one to three categories ticked, sent
// as their ids joined with "," in ticking order. With the app's notifications switched off,
// "下一步" first suggests switching them on. The individual goes on to the job time, the
// team creator to the service regions.
class BusinessViewController : public BusinessListViewController {
    Q_OBJECT
public:
    explicit BusinessViewController(QObject* parent = nullptr);

    double progressFraction() const override { return ID() == 0 ? 4.0 / 5.0 : 13.0 / 15.0; }
    void setUI() override;
    ViewController* makeNextStep() override;

    qint64 mark() const { return mark_; }
    QStringList submitArray() const { return submitArray_; }
    QLabel* quantityLabel() const { return quantityLabel_; }

    void didSelectRowAtIndexPath(TableView* tableView, const IndexPath& indexPath) override;
    void nextStep();
    void setNotification();

protected:
    QString questionText() const override;
    int headerHeight() const override { return 140; }
    int bottomSpace() const override { return 50; }
    QString markFor(const MasterBusinessModel& category) const override;
    void headerBuilt(QWidget* header, QLabel* question) override;
    bool hasUsableAnswer() const override { return !submitArray_.isEmpty(); }

private:
    void showCount();
    void send();

    qint64 mark_ = 0;
    QPointer<Label> quantityLabel_;
    QStringList submitArray_;
    bool prompting_ = false;
};
