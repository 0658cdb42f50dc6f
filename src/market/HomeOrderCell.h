#pragma once
#include <QList>
#include <QString>

#include "market/HomeOrderModel.h"
#include "market/WorkCityModel.h"
#include "platform/BoxView.h"
#include "platform/BoxedLabel.h"
#include "platform/Label.h"
#include "platform/TableCell.h"

class QLabel;

// A row of the market's task lists (155 points high): name, commission, tags of the
// task's cities and category, a progress bar of the copies taken, the copies still open,
// the validity period and the publishing team. Setting the task fills every element anew,
// so a reused cell keeps nothing of the task it showed before.
class HomeOrderCell : public TableCell {
    Q_OBJECT
public:
    static constexpr int kRowHeight = 155;

    explicit HomeOrderCell(CellStyle style = StyleDefault,
                           const QString& reuseIdentifier = QStringLiteral("HomeOrderCell"),
                           QWidget* parent = nullptr);

    // The city list that turns the task's city codes into tag names; set it before the task.
    QList<WorkCityModel> cityArray() const { return cityArray_; }
    void setCityArray(const QList<WorkCityModel>& cities) { cityArray_ = cities; }

    const HomeOrderModel& orderModel() const { return orderModel_; }
    void setOrderModel(const HomeOrderModel& model);

    // The name of the city of `code` in the city list (the last equal city wins), "" when
    // none has it.
    QString cityNameForID(const QString& code) const;

    QLabel* pnameLabel() const { return pnameLabel_; }
    QLabel* MoneyLabel() const { return moneyLabel_; }
    QWidget* flagView() const { return flagView_; }
    QLabel* countLabel() const { return countLabel_; }
    QLabel* dateLabel() const { return dateLabel_; }
    QLabel* teamNameLabel() const { return teamNameLabel_; }
    QLabel* teamIcon() const { return teamIcon_; }
    QWidget* progressView() const { return progressView_; }
    QWidget* proSubView() const { return proSubView_; }
    // The width of the filled part of the progress bar.
    qreal subProWidth() const { return subProWidth_; }
    QLabel* presentLabel() const { return presentLabel_; }
    QWidget* sepLine() const { return sepLine_; }
    qreal sepLineHeight() const { return sepLineHeight_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void buildViews();
    void awakeFromNib();
    void fillMoney();
    void fillTeam();
    void fillCopies();
    void fillTags();
    // The city codes that get a tag, in order.
    QStringList shownCityCodes() const;
    // Adds a tag of `width` at x and returns where the next one starts.
    int addTag(const QString& text, int x, int width);
    void setSubProWidth(qreal width);

    HomeOrderModel orderModel_;
    QList<WorkCityModel> cityArray_;
    QLabel* pnameLabel_ = nullptr;
    Label* moneyLabel_ = nullptr;
    QWidget* flagView_ = nullptr;
    QLabel* countLabel_ = nullptr;
    QLabel* dateLabel_ = nullptr;
    QLabel* teamNameLabel_ = nullptr;
    QLabel* teamIcon_ = nullptr;
    BoxView* progressView_ = nullptr;
    QWidget* proSubView_ = nullptr;
    QLabel* presentLabel_ = nullptr;
    QWidget* sepLine_ = nullptr;
    // The tag labels made so far, the first `usedTags_` of them showing the task's tags.
    QList<BoxedLabel*> tags_;
    qsizetype usedTags_ = 0;
    qreal subProWidth_ = 0;
    qreal sepLineHeight_ = 1;
};
