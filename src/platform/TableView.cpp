/*
 * Implements a sectioned, scrolling table on top of ScrollView. computeLayout asks the data source
 * and delegate for counts and heights, and caches per section its top, header height, row tops and
 * footer height; row rects, hit tests and content size all come from that cache. placeContent
 * works from the current offset: it keeps cells for rows inside the viewport, asks the data source
 * for newly visible rows, returns the rest to the reuse pool, and makes, pins or drops section
 * views. Edits either patch the cache in place or fall back to reloadData when counts disagree.
 * Swipe-to-delete runs through touchBegan, swipeBegan, swipeMoved and swipeEnded, with at most one
 * swiped cell.
 */
#include "platform/TableView.h"

#include <QEvent>
#include <QResizeEvent>
#include <algorithm>

#include "platform/TableIndexBar.h"

namespace {
constexpr int kSwipeToReveal = 30;
}  // namespace

qreal TableViewDelegate::heightForRowAtIndexPath(TableView* tableView, const IndexPath&) {
    // These defaults read the table's own properties, so a delegate that overrides only some of
    // the height methods keeps the table values for the rest.
    return tableView->rowHeight();
}

qreal TableViewDelegate::heightForHeaderInSection(TableView* tableView, int) {
    return tableView->sectionHeaderHeight();
}

qreal TableViewDelegate::heightForFooterInSection(TableView* tableView, int) {
    return tableView->sectionFooterHeight();
}

TableView::TableView(Style style, QWidget* parent)
    : ScrollView(parent), style_(style), indexBar_(new TableIndexBar(this)) {
    // Plain tables get white; any other style gets a light gray background.
    setBackgroundColor(style == StylePlain ? QColor(Qt::white) : QColor(239, 239, 244));
    indexBar_->hide();
    // Touches on the index bar scroll to the matching section.
    indexBar_->onSelect = [this](int index) { jumpToIndexTitle(index); };
}

TableView::~TableView() {
    // Cells and views are children of the viewport and go with it.
    setScrollDelegate(nullptr);
}

void TableView::setDataSource(TableViewDataSource* dataSource) {
    dataSource_ = dataSource;
}

void TableView::setDelegate(TableViewDelegate* delegate) {
    delegate_ = delegate;
    // The delegate also becomes the scroll delegate. Without a delegate, no section header or
    // footer views are ever made.
    setScrollDelegate(delegate);
}

void TableView::registerCell(const QString& identifier, CellFactory factory) {
    pool_.registerFactory(identifier, std::move(factory));
}

TableCell* TableView::dequeueReusableCellWithIdentifier(const QString& identifier) {
    return pool_.dequeue(identifier, viewport());
}

int TableView::numberOfRowsInSection(int section) const {
    if (section < 0 || section >= numberOfSections()) return 0;
    // rowTops has one more entry than there are rows; the last entry is the bottom of the final
    // row, where the footer starts.
    return int(sections_[section].rowTops.size()) - 1;
}

qreal TableView::sectionsTop() const {
    // Sections begin below the table header, but only while the header is shown.
    return tableHeaderView_ && !tableHeaderView_->isHidden() ? tableHeaderView_->height() : 0;
}

void TableView::computeLayout() {
    // Marks the table as loaded once any layout runs with a data source, so showEvent stops
    // forcing a reload.
    loaded_ = loaded_ || dataSource_;
    sections_.clear();
    // A negative section count is treated as zero.
    const int count = dataSource_ ? std::max(0, dataSource_->numberOfSectionsInTableView(this)) : 0;
    sections_.reserve(count);
    qreal y = sectionsTop();
    for (int s = 0; s < count; ++s) {
        sections_.push_back(measureSection(s, y));
        // Each section starts where the previous one ends.
        y = sections_.back().bottom();
    }
    updateContentSize();
}

