#pragma once
#include "platform/TableCell.h"
#include "teams/TeamBaseInfoModel.h"

class QLabel;
class QPushButton;
class TableView;

// The first row of the team page: the round icon with the certified mark, the name, the id
// and the creation date, and under a line the creator with a button that calls the creator
// after a confirmation.
class TeamBaseInfoCell : public TableCell {
    Q_OBJECT
public:
    static constexpr int kIconSize = 56;

    explicit TeamBaseInfoCell(CellStyle style = StyleDefault,
                              const QString& reuseIdentifier = QString(),
                              QWidget* parent = nullptr);

    // A cell of the table under "TeamBaseInfoCell", or a new one.
    static TeamBaseInfoCell* cellWithTableView(TableView* tableView);

    const TeamBaseInfoModel& infoModel() const { return infoModel_; }
    void setInfoModel(const TeamBaseInfoModel& model);

    // How high the name label is for a name: one line 25, more lines up to 45.
    static int nameHeight(const QString& name);
    // The number that a call dials: the digits of `phone`, after a "+" when it starts with one.
    static QString dialNumber(const QString& phone);

    QLabel* teamIcon() const { return teamIcon_; }
    QLabel* cerImg() const { return cerImg_; }
    QLabel* teamNameLabel() const { return teamNameLabel_; }
    QLabel* teamIDLabel() const { return teamIDLabel_; }
    QLabel* teamCreatTimeLabel() const { return teamCreatTimeLabel_; }
    QLabel* creatTitleLabel() const { return creatTitleLabel_; }
    QLabel* createrLabel() const { return createrLabel_; }
    QWidget* sepLine() const { return sepLine_; }
    QPushButton* telephoneButton() const { return telephoneButton_; }

    // Asks whether to call the creator; "呼叫" opens the "tel:" address.
    void phoneBtnClick();

    void layoutSubviews() override;

private:
    void setupUI();

    TeamBaseInfoModel infoModel_;
    QLabel* teamIcon_ = nullptr;
    QLabel* cerImg_ = nullptr;
    QLabel* teamNameLabel_ = nullptr;
    QLabel* teamIDLabel_ = nullptr;
    QLabel* teamCreatTimeLabel_ = nullptr;
    QLabel* creatTitleLabel_ = nullptr;
    QLabel* createrLabel_ = nullptr;
    QWidget* sepLine_ = nullptr;
    QPushButton* telephoneButton_ = nullptr;
};
