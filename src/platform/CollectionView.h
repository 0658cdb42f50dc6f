#pragma once
#include <QMap>
#include <QMargins>
#include <QRectF>
#include <QSizeF>
#include <functional>
#include <optional>
#include <vector>

#include "platform/CollectionCell.h"
#include "platform/IndexPath.h"
#include "platform/ReusePool.h"
#include "platform/ScrollView.h"

class CollectionView;

// What a collection view asks of its data.
class CollectionViewDataSource {
public:
    virtual ~CollectionViewDataSource() = default;
    virtual int numberOfSectionsInCollectionView(CollectionView* collectionView) {
        Q_UNUSED(collectionView);
        return 1;
    }
    virtual int numberOfItemsInSection(CollectionView* collectionView, int section) = 0;
    virtual CollectionCell* cellForItemAtIndexPath(CollectionView* collectionView,
                                                   const IndexPath& indexPath) = 0;
};

// The flow layout's questions and the taps. Each answer defaults to the view's property
// of the same name.
class CollectionViewDelegate : public ScrollViewDelegate {
public:
    virtual QSizeF sizeForItemAtIndexPath(CollectionView* collectionView,
                                          const IndexPath& indexPath);
    virtual QMargins insetForSectionAtIndex(CollectionView* collectionView, int section);
    virtual qreal minimumLineSpacingForSectionAtIndex(CollectionView* collectionView, int section);
    virtual qreal minimumInteritemSpacingForSectionAtIndex(CollectionView* collectionView,
                                                           int section);
    virtual void didSelectItemAtIndexPath(CollectionView* collectionView,
                                          const IndexPath& indexPath) {
        Q_UNUSED(collectionView);
        Q_UNUSED(indexPath);
    }
};

// Items laid out in a flow: scrolling vertically, items fill a line from left to right
// and the next line starts below; scrolling horizontally, items fill a column from top to
// bottom and the next column starts to the right. Items keep the minimum spacings; each
// section has its insets. Only the items on screen have cells, reused by identifier.
class CollectionView : public ScrollView {
    Q_OBJECT
public:
    enum ScrollDirection { ScrollDirectionVertical, ScrollDirectionHorizontal };
    using CellFactory = std::function<CollectionCell*(const QString& reuseIdentifier)>;

    explicit CollectionView(QWidget* parent = nullptr);

    CollectionViewDataSource* dataSource() const { return dataSource_; }
    void setDataSource(CollectionViewDataSource* dataSource) { dataSource_ = dataSource; }
    CollectionViewDelegate* delegate() const { return delegate_; }
    void setDelegate(CollectionViewDelegate* delegate);

    ScrollDirection scrollDirection() const { return scrollDirection_; }
    void setScrollDirection(ScrollDirection direction) { scrollDirection_ = direction; }
    QSizeF itemSize() const { return itemSize_; }
    void setItemSize(const QSizeF& size) { itemSize_ = size; }
    qreal minimumLineSpacing() const { return lineSpacing_; }
    void setMinimumLineSpacing(qreal spacing) { lineSpacing_ = spacing; }
    qreal minimumInteritemSpacing() const { return interitemSpacing_; }
    void setMinimumInteritemSpacing(qreal spacing) { interitemSpacing_ = spacing; }
    QMargins sectionInset() const { return sectionInset_; }
    void setSectionInset(const QMargins& inset) { sectionInset_ = inset; }

    void registerCell(const QString& identifier, CellFactory factory);
    template <class Cell>
    void registerClass(const QString& identifier) {
        registerCell(identifier, [](const QString& id) { return new Cell(id); });
    }
    // A cell waiting for reuse, else a new one from the registered factory, else none.
    CollectionCell* dequeueReusableCellWithReuseIdentifier(const QString& identifier,
                                                           const IndexPath& indexPath);

    void reloadData();
    void scrollToItemAtIndexPath(const IndexPath& indexPath, bool animated);

    int numberOfSections() const { return int(sections_.size()); }
    int numberOfItemsInSection(int section) const;
    // Where an item lies in the content.
    QRectF frameForItemAtIndexPath(const IndexPath& indexPath) const;
    std::optional<IndexPath> indexPathForItemAtPoint(const QPointF& point) const;
    CollectionCell* cellForItemAtIndexPath(const IndexPath& indexPath) const;
    QList<CollectionCell*> visibleCells() const { return visible_.values(); }
    QList<IndexPath> indexPathsForVisibleItems() const { return visible_.keys(); }

protected:
    void layoutContent() override;
    void tappedAt(const QPoint& pos) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void computeLayout();
    void placeContent();
    void placeQueuedContent();

    CollectionViewDataSource* dataSource_ = nullptr;
    CollectionViewDelegate* delegate_ = nullptr;
    ScrollDirection scrollDirection_ = ScrollDirectionVertical;
    QSizeF itemSize_{50, 50};
    qreal lineSpacing_ = 10;
    qreal interitemSpacing_ = 10;
    QMargins sectionInset_;
    ReusePool<CollectionCell> pool_;
    std::vector<std::vector<QRectF>> sections_;
    QMap<IndexPath, CollectionCell*> visible_;
    bool layingOut_ = false;
    bool placeQueued_ = false;
};
