#pragma once
#include <QList>
#include <QWidget>

#include "market/HomePageModel.h"
#include "platform/CollectionView.h"

class JobCollectionViewDelegate;

// The market's grid of business categories: four in a row and two rows in the height of
// the grid, 5 points apart and from the edges; more than eight scroll inside the grid. A
// tap reports the category's index to the delegate.
class JobCollectionView : public QWidget,
                          public CollectionViewDataSource,
                          public CollectionViewDelegate {
    Q_OBJECT
public:
    explicit JobCollectionView(const QRect& frame, QWidget* parent = nullptr);

    CollectionView* jobCollectionView() const { return jobCollectionView_; }
    QList<HomePageModel> dataArray() const { return dataArray_; }
    // Not owned.
    JobCollectionViewDelegate* delegate() const { return delegate_; }
    void setDelegate(JobCollectionViewDelegate* delegate) { delegate_ = delegate; }

    // Shows these categories instead of the current ones.
    void updateJobCollectionViewWithArray(const QList<HomePageModel>& categories);

    int numberOfItemsInSection(CollectionView* collectionView, int section) override;
    CollectionCell* cellForItemAtIndexPath(CollectionView* collectionView,
                                           const IndexPath& indexPath) override;
    QSizeF sizeForItemAtIndexPath(CollectionView* collectionView,
                                  const IndexPath& indexPath) override;
    QMargins insetForSectionAtIndex(CollectionView* collectionView, int section) override;
    void didSelectItemAtIndexPath(CollectionView* collectionView,
                                  const IndexPath& indexPath) override;

private:
    void initSubViews();

    CollectionView* jobCollectionView_ = nullptr;
    QList<HomePageModel> dataArray_;
    JobCollectionViewDelegate* delegate_ = nullptr;
};
