#pragma once
#include <QColor>
#include <QHash>
#include <QList>
#include <QMap>
#include <QPointer>
#include <QStringList>
#include <functional>
#include <optional>
#include <vector>

#include "platform/IndexPath.h"
#include "platform/ReusePool.h"
#include "platform/ScrollView.h"
#include "platform/TableCell.h"

class TableView;
class TableIndexBar;

// What a table asks of its data.
class TableViewDataSource {
public:
    virtual ~TableViewDataSource() = default;
    virtual int numberOfSectionsInTableView(TableView* tableView) {
        Q_UNUSED(tableView);
        return 1;
    }
    virtual int numberOfRowsInSection(TableView* tableView, int section) = 0;
    // The cell to show for a row, usually dequeueReusableCellWithIdentifier filled anew.
    virtual TableCell* cellForRowAtIndexPath(TableView* tableView, const IndexPath& indexPath) = 0;
    // Rows that answer true can be swiped to the left to show a delete button.
    virtual bool canEditRowAtIndexPath(TableView* tableView, const IndexPath& indexPath) {
        Q_UNUSED(tableView);
        Q_UNUSED(indexPath);
        return false;
    }
    // The delete button of a row was tapped; the data source removes the row from its data
    // and tells the table (deleteRowsAtIndexPaths or reloadData).
    virtual void commitDeleteForRowAtIndexPath(TableView* tableView, const IndexPath& indexPath) {
        Q_UNUSED(tableView);
        Q_UNUSED(indexPath);
    }
    // The titles of the index along the right edge; none shows no index.
    virtual QStringList sectionIndexTitlesForTableView(TableView* tableView) {
        Q_UNUSED(tableView);
        return {};
    }
    // The section that an index title leads to; by default the title's position.
    virtual int sectionForSectionIndexTitle(TableView* tableView, const QString& title, int index) {
        Q_UNUSED(tableView);
        Q_UNUSED(title);
        return index;
    }
};

// What a table tells and asks its delegate besides scrolling. Heights default to the
// table's rowHeight, sectionHeaderHeight and sectionFooterHeight.
class TableViewDelegate : public ScrollViewDelegate {
public:
    virtual qreal heightForRowAtIndexPath(TableView* tableView, const IndexPath& indexPath);
    virtual qreal heightForHeaderInSection(TableView* tableView, int section);
    virtual qreal heightForFooterInSection(TableView* tableView, int section);
    // A new view for the header (or footer) of a section; the table deletes it when the
    // section leaves the screen or the table reloads. None leaves the space empty.
    virtual QWidget* viewForHeaderInSection(TableView* tableView, int section) {
        Q_UNUSED(tableView);
        Q_UNUSED(section);
        return nullptr;
    }
    virtual QWidget* viewForFooterInSection(TableView* tableView, int section) {
        Q_UNUSED(tableView);
        Q_UNUSED(section);
        return nullptr;
    }
    virtual void didSelectRowAtIndexPath(TableView* tableView, const IndexPath& indexPath) {
        Q_UNUSED(tableView);
        Q_UNUSED(indexPath);
    }
    virtual QString titleForDeleteConfirmationButtonForRowAtIndexPath(TableView* tableView,
                                                                      const IndexPath& indexPath) {
        Q_UNUSED(tableView);
        Q_UNUSED(indexPath);
        return QStringLiteral("删除");
    }
};

// A vertical list of sections of rows, each section with an optional header and footer,
// between an optional table header and footer view. Only the rows on screen have cells;
// cells that leave the screen wait for reuse under their reuse identifier, so a table of
// 10,000 rows builds a screenful of cells. In the plain style the header of the top
// section stays pinned to the top while its rows scroll under it.
class TableView : public ScrollView {
    Q_OBJECT
public:
    enum Style { StylePlain, StyleGrouped };
    enum SeparatorStyle { SeparatorStyleNone, SeparatorStyleSingleLine };
    enum ScrollPosition {
        ScrollPositionNone,
        ScrollPositionTop,
        ScrollPositionMiddle,
        ScrollPositionBottom
    };
    using CellFactory = std::function<TableCell*(const QString& reuseIdentifier)>;

    explicit TableView(Style style = StylePlain, QWidget* parent = nullptr);
    ~TableView() override;

    Style style() const { return style_; }
    TableViewDataSource* dataSource() const { return dataSource_; }
    void setDataSource(TableViewDataSource* dataSource);
    TableViewDelegate* delegate() const { return delegate_; }
    void setDelegate(TableViewDelegate* delegate);

    // Cells of `identifier` are made by `factory` when none waits for reuse.
    void registerCell(const QString& identifier, CellFactory factory);
    template <class Cell>
    void registerClass(const QString& identifier) {
        registerCell(identifier,
                     [](const QString& id) { return new Cell(TableCell::StyleDefault, id); });
    }
    // A cell waiting for reuse, else a new one from the registered factory, else none.
    TableCell* dequeueReusableCellWithIdentifier(const QString& identifier);