TableView::Section TableView::measureSection(int s, qreal top) {
    Section section;
    section.top = top;
    // Every height passes through saneLength before it is stored.
    section.headerHeight =
        saneLength(delegate_ ? delegate_->heightForHeaderInSection(this, s) : sectionHeaderHeight_);
    const int rows = std::max(0, dataSource_->numberOfRowsInSection(this, s));
    section.rowTops.reserve(rows + 1);
    // Rows start directly below the header; e.g. top 100, header 28 and row heights 44 and 60 give
    // rowTops {128, 172, 232}.
    qreal rowY = top + section.headerHeight;
    for (int r = 0; r < rows; ++r) {
        section.rowTops.push_back(rowY);
        rowY +=
            saneLength(delegate_ ? delegate_->heightForRowAtIndexPath(this, {s, r}) : rowHeight_);
    }
    // This closing entry means an empty section still holds one entry and reports 0 rows.
    section.rowTops.push_back(rowY);
    section.footerHeight =
        saneLength(delegate_ ? delegate_->heightForFooterInSection(this, s) : sectionFooterHeight_);
    return section;
}

void TableView::updateContentSize() {
    // With no sections, the footer follows the table header directly.
    qreal y = sections_.empty() ? sectionsTop() : sections_.back().bottom();
    if (tableFooterView_ && !tableFooterView_->isHidden()) y += tableFooterView_->height();
    setContentSize(QSizeF(viewport()->width(), y));
}

void TableView::enqueue(TableCell* cell, ReusePool<TableCell>::Shown shown) {
    if (!cell) return;
    // A cell that leaves is closed first if it is the swiped one, so it is never handed out with
    // its delete button open.
    if (cell == swipedCell_) endSwipe();
    pool_.enqueue(cell, shown);
}

void TableView::dropAllCells() {
    // The cells are copied out and the map is cleared before any are returned to the pool.
    const auto cells = visible_.values();
    visible_.clear();
    for (TableCell* cell : cells) enqueue(cell);
}

void TableView::dropSectionViews() {
    for (auto* views : {&headerViews_, &footerViews_}) {
        for (const QPointer<QWidget>& view : std::as_const(*views))
            if (view) view->deleteLater();
        views->clear();
    }
}

void TableView::reloadData() {
    // The swipe and selection are cleared, and every cell and section view dropped, before the
    // layout is recomputed, so no stale index path survives a reload.
    endSwipe();
    selected_.reset();
    dropAllCells();
    dropSectionViews();
    updateIndexBar();
    computeLayout();
    // The offset is clamped to the new content unless a drag is in progress.
    if (!isDragging()) setContentOffset(clamped(contentOffset()));
    updateLayout();
}

void TableView::insertSections(int first, int count) {
    const int total = dataSource_ ? std::max(0, dataSource_->numberOfSectionsInTableView(this)) : 0;
    // Only a pure append that matches the data source's new total is patched in place; e.g. 3
    // sections, insertSections(3, 2) with the source now reporting 5 measures sections 3 and 4.
    // Anything else reloads.
    if (count <= 0 || first != numberOfSections() || total != first + count) {
        reloadData();
        return;
    }
    // Set here directly, because computeLayout, which normally sets it, is skipped on this path.
    loaded_ = true;
    sections_.reserve(total);
    for (int s = first; s < total; ++s)
        sections_.push_back(
            measureSection(s, sections_.empty() ? sectionsTop() : sections_.back().bottom()));
    updateContentSize();
    updateLayout();
}

void TableView::reloadRowsAtIndexPaths(const QList<IndexPath>& indexPaths) {
    for (const IndexPath& path : indexPaths) {
        // Reloaded rows lose their cells, so the next layout asks the data source for them again;
        // computeLayout then remeasures every height.
        if (TableCell* cell = visible_.take(path)) enqueue(cell);
    }
    computeLayout();
    updateLayout();
}

