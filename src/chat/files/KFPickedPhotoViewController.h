/*
 * Declares the image picker, which takes its assets from KFPickedAssetsViewController and is the
 * grid's data source and delegate; reloadList and showPickedState act on the grid made in
 * viewDidLoad.
 */
#pragma once
#include "chat/files/KFPickedAssetsViewController.h"
#include "platform/CollectionView.h"

// The photo library's pictures as a grid of tiles, oldest first, three to a row.
class KFPickedPhotoViewController : public KFPickedAssetsViewController,
                                    public CollectionViewDataSource,
                                    public CollectionViewDelegate {
    Q_OBJECT
public:
    explicit KFPickedPhotoViewController(QObject* parent = nullptr);

    void viewDidLoad() override;
    CollectionView* collectionView() const { return collectionView_; }

    int numberOfItemsInSection(CollectionView* collectionView, int section) override;
    CollectionCell* cellForItemAtIndexPath(CollectionView* collectionView,
                                           const IndexPath& indexPath) override;
    void didSelectItemAtIndexPath(CollectionView* collectionView,
                                  const IndexPath& indexPath) override;

protected:
    void reloadList() override;
    void showPickedState(int index) override;

private:
    // Null until viewDidLoad, so reloadList and showPickedState need the view built first.
    CollectionView* collectionView_ = nullptr;
};
