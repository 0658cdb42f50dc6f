#pragma once
#include <QImage>
#include <QList>
#include <QStringList>
#include <functional>

#include "platform/CollectionView.h"
#include "platform/ViewController.h"

class PictureButtonCell;
class QLabel;
class QPushButton;

// The multi-photo picker: the album's pictures (listed on a worker) in a grid of four
// columns, newest first; a
// tap marks a picture with its number in the choosing order (up to the limit) or unmarks
// it. Only the rows on screen have cells, whose thumbnails are decoded on workers as they
// come into view. "完成" reads the chosen pictures on a worker and reports them in that
// order; "取消" closes the picker.
class MultiImagePickerController : public ViewController,
                                   public CollectionViewDataSource,
                                   public CollectionViewDelegate {
    Q_OBJECT
public:
    explicit MultiImagePickerController(int maximumCount, QObject* parent = nullptr);

    // Set by the presenter once the picker shows; the presenter dismisses it.
    std::function<void(const QList<QImage>& images)> onFinishPicking;

    int maximumCount() const { return maximumCount_; }
    QStringList chosenPaths() const { return chosen_; }
    // Marks or unmarks the picture at `index` of the grid, as a tap does.
    void toggle(int index);
    void finish();

    int numberOfItemsInSection(CollectionView* collectionView, int section) override;
    CollectionCell* cellForItemAtIndexPath(CollectionView* collectionView,
                                           const IndexPath& indexPath) override;

protected:
    void loadView() override;

private:
    void updateMarks();
    void showMark(PictureButtonCell* cell) const;

    int maximumCount_;
    QStringList pictures_;
    QStringList chosen_;
    CollectionView* grid_ = nullptr;
    int side_ = 0;
    bool finishing_ = false;
    QLabel* countLabel_ = nullptr;
    QPushButton* doneButton_ = nullptr;
};