void TableView::updateRowsInSection(int section, QList<int> deleted, QList<int> inserted,
                                    const QList<int>& reloaded) {
    // Duplicates are dropped so each index counts once toward the new row count.
    std::sort(deleted.begin(), deleted.end());
    deleted.erase(std::unique(deleted.begin(), deleted.end()), deleted.end());
    std::sort(inserted.begin(), inserted.end());
    inserted.erase(std::unique(inserted.begin(), inserted.end()), inserted.end());
    const int oldRows = numberOfRowsInSection(section);
    // e.g. 10 rows, deleted {2, 5} and inserted {0} give 9; the data source must report exactly
    // that, or the whole table reloads.
    const int newRows = oldRows - int(deleted.size()) + int(inserted.size());
    const auto outside = [](const QList<int>& rows, int count) {
        return !rows.isEmpty() && (rows.front() < 0 || rows.back() >= count);
    };
    // A bad section, a missing data source, a count mismatch or any index out of range falls back
    // to a full reload.
    if (section < 0 || section >= numberOfSections() || !dataSource_ ||
        dataSource_->numberOfRowsInSection(this, section) != newRows || outside(deleted, oldRows) ||
        outside(inserted, newRows)) {
        reloadData();
        return;
    }
    Section& s = sections_[section];
    // Where each old row goes (-1: deleted), and which new rows are measured.
    std::vector<int> moved(oldRows, -1);
    std::vector<qreal> heights(newRows, 0);
    std::vector<bool> measure(newRows, false);
    qsizetype nextDeleted = 0;
    qsizetype nextInserted = 0;
    int old = 0;
    // Walks the new rows in order. An inserted index takes a fresh slot to be measured; otherwise
    // the next old row not deleted moves here with its cached height. Example: old rows 0..3,
    // deleted {1}, inserted {0}: new 0 is inserted, new 1 comes from old 0, new 2 from old 2, new
    // 3 from old 3.
    for (int row = 0; row < newRows; ++row) {
        if (nextInserted < inserted.size() && inserted[nextInserted] == row) {
            measure[row] = true;
            ++nextInserted;
            continue;
        }
        while (nextDeleted < deleted.size() && deleted[nextDeleted] == old) {
            ++old;
            ++nextDeleted;
        }
        moved[old] = row;
        heights[row] = s.rowTops[old + 1] - s.rowTops[old];
        ++old;
    }
    // Reloaded indexes are new-row indexes; out-of-range ones are ignored. Their heights are asked
    // for again and their cells dropped.
    for (int row : reloaded)
        if (row >= 0 && row < newRows) measure[row] = true;
    for (int row = 0; row < newRows; ++row)
        if (measure[row])
            heights[row] = saneLength(
                delegate_ ? delegate_->heightForRowAtIndexPath(this, {section, row}) : rowHeight_);
    const qreal oldBottom = s.bottom();
    // Row tops are rebuilt from below the header; the change in the section's bottom then shifts
    // every later section and its rows by the same amount.
    qreal y = s.top + s.headerHeight;
    s.rowTops.resize(newRows + 1);
    for (int row = 0; row < newRows; ++row) {
        s.rowTops[row] = y;
        y += heights[row];
    }
    s.rowTops[newRows] = y;
    const qreal shift = s.bottom() - oldBottom;
    for (int later = section + 1; later < numberOfSections(); ++later) {
        sections_[later].top += shift;
        for (qreal& top : sections_[later].rowTops) top += shift;
    }

    // Row indexes are about to change, so any open swipe is closed before its path goes stale.
    endSwipe();
    QMap<IndexPath, TableCell*> visible;
    for (auto it = visible_.cbegin(); it != visible_.cend(); ++it) {
        if (it.key().section != section) {
            visible.insert(it.key(), it.value());
            continue;
        }
        // Cells of deleted or remeasured rows go back to the pool; the others are rekeyed to their
        // new row. Cells in other sections keep their keys.
        const int row = moved[it.key().row];
        if (row < 0 || measure[row])
            enqueue(it.value());
        else
            visible.insert({section, row}, it.value());
    }
    visible_ = visible;
    // A selected row follows its move, or the selection is cleared if that row was deleted.
    if (selected_ && selected_->section == section) {
        const int row = moved[selected_->row];
        if (row < 0)
            selected_.reset();
        else
            selected_->row = row;
    }
    updateContentSize();
    if (!isDragging()) setContentOffset(clamped(contentOffset()));
    updateLayout();
}

