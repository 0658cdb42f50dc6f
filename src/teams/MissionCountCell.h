#pragma once
#include <array>

#include "platform/TableCell.h"
#include "teams/TeamMissionModel.h"

class QLabel;

// The team page's counters: tasks taken, tasks completed and the completion rate, each a
// number over a caption in one of three equal columns.
class MissionCountCell : public TableCell {
    Q_OBJECT
public:
    explicit MissionCountCell(CellStyle style = StyleDefault,
                              const QString& reuseIdentifier = QString(),
                              QWidget* parent = nullptr);

    const TeamMissionModel& dataModel() const { return dataModel_; }
    void setDataModel(const TeamMissionModel& model);

    // The rate of completed to taken tasks in whole percent, an exact half going to the even
    // neighbour; "0%" for a total of "0" and for any total or quotient that is no finite
    // number.
    static QString rateText(const QString& totle, const QString& sucCount);

    QWidget* allMissionView() const { return columns_[0]; }
    QWidget* completeMissionView() const { return columns_[1]; }
    QWidget* persentView() const { return columns_[2]; }
    QWidget* seplineOne() const { return seplines_[0]; }
    QWidget* seplinTwo() const { return seplines_[1]; }
    QLabel* allInfoLabel() const { return numbers_[0]; }
    QLabel* comInfoLabel() const { return numbers_[1]; }
    QLabel* percentInfoLabel() const { return numbers_[2]; }
    QLabel* allTitleLabel() const { return captions_[0]; }
    QLabel* comTitleLabel() const { return captions_[1]; }
    QLabel* percentTitleLabel() const { return captions_[2]; }

    void layoutSubviews() override;

private:
    void setupMissionCountCellUI();

    TeamMissionModel dataModel_;
    std::array<QWidget*, 3> columns_{};
    std::array<QWidget*, 2> seplines_{};
    std::array<QLabel*, 3> numbers_{};
    std::array<QLabel*, 3> captions_{};
};
