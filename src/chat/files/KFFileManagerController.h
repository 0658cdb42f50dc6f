/*
 * Declares the file start screen, which serves as its own collection data source and delegate. Its
 * single section has one tile per entry of items_, and choosing a tile opens the matching picker.
 * Both members are set only in viewDidLoad.
 */
#pragma once
#include <QStringList>

#include "platform/CollectionView.h"
#include "platform/ViewController.h"

// The chat's file start screen: five folder tiles, each opening the picker of its kind.
class KFFileManagerController : public ViewController,
                                public CollectionViewDataSource,
                                public CollectionViewDelegate {
    Q_OBJECT
public:
    using ViewController::ViewController;

    void viewDidLoad() override;
    CollectionView* collectionView() const { return collectionView_; }

    int numberOfItemsInSection(CollectionView* collectionView, int section) override;
    CollectionCell* cellForItemAtIndexPath(CollectionView* collectionView,
                                           const IndexPath& indexPath) override;
    void didSelectItemAtIndexPath(CollectionView* collectionView,
                                  const IndexPath& indexPath) override;

private:
    // Tile titles; a title's index decides which picker its tile opens.
    QStringList items_;
    // Null until viewDidLoad has run.
    CollectionView* collectionView_ = nullptr;
};