void TableView::deleteRowsAtIndexPaths(const QList<IndexPath>&) {
    // Every delete reloads the whole table from the data source.
    reloadData();
}

int TableView::sectionAt(qreal y) const {
    if (sections_.empty()) return -1;
    // upper_bound finds the first section whose top is below y; the one before it holds y. A y
    // above the first section, for example inside the table header, maps to section 0.
    auto it = std::upper_bound(sections_.begin(), sections_.end(), y,
                               [](qreal value, const Section& s) { return value < s.top; });
    if (it == sections_.begin()) return 0;
    return int(it - sections_.begin()) - 1;
}

QRectF TableView::rectForRowAtIndexPath(const IndexPath& path) const {
    if (path.row < 0 || path.row >= numberOfRowsInSection(path.section)) return QRectF();
    const Section& s = sections_[path.section];
    return QRectF(0, s.rowTops[path.row], viewport()->width(),
                  s.rowTops[path.row + 1] - s.rowTops[path.row]);
}

QRectF TableView::rectForHeaderInSection(int section) const {
    if (section < 0 || section >= numberOfSections()) return QRectF();
    const Section& s = sections_[section];
    return QRectF(0, s.top, viewport()->width(), s.headerHeight);
}

std::optional<IndexPath> TableView::indexPathForRowAtPoint(const QPointF& point) const {
    // The point is in viewport coordinates; adding the offset turns it into content coordinates.
    const qreal y = point.y() + contentOffset().y();
    const int section = sectionAt(y);
    if (section < 0) return std::nullopt;
    const auto& tops = sections_[section].rowTops;
    // Points in a section's header, its footer, or an empty section hit no row.
    if (tops.size() < 2 || y < tops.front() || y >= tops.back()) return std::nullopt;
    // The search stops before the closing entry; e.g. tops {128, 172, 232} and y 180 stop at index
    // 2, giving row 1.
    const auto it = std::upper_bound(tops.begin(), tops.end() - 1, y);
    return IndexPath{section, int(it - tops.begin()) - 1};
}

std::optional<IndexPath> TableView::indexPathForCell(const TableCell* cell) const {
    for (auto it = visible_.cbegin(); it != visible_.cend(); ++it)
        if (it.value() == cell) return it.key();
    return std::nullopt;
}

TableCell* TableView::cellForRowAtIndexPath(const IndexPath& path) const {
    return visible_.value(path);
}

QList<TableCell*> TableView::visibleCells() const {
    return visible_.values();
}

QList<IndexPath> TableView::indexPathsForVisibleRows() const {
    return visible_.keys();
}

QWidget* TableView::headerViewForSection(int section) const {
    return headerViews_.value(section);
}

void TableView::layoutContent() {
    // Guards against re-entry while cells are being placed, since geometry changes can call back
    // into layout.
    if (layingOut_) return;
    // Drawing a hidden table into a picture hands it a resize it still owed while the
    // viewport's updates are held off; a cell made then would keep its updates off and
    // never draw. The rows are placed on the next turn of the event loop instead.
    if (!viewport()->updatesEnabled()) {
        // At most one queued placement is pending at a time.
        if (!placeQueued_) {
            placeQueued_ = true;
            QMetaObject::invokeMethod(this, &TableView::placeQueuedContent, Qt::QueuedConnection);
        }
        return;
    }
    placeContent();
}

void TableView::placeQueuedContent() {
    placeQueued_ = false;
    placeContent();
}

