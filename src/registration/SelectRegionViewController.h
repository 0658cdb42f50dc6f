#pragma once
#include <QPointer>
#include <memory>

#include "platform/TableView.h"
#include "registration/ChoseCityModel.h"
#include "registration/RegionModel.h"
#include "registration/WizardStepViewController.h"

// The service-region step of team creators and employers: a nation-wide row, the hot
// cities and one section per province letter, each province row followed by its cities.
// Any number of rows may be ticked; a province row stands for all its cities, a city also
// ticks its twin row, and the nation-wide row excludes every other choice. The team creator
// sends the choice and goes on to the invitation method; the employer saves the branch's
// answers and sees the success screen.
class SelectRegionViewController : public WizardStepViewController,
                                   public TableViewDataSource,
                                   public TableViewDelegate {
    Q_OBJECT
public:
    using Section = RegionModel<ChoseCityModel>;
    using Row = std::shared_ptr<ChoseCityModel>;

    explicit SelectRegionViewController(QObject* parent = nullptr);

    void viewDidLoad() override;
    QString stepTitle() const override { return ID() == 1 ? "团队注册" : "我是雇主"; }
    double progressFraction() const override { return ID() == 1 ? 14.0 / 15.0 : 1.0; }
    void setUI() override;
    ViewController* makeNextStep() override;

    TableView* tableView() const { return tableView_; }
    QPushButton* submitButton() const { return nextButton(); }
    const QList<Section>& dataSourceArray() const { return dataSourceArray_; }
    QStringList submitArray() const { return submitArray_; }
    // The index letter of a province name; none for an empty name.
    static QString indexLetter(const QString& name);

    void callAllCity();
    void nextStep();
    void submit();
    void callSaveIdentityInfo();

    int numberOfSectionsInTableView(TableView* tableView) override;
    int numberOfRowsInSection(TableView* tableView, int section) override;
    TableCell* cellForRowAtIndexPath(TableView* tableView, const IndexPath& indexPath) override;
    QStringList sectionIndexTitlesForTableView(TableView* tableView) override;
    qreal heightForRowAtIndexPath(TableView* tableView, const IndexPath& indexPath) override;
    QWidget* viewForHeaderInSection(TableView* tableView, int section) override;
    void didSelectRowAtIndexPath(TableView* tableView, const IndexPath& indexPath) override;

protected:
    bool hasUsableAnswer() const override { return !submitArray_.isEmpty(); }

private:
    void buildList(const QJsonValue& payload);
    void untick(int section, const Row& row);
    void tick(int section, const Row& row);
    // Ticks the province row of `provinceID` in `section` when all its cities are ticked.
    void completeProvince(const Section& section, const QString& provinceID);
    Section* letterSection(const QString& letter);
    void addChoice(const QString& id);
    void finish();

    QPointer<TableView> tableView_;
    QList<Section> dataSourceArray_;
    QStringList submitArray_;
};