    void reloadData();
    // The data source has added `count` sections at `first`. Added after the last section,
    // only the new ones are measured and the rows already shown stay as they are; anywhere
    // else the table is reloaded.
    void insertSections(int first, int count);
    void reloadRowsAtIndexPaths(const QList<IndexPath>& indexPaths);
    // The data source has changed the rows of one section: the rows `deleted` (numbered as
    // before the change) are gone, the rows `inserted` are new and the rows `reloaded`
    // changed (both numbered as after it). Only those rows are measured and get cells
    // anew; the others keep their heights and cells and move with the change. The content
    // offset stays. Rows that do not add up to the data source's count reload the table.
    void updateRowsInSection(int section, QList<int> deleted, QList<int> inserted,
                             const QList<int>& reloaded);
    // The data source has already removed the rows from its data.
    void deleteRowsAtIndexPaths(const QList<IndexPath>& indexPaths);
    void scrollToRowAtIndexPath(const IndexPath& indexPath, ScrollPosition position, bool animated);

    int numberOfSections() const { return int(sections_.size()); }
    int numberOfRowsInSection(int section) const;
    // Where a row lies in the content.
    QRectF rectForRowAtIndexPath(const IndexPath& indexPath) const;
    QRectF rectForHeaderInSection(int section) const;
    // The row at a point of the viewport.
    std::optional<IndexPath> indexPathForRowAtPoint(const QPointF& point) const;
    std::optional<IndexPath> indexPathForCell(const TableCell* cell) const;
    // The cell of a row on screen, else none.
    TableCell* cellForRowAtIndexPath(const IndexPath& indexPath) const;
    QList<TableCell*> visibleCells() const;
    QList<IndexPath> indexPathsForVisibleRows() const;
    QWidget* headerViewForSection(int section) const;

    std::optional<IndexPath> indexPathForSelectedRow() const { return selected_; }
    void selectRowAtIndexPath(const IndexPath& indexPath, bool animated, ScrollPosition position);
    void deselectRowAtIndexPath(const IndexPath& indexPath, bool animated);

    qreal rowHeight() const { return rowHeight_; }
    void setRowHeight(qreal height) { rowHeight_ = height; }
    qreal sectionHeaderHeight() const { return sectionHeaderHeight_; }
    void setSectionHeaderHeight(qreal height) { sectionHeaderHeight_ = height; }
    qreal sectionFooterHeight() const { return sectionFooterHeight_; }
    void setSectionFooterHeight(qreal height) { sectionFooterHeight_ = height; }

    // The table takes these views; their width follows the table and their height is the
    // one they were given (a view never sized takes the height its layout asks for, none
    // without one).
    QWidget* tableHeaderView() const { return tableHeaderView_; }
    void setTableHeaderView(QWidget* view);
    QWidget* tableFooterView() const { return tableFooterView_; }
    void setTableFooterView(QWidget* view);

    SeparatorStyle separatorStyle() const { return separatorStyle_; }
    void setSeparatorStyle(SeparatorStyle style);
    QColor separatorColor() const { return separatorColor_; }
    void setSeparatorColor(const QColor& color);

    void setSectionIndexColor(const QColor& color);
    void setSectionIndexBackgroundColor(const QColor& color);

protected:
    void layoutContent() override;
    void tappedAt(const QPoint& pos) override;
    bool swipeBegan(const QPoint& pressPos) override;
    void swipeMoved(int dx) override;
    void swipeEnded(int dx) override;
    void touchBegan(const QPoint& pos) override;
    void resizeEvent(QResizeEvent* event) override;
    // A table that never counted its rows loads them the first time it shows.
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    struct Section {
        qreal top = 0;
        qreal headerHeight = 0;
        qreal footerHeight = 0;
        std::vector<qreal> rowTops;  // one more than rows: the last is the footer's top
        qreal bottom() const { return rowTops.back() + footerHeight; }
    };
    void computeLayout();
    Section measureSection(int section, qreal top);
    void updateContentSize();
    qreal sectionsTop() const;
    void enqueue(TableCell* cell,
                 ReusePool<TableCell>::Shown shown = ReusePool<TableCell>::Shown::Hidden);
    void dropAllCells();
    void dropSectionViews();
    void placeContent();
    void placeQueuedContent();
    void layoutCells(qreal top, qreal bottom);
    void layoutSectionViews(qreal top, qreal bottom);
    void layoutTableViews();
    void adoptTableView(QWidget* view);
    void updateIndexBar();
    void jumpToIndexTitle(int index);
    void endSwipe();
    int sectionAt(qreal y) const;

    Style style_;
    TableViewDataSource* dataSource_ = nullptr;
    TableViewDelegate* delegate_ = nullptr;
    ReusePool<TableCell> pool_;
    QMap<IndexPath, TableCell*> visible_;
    QMap<int, QPointer<QWidget>> headerViews_;
    QMap<int, QPointer<QWidget>> footerViews_;
    std::vector<Section> sections_;
    std::optional<IndexPath> selected_;
    qreal rowHeight_ = 44;
    qreal sectionHeaderHeight_ = 0;
    qreal sectionFooterHeight_ = 0;
    QPointer<QWidget> tableHeaderView_;
    QPointer<QWidget> tableFooterView_;
    SeparatorStyle separatorStyle_ = SeparatorStyleSingleLine;
    QColor separatorColor_{200, 199, 204};
    TableIndexBar* indexBar_ = nullptr;
    QPointer<TableCell> swipedCell_;
    std::optional<IndexPath> swipedPath_;
    bool layingOut_ = false;
    bool placeQueued_ = false;
    bool loaded_ = false;
    bool dismissedSwipe_ = false;
};