void TableView::placeContent() {
    if (layingOut_) return;
    layingOut_ = true;
    // top and bottom are the viewport's bounds in content coordinates.
    const qreal top = contentOffset().y();
    const qreal bottom = top + viewport()->height();
    // Section views are placed after cells so that they can be raised above them.
    layoutTableViews();
    layoutCells(top, bottom);
    layoutSectionViews(top, bottom);
    layingOut_ = false;
}

void TableView::layoutTableViews() {
    const int width = viewport()->width();
    const qreal y = contentOffset().y();
    // The table header scrolls with the content from content y 0; the footer follows the last
    // section.
    if (tableHeaderView_)
        tableHeaderView_->setGeometry(0, int(-y), width, tableHeaderView_->height());
    if (tableFooterView_) {
        const qreal footerTop = sections_.empty() ? sectionsTop() : sections_.back().bottom();
        tableFooterView_->setGeometry(0, int(footerTop - y), width, tableFooterView_->height());
    }
}

void TableView::layoutCells(qreal top, qreal bottom) {
    QList<IndexPath> wanted;
    // Starts from the section holding the viewport's top and stops at the first section that
    // begins below the bottom.
    for (int s = std::max(0, sectionAt(top)); s >= 0 && s < numberOfSections(); ++s) {
        const Section& section = sections_[s];
        if (section.top >= bottom) break;
        const auto& tops = section.rowTops;
        const int rows = int(tops.size()) - 1;
        // Finds the row under the viewport's top; rows that end at or above the top, or have zero
        // height, are skipped.
        int r = int(std::upper_bound(tops.begin(), tops.end() - 1, top) - tops.begin()) - 1;
        for (r = std::max(0, r); r < rows && tops[r] < bottom; ++r)
            if (tops[r + 1] > tops[r] && tops[r + 1] > top) wanted.append({s, r});
    }
    // The rows that left keep their cells shown while the rows that came on take them.
    QList<TableCell*> left;
    for (auto it = visible_.begin(); it != visible_.end();) {
        if (!wanted.contains(it.key())) {
            TableCell* cell = it.value();
            it = visible_.erase(it);
            left.append(cell);
            // Cells that leave are hidden only after the new rows are filled, and only if no row
            // took them back in this pass.
            enqueue(cell, ReusePool<TableCell>::Shown::Kept);
        } else {
            ++it;
        }
    }
    const int width = viewport()->width();
    const QColor separator =
        separatorStyle_ == SeparatorStyleSingleLine ? separatorColor_ : QColor();
    for (const IndexPath& path : wanted) {
        TableCell* cell = visible_.value(path);
        // handedOut marks a cell that came fresh from the data source in this pass.
        const bool handedOut = !cell;
        if (!cell) {
            cell = dataSource_ ? dataSource_->cellForRowAtIndexPath(this, path) : nullptr;
            if (!cell) continue;
            pool_.claim(cell);
            if (cell->parentWidget() != viewport()) cell->setParent(viewport());
            // Reparented if needed, and given the table's selection state, since a reused cell may
            // still carry an old one.
            cell->setSelected(selected_ == path);
            visible_.insert(path, cell);
        }
        const QRectF rect = rectForRowAtIndexPath(path);
        // Every cell leaves room for the index bar while the bar has titles.
        cell->setIndexInset(indexBar_->titles().isEmpty() ? 0 : TableIndexBar::kWidth);
        // Geometry is in viewport coordinates, shifted by the scroll offset.
        cell->setGeometry(0, int(rect.top() - top), width, int(rect.height()));
        // A cell filled by the data source is laid out for what it now holds, even when its
        // row is as large as the one it showed before.
        if (handedOut) cell->layoutSubviews();
        cell->setSeparatorColor(separator);
        // Cells go beneath the section views, which are raised.
        cell->lower();
        cell->show();
    }
    const QList<TableCell*> shown = visible_.values();
    for (TableCell* cell : left)
        if (!shown.contains(cell)) cell->hide();
}

