#pragma once
#include <QStringList>

#include "platform/CollectionView.h"
#include "platform/ViewController.h"

// The album screen of the image picker: the album's pictures in a grid of four columns,
// newest first (listed on a worker), and a cancel button. Only the rows on screen have cells, whose
// thumbnails are decoded on workers as they come into view. A tap on a picture chooses it: it is
// read on a worker and handed to the picker.
class AlbumViewController : public ViewController,
                            public CollectionViewDataSource,
                            public CollectionViewDelegate {
    Q_OBJECT
public:
    AlbumViewController();

    int numberOfItemsInSection(CollectionView* collectionView, int section) override;
    CollectionCell* cellForItemAtIndexPath(CollectionView* collectionView,
                                           const IndexPath& indexPath) override;

protected:
    void loadView() override;

private:
    void choose(const QString& path);

    QStringList pictures_;
    QSize thumbnailSize_;
    // The picture being read after a tap; further taps wait for it.
    QString choosing_;
};
