#pragma once
#include <QList>
#include <QPointer>

#include "platform/TableCell.h"
#include "teams/TeamGoodAtModel.h"

class QLabel;

// The team page's business shares: under a heading, one outlined track per category with an
// orange fill as long as the share, the share in percent at the fill's end and the
// category's name beside the track. The bars are built once, with the fills growing in.
class GoodAtCell : public TableCell {
    Q_OBJECT
public:
    static constexpr int kRowSpacing = 28;
    // The most bars shown: a team has a few dozen categories, and a list far longer (a broken
    // or hostile answer) shows its first ones rather than building a widget tree without end.
    static constexpr int kMaxShares = 100;

    explicit GoodAtCell(CellStyle style = StyleDefault, const QString& reuseIdentifier = QString(),
                        QWidget* parent = nullptr);

    // The row height the team page gives for `count` categories.
    static int heightForCount(qsizetype count);

    const QList<TeamGoodAtModel>& goodsArray() const { return goodsArray_; }
    // Stores the records; the first call also builds and animates the bars.
    void setGoodsArray(const QList<TeamGoodAtModel>& goods);

    QLabel* titleLabel() const { return titleLabel_; }
    // The container of the bars; none before the first records came.
    QWidget* detailView() const { return detailView_; }

private:
    void setupGoodAtCellUI();

    QList<TeamGoodAtModel> goodsArray_;
    QLabel* titleLabel_ = nullptr;
    QPointer<QWidget> detailView_;
};