void TableView::layoutSectionViews(qreal top, qreal bottom) {
    if (!delegate_) return;
    const int width = viewport()->width();
    // pinTop is the viewport's top in content coordinates, pushed below the top inset; elsewhere
    // in this file the inset is taken as the negated y of minimumContentOffset.
    const qreal pinTop = top - minimumContentOffset().y();
    QList<int> shown;
    for (int s = std::max(0, sectionAt(top)); s >= 0 && s < numberOfSections(); ++s) {
        const Section& section = sections_[s];
        if (section.top >= bottom) break;
        // Sections wholly above the viewport are skipped, but later ones are still checked.
        if (section.bottom() <= top) continue;
        shown.append(s);
        if (section.headerHeight > 0) {
            QPointer<QWidget>& view = headerViews_[s];
            if (!view) {
                // A header view is asked for once per section while that section stays on screen,
                // and then reused.
                view = delegate_->viewForHeaderInSection(this, s);
                if (view) view->setParent(viewport());
            }
            if (view) {
                qreal y = section.top;
                // Plain style pins a header to the visible top while its section scrolls under it,
                // but never below its last row's bottom minus the header height. E.g. section top
                // 100, rows ending at 400, header 28: pinTop 250 gives 250, pinTop 390 gives 372.
                if (style_ == StylePlain)
                    y = std::min(std::max(y, pinTop),
                                 section.rowTops.back() - section.headerHeight);
                view->setGeometry(0, int(y - top), width, int(section.headerHeight));
                view->show();
                view->raise();
            }
        }
        if (section.footerHeight > 0) {
            QPointer<QWidget>& view = footerViews_[s];
            if (!view) {
                view = delegate_->viewForFooterInSection(this, s);
                if (view) view->setParent(viewport());
            }
            if (view) {
                // The footer starts at the bottom of the section's last row.
                view->setGeometry(0, int(section.rowTops.back() - top), width,
                                  int(section.footerHeight));
                view->show();
            }
        }
    }
    for (auto* views : {&headerViews_, &footerViews_}) {
        for (auto it = views->begin(); it != views->end();) {
            // Views of sections now off screen, or whose widget was destroyed, are deleted and
            // forgotten; they are asked for again when the section returns.
            if (!shown.contains(it.key()) || !it.value()) {
                if (it.value()) it.value()->deleteLater();
                it = views->erase(it);
            } else {
                ++it;
            }
        }
    }
}

void TableView::adoptTableView(QWidget* view) {
    if (!view) return;
    // A widget never sized keeps Qt's default size, which is nobody's wish for its height.
    if (!view->testAttribute(Qt::WA_Resized))
        view->resize(view->width(), std::max(0, view->sizeHint().height()));
    view->setParent(viewport());
    // The filter lets a height change in the table header or footer relayout the sections.
    view->installEventFilter(this);
    view->show();
}

void TableView::setTableHeaderView(QWidget* view) {
    if (tableHeaderView_ == view) return;
    // The previous view is deleted, so the table owns whichever view is set.
    if (tableHeaderView_) tableHeaderView_->deleteLater();
    tableHeaderView_ = view;
    adoptTableView(view);
    computeLayout();
}

void TableView::setTableFooterView(QWidget* view) {
    if (tableFooterView_ == view) return;
    if (tableFooterView_) tableFooterView_->deleteLater();
    tableFooterView_ = view;
    adoptTableView(view);
    computeLayout();
}

bool TableView::eventFilter(QObject* watched, QEvent* event) {
    // A table header or footer view that changes its height moves the rows.
    if (event->type() == QEvent::Resize &&
        (watched == tableHeaderView_ || watched == tableFooterView_)) {
        auto* resize = static_cast<QResizeEvent*>(event);
        // Only height changes move rows; the width is reset from the viewport in layoutTableViews.
        if (resize->size().height() != resize->oldSize().height()) computeLayout();
    }
    return ScrollView::eventFilter(watched, event);
}

