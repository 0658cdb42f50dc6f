#pragma once
#include "platform/Label.h"
#include "platform/TableCell.h"
#include "teams/TeamListModel.h"

// A row of the my-teams list and of the team search: the round team picture with the
// certified mark, the team's name, and "创建人:name(phone)/id", with the phone or the id
// marked red when it is exactly the search text; a line too wide for the row ends with "…".
class TeamListCell : public TableCell {
    Q_OBJECT
public:
    static constexpr int kRowHeight = 75;
    static constexpr int kIconSize = 45;

    explicit TeamListCell(CellStyle style = StyleDefault,
                          const QString& reuseIdentifier = QString(), QWidget* parent = nullptr);

    const TeamListModel& dataModel() const { return dataModel_; }
    void setDataModel(const TeamListModel& model);
    QString searchStr() const { return searchStr_; }
    // Set before the record; only the search sets it.
    void setSearchStr(const QString& text) { searchStr_ = text; }

    QLabel* teamIcon() const { return teamIcon_; }
    QLabel* flagImg() const { return flagImg_; }
    QLabel* teamNameLabel() const { return teamNameLabel_; }
    QLabel* teamDetailLabel() const { return teamDetailLabel_; }

    void layoutSubviews() override;

private:
    void setupUI();
    // Shows the creator's line, its mark on what fits of it.
    void showDetail();

    TeamListModel dataModel_;
    QString searchStr_;
    QString detail_;
    // Where the search text starts in the creator's line; -1: nowhere.
    qsizetype markStart_ = -1;
    QLabel* teamIcon_ = nullptr;
    QLabel* flagImg_ = nullptr;
    QLabel* teamNameLabel_ = nullptr;
    Label* teamDetailLabel_ = nullptr;
};
