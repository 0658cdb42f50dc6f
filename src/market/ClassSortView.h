#pragma once
#include <QList>
#include <QWidget>
#include <functional>

#include "market/SkuModel.h"
#include "platform/TableView.h"

// The category panel of the filter bar: first-level categories on the left, the children
// of the one being browsed on the right. Browsing on the left only changes the right
// list; a choice on the right (or "全部品类" on the left) reports one category.
class ClassSortView final : public QWidget, public TableViewDataSource, public TableViewDelegate {
    Q_OBJECT
public:
    // `rightArray[i]` holds the children of `leftArray[i + 1]`; "全部品类" has none.
    ClassSortView(const QRect& frame, const QList<SkuModel>& leftArray,
                  const QList<QList<SkuModel>>& rightArray, const QString& sku,
                  QWidget* parent = nullptr);

    std::function<void(const SkuModel&)> classSortCallBack;
    void didSelectModel(const SkuModel& model);

    int leftCurentIndex() const { return leftCurentIndex_; }
    int leftSelectIndex() const { return leftSelectIndex_; }
    int rightSelectIndex() const { return rightSelectIndex_; }
    const QList<SkuModel>& selectRightArray() const { return selectRightArray_; }
    TableView* leftTableView() const { return leftTableView_; }
    TableView* rightTableView() const { return rightTableView_; }

    int numberOfRowsInSection(TableView* tableView, int section) override;
    TableCell* cellForRowAtIndexPath(TableView* tableView, const IndexPath& indexPath) override;
    qreal heightForRowAtIndexPath(TableView* tableView, const IndexPath& indexPath) override;
    void didSelectRowAtIndexPath(TableView* tableView, const IndexPath& indexPath) override;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void creatTableViews();
    // The two tables side by side, each half the width.
    void layoutTables();
    // The child list of first-level row `row`; empty for "全部品类" and rows without one.
    QList<SkuModel> childrenOf(int row) const;
    void reloadTables();

    QList<SkuModel> leftDataArray_;
    QList<QList<SkuModel>> allRightDataArray_;
    QList<SkuModel> selectRightArray_;
    TableView* leftTableView_ = nullptr;
    TableView* rightTableView_ = nullptr;
    int leftCurentIndex_ = 0;
    int leftSelectIndex_ = 0;
    int rightSelectIndex_ = 0;
    qreal cellHeight_ = 44;
    QString sku_;
};