void TableView::setSeparatorStyle(SeparatorStyle style) {
    separatorStyle_ = style;
    updateLayout();
}

void TableView::setSeparatorColor(const QColor& color) {
    separatorColor_ = color;
    updateLayout();
}

void TableView::setSectionIndexColor(const QColor& color) {
    indexBar_->setTextColor(color);
}

void TableView::setSectionIndexBackgroundColor(const QColor& color) {
    indexBar_->setBackgroundColor(color);
}

void TableView::updateIndexBar() {
    // Titles are read from the data source on each reload; an empty list hides the bar.
    const QStringList titles =
        dataSource_ ? dataSource_->sectionIndexTitlesForTableView(this) : QStringList();
    indexBar_->setTitles(titles);
    indexBar_->setVisible(!titles.isEmpty());
    // The bar overlays the right edge of the viewport at its full height.
    indexBar_->setGeometry(viewport()->geometry().right() + 1 - TableIndexBar::kWidth,
                           viewport()->geometry().top(), TableIndexBar::kWidth,
                           viewport()->height());
    indexBar_->raise();
}

void TableView::jumpToIndexTitle(int index) {
    const QStringList titles = indexBar_->titles();
    if (!dataSource_ || index < 0 || index >= titles.size()) return;
    const int section = dataSource_->sectionForSectionIndexTitle(this, titles[index], index);
    if (section < 0 || section >= numberOfSections()) return;
    // Scrolls so the section's top sits just below the top inset, clamped to the content.
    const qreal y = sections_[section].top + minimumContentOffset().y();
    setContentOffset(clamped(QPointF(contentOffset().x(), y)));
}

void TableView::scrollToRowAtIndexPath(const IndexPath& path, ScrollPosition position,
                                       bool animated) {
    const QRectF rect = rectForRowAtIndexPath(path);
    if (rect.isNull()) return;
    const qreal insetTop = -minimumContentOffset().y();
    // In plain style the pinned header covers the top of the viewport, so a row counts as visible
    // only below it.
    const qreal pinned = style_ == StylePlain ? sections_[path.section].headerHeight : 0;
    const qreal visibleTop = contentOffset().y() + insetTop + pinned;
    const qreal visibleBottom = contentOffset().y() + viewport()->height();
    // ScrollPositionNone scrolls only when needed, toward the nearer edge: a row above the visible
    // band goes to the top, any other to the bottom.
    if (position == ScrollPositionNone) {
        if (rect.top() >= visibleTop && rect.bottom() <= visibleBottom) return;
        position = rect.top() < visibleTop ? ScrollPositionTop : ScrollPositionBottom;
    }
    qreal y = 0;
    switch (position) {
        case ScrollPositionTop:
            y = rect.top() - insetTop - pinned;
            break;
        case ScrollPositionMiddle:
            // Centres the row vertically in the viewport.
            y = rect.center().y() - viewport()->height() / 2.0;
            break;
        default:
            y = rect.bottom() - viewport()->height();
            break;
    }
    setContentOffset(clamped(QPointF(contentOffset().x(), y)), animated);
}

void TableView::selectRowAtIndexPath(const IndexPath& path, bool animated,
                                     ScrollPosition position) {
    if (path.row < 0 || path.row >= numberOfRowsInSection(path.section)) return;
    // Only one row stays selected. An off-screen old cell is not touched; layoutCells sets the
    // right state whenever a cell is handed out.
    if (selected_ && *selected_ != path)
        if (TableCell* old = visible_.value(*selected_)) old->setSelected(false, animated);
    selected_ = path;
    if (TableCell* cell = visible_.value(path)) cell->setSelected(true, animated);
    if (position != ScrollPositionNone) scrollToRowAtIndexPath(path, position, animated);
}

