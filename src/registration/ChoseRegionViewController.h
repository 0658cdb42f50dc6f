#pragma once
#include <QPointer>

#include "platform/Label.h"
#include "platform/TableView.h"
#include "registration/CityModel.h"
#include "registration/RegionModel.h"
#include "registration/WizardStepViewController.h"

// The individual's last wizard step: the service's cities as an indexed list (a fixed
// "以手机定位为准" row, the hot cities, then one section per initial letter) of which the
// worker ticks one or two; "提交" saves every answer of the branch and ends the wizard.
class ChoseRegionViewController : public WizardStepViewController,
                                  public TableViewDataSource,
                                  public TableViewDelegate {
    Q_OBJECT
public:
    using Section = RegionModel<CityModel>;

    explicit ChoseRegionViewController(QObject* parent = nullptr);

    void viewDidLoad() override;
    QString stepTitle() const override { return "个人注册"; }
    double progressFraction() const override { return 1.0; }
    void setUI() override;

    TableView* tableView() const { return tableView_; }
    QPushButton* submitButton() const { return nextButton(); }
    QLabel* quantityLabel() const { return quantityLabel_; }
    const QList<Section>& dataSourceArray() const { return dataSourceArray_; }
    QStringList submitArray() const { return submitArray_; }
    qint64 mark() const { return mark_; }

    void callAllCity();
    void submit();
    void alertView();
    void callSaveIdentityInfo();

    int numberOfSectionsInTableView(TableView* tableView) override;
    int numberOfRowsInSection(TableView* tableView, int section) override;
    TableCell* cellForRowAtIndexPath(TableView* tableView, const IndexPath& indexPath) override;
    QStringList sectionIndexTitlesForTableView(TableView* tableView) override;
    qreal heightForRowAtIndexPath(TableView* tableView, const IndexPath& indexPath) override;
    qreal heightForHeaderInSection(TableView* tableView, int section) override;
    QWidget* viewForHeaderInSection(TableView* tableView, int section) override;
    void didSelectRowAtIndexPath(TableView* tableView, const IndexPath& indexPath) override;

protected:
    bool hasUsableAnswer() const override { return !submitArray_.isEmpty(); }

private:
    void buildList(const QJsonValue& payload);
    // Ticks or clears the city and every row of the same city.
    void setTicked(const std::shared_ptr<CityModel>& city, bool ticked);
    void showCount();

    QPointer<TableView> tableView_;
    QPointer<Label> quantityLabel_;
    QList<Section> dataSourceArray_;
    QStringList submitArray_;
    qint64 mark_ = 0;
};