void TableView::deselectRowAtIndexPath(const IndexPath& path, bool animated) {
    if (selected_ != path) return;
    selected_.reset();
    if (TableCell* cell = visible_.value(path)) cell->setSelected(false, animated);
}

void TableView::touchBegan(const QPoint& pos) {
    // A touch outside the row that shows its delete button closes it; the touch then
    // neither selects nor swipes.
    dismissedSwipe_ = swipedCell_ && !swipedCell_->geometry().contains(pos);
    if (dismissedSwipe_) endSwipe();
}

void TableView::tappedAt(const QPoint& pos) {
    // A touch that closed a swipe does nothing more.
    if (dismissedSwipe_) return;
    // A tap while a row shows its delete button closes it, without selecting anything.
    if (swipedCell_) {
        endSwipe();
        return;
    }
    // Taps on visible section header or footer views never select a row.
    for (auto* views : {&headerViews_, &footerViews_})
        for (const QPointer<QWidget>& view : std::as_const(*views))
            if (view && view->isVisible() && view->geometry().contains(pos)) return;
    const auto path = indexPathForRowAtPoint(pos);
    if (!path) return;
    selectRowAtIndexPath(*path, false, ScrollPositionNone);
    if (delegate_) delegate_->didSelectRowAtIndexPath(this, *path);
}

bool TableView::swipeBegan(const QPoint& pressPos) {
    if (dismissedSwipe_ || !dataSource_) return false;
    const auto path = indexPathForRowAtPoint(pressPos);
    // Only rows that the data source allows editing, and that have a visible cell, can be swiped.
    if (!path || !dataSource_->canEditRowAtIndexPath(this, *path)) return false;
    TableCell* cell = visible_.value(*path);
    if (!cell) return false;
    swipedCell_ = cell;
    swipedPath_ = path;
    return true;
}

void TableView::swipeMoved(int dx) {
    if (!swipedCell_) return;
    // dx is the finger's horizontal travel, negative to the left. With the button already shown
    // the offset starts from its width; e.g. width 74, dx -20 gives 94, dx +30 gives 44.
    const int shown =
        swipedCell_->isShowingDeleteButton() ? swipedCell_->deleteButton()->width() : 0;
    swipedCell_->setSwipeOffset(shown - dx);
}

void TableView::swipeEnded(int dx) {
    if (!swipedCell_ || !swipedPath_) return;
    // A leftward travel shorter than 30 closes the row; e.g. dx -20 closes it, dx -40 reveals the
    // button.
    if (dx > -kSwipeToReveal) {
        endSwipe();
        return;
    }
    const IndexPath path = *swipedPath_;
    const QString title =
        delegate_ ? delegate_->titleForDeleteConfirmationButtonForRowAtIndexPath(this, path)
                  : QStringLiteral("删除");
    // The QPointer lets the callback do nothing if the table is destroyed before the button is
    // clicked.
    QPointer<TableView> self(this);
    swipedCell_->showDeleteButton(title, [self, path] {
        if (!self) return;
        // The swipe closes before the data source is told, so the source may reload or update rows
        // from its commit handler.
        self->endSwipe();
        if (self->dataSource_) self->dataSource_->commitDeleteForRowAtIndexPath(self, path);
    });
}

void TableView::endSwipe() {
    if (swipedCell_) swipedCell_->hideDeleteButton();
    swipedCell_ = nullptr;
    swipedPath_.reset();
}

void TableView::showEvent(QShowEvent* event) {
    ScrollView::showEvent(event);
    // A table shown without ever having laid out with a data source loads its data now.
    if (!loaded_) reloadData();
}

void TableView::resizeEvent(QResizeEvent* event) {
    ScrollView::resizeEvent(event);
    // The content width follows the viewport while its height is kept, and the index bar is moved
    // to the new edge.
    setContentSize(QSizeF(viewport()->width(), contentSize().height()));
    updateIndexBar();
}
