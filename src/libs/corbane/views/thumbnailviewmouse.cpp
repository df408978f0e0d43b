// CThumbnailView: the mouse, the selection, and drag and drop.

#include "corbane/views/commonlistview.h"
#include "corbane/views/thumbnailview.h"

#include <QMouseEvent>
#include <QRubberBand>

#include <algorithm>

using namespace corbane;

QModelIndexList CThumbnailView::selectedIndexes() const
{
    if (!selectionModel())
        return {};
    const bool grouped = groupingModel() != nullptr;
    QModelIndexList items = selectedRows(*selectionModel(), m_iThumbnailColumn);
    items.removeIf([&](const QModelIndex& index) {
        const bool isBelowRoot = index.parent() == rootIndex();
        // Drops what is not an item. In a grouped view the rows below the root are headers; in an
        // ungrouped one they are the items, and deeper rows are dropped.
        return isBelowRoot == grouped || !(index.flags() & Qt::ItemIsSelectable);
    });
    // The order no longer depends on how the items were selected; startDrag takes its picture from
    // the first one.
    std::ranges::sort(items, &CCommonListView::RowByParentComparator);
    return items;
}

void CThumbnailView::selectAll()
{
    if (!model() || !selectionModel())
        return;
    QItemSelection items;
    if (!groupingModel()) {
        items = childRows(*model(), rootIndex(), m_iThumbnailColumn);
    } else {
        for (int row = 0; row < model()->rowCount(rootIndex()); ++row) {
            const QModelIndex group = rowIndex(row, rootIndex());
            // Collapsed groups are left out, so select all covers only items of groups that show
            // them.
            if (isExpanded(group))
                items.merge(childRows(*model(), group, m_iThumbnailColumn),
                            QItemSelectionModel::Select);
        }
    }
    // A single call replaces the old selection, so listeners see one change rather than one for
    // each group.
    selectionModel()->select(items,
                             QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
}

void CThumbnailView::currentChanged(const QModelIndex&, const QModelIndex&)
{
    resetEarlierIndex();
    // Only the focus frame moves: the item view would also scroll and try to edit.
    viewport()->update();
}

void CThumbnailView::selectionChanged(const QItemSelection& selected,
                                      const QItemSelection& deselected)
{
    // The signal also comes when selected rows merely change their numbers.
    if (!selected.isEmpty() || !deselected.isEmpty()) {
        // Cancels an edit that is under way. The editor itself stays open; when it finishes,
        // onEditorEditingFinished finds no valid index and discards the text.
        m_indexEdited = QModelIndex();
        m_strEditedText.reset();
    }
    viewport()->update();
    QAbstractItemView::selectionChanged(selected, deselected);
}

// Asks the hover memory before searching: a point in the remembered rectangle gives its index, and
// one in the margin around it gives none. This holds only as long as every change of layout calls
// resetEarlierIndex.
QModelIndex CThumbnailView::indexAt(const QPoint& point) const
{
    if (!model())
        return {};
    if (const QModelIndex remembered = isEarlierIndex(point); remembered.isValid())
        return remembered;
    if (isEarlierMarginArea(point))
        return {};
    return groupingModel() ? groupedIndexAt(point) : getIndex(point);
}

QModelIndex CThumbnailView::getIndex(const QPoint& point) const
{
    return indexInGrid(point, rootIndex(), 0);
}

/// Only the items of the grid row at the point are looked at.
QModelIndex CThumbnailView::indexInGrid(const QPoint& point, const QModelIndex& parent,
                                        int gridTop) const
{
    // The same height is passed as upper and lower bound, which narrows the search to one line of
    // the grid. The end of the span is exclusive.
    const ItemSpan near =
        itemsNear(gridTop, model()->rowCount(parent), contentY(point.y()), contentY(point.y()));
    for (int row = near.first; row < near.end; ++row) {
        // Points in the gaps between cells lie in no rectangle and so give an invalid index.
        if (cellRect(row, gridTop).contains(point))
            return rowIndex(row, parent);
    }
    return {};
}

/// The items of collapsed groups are never hit.
QModelIndex CThumbnailView::groupedIndexAt(const QPoint& point) const
{
    QModelIndex hit;
    forEachGroup([&](const QModelIndex& group, int top) {
        if (headerBand(top).contains(point))
            hit = group;
        else if (isExpanded(group))
            hit = indexInGrid(point, group, gridTopBelow(top));
        // Returning false ends the walk at the first hit.
        return !hit.isValid();
    });
    return hit;
}

QModelIndex CThumbnailView::isEarlierIndex(const QPoint& point) const
{
    // After a reset the rectangle is empty and contains no point, so the answer is invalid.
    return m_rectEarlier.contains(point) ? QModelIndex(m_indexEarlier) : QModelIndex();
}

bool CThumbnailView::isEarlierMarginArea(const QPoint& point) const
{
    // While a press is being dragged the shortcut is off, and such points go through the full
    // search.
    return !m_bMoved && !m_rectEarlier.contains(point) && m_rectEarlierMargin.contains(point);
}

void CThumbnailView::resetEarlierIndex()
{
    m_indexEarlier = QModelIndex();
    m_rectEarlier = QRect();
    m_rectEarlierMargin = QRect();
}

// Gives the stored rectangle only for the remembered index, which spares rememberHoverIndex a call
// to visualRect.
QRect CThumbnailView::isEarlierIndexArea(const QModelIndex& index) const
{
    return index.isValid() && m_indexEarlier == index ? m_rectEarlier : QRect();
}

void CThumbnailView::rememberHoverIndex(const QPoint& point)
{
    QModelIndex candidate = isEarlierIndex(point);
    QRect area = isEarlierIndexArea(candidate);
    if (!candidate.isValid()) {
        // In the margin there is nothing to find, and the memory is kept for when the pointer
        // returns to the item.
        if (isEarlierMarginArea(point))
            return;
        candidate = indexAt(point);
        area = visualRect(candidate);
    }
    // A point over nothing leaves the old memory in place, as does an unchanged index with the
    // same area.
    if (!candidate.isValid() || (candidate == m_indexEarlier && area == m_rectEarlier))
        return;
    m_indexEarlier = candidate;
    m_rectEarlier = area;
    m_rectEarlierMargin = marginAround(candidate, area);
}

QRect CThumbnailView::marginAround(const QModelIndex& index, const QRect& area) const
{
    if (isGroupIndex(index)) {
        // Above a header lies the margin after the items of the group before it, below it the
        // margin before its own; a group that shows no items has neither.
        const QModelIndex before = index.sibling(index.row() - 1, index.column());
        // For the first group the index before is invalid, which showsItemsOf answers with false,
        // so nothing is added above.
        const int above = showsItemsOf(before) ? sm_iHeaderMargin : 0;
        const int below = showsItemsOf(index) ? sm_iHeaderMargin : 0;
        return area.adjusted(0, -above, 0, below);
    }
    // Items lie a margin apart, but the first line of a group is nearer to its header.
    const int margin = sm_iThumbnailItemMargin;
    // A full margin upwards could reach into the header, where indexAt would then wrongly report
    // nothing. With a header margin of 4 and an item margin of 10, an item at y 50 gets an area
    // from y 46 when grouped and from y 40 otherwise.
    const int above = groupingModel() ? sm_iHeaderMargin : margin;
    return area.adjusted(-margin, -above, margin, margin);
}

bool CThumbnailView::showsItemsOf(const QModelIndex& group) const
{
    return isExpanded(group) && model()->rowCount(group) > 0;
}

void CThumbnailView::mousePressEvent(QMouseEvent* event)
{
    // Each press starts afresh, so a flag left over from an earlier one cannot swallow its
    // release.
    m_bIgnoreRelease = false;
    if (event->button() == Qt::RightButton) {
        pressRightButton(event);
        return;
    }
    if (writeEditOnPress()) {
        // The press served to write the edit. It selects nothing, and its moves and release are
        // kept from the base class.
        m_bIgnoreRelease = true;
        return;
    }

    // Must precede the base class, whose press handling calls setSelection; that does nothing
    // while m_bMoved is still set.
    beginPress(*event);
    if (event->button() == Qt::LeftButton) {
        const QModelIndex pressed = indexAt(event->pos());
        if (!pressed.isValid()) {
            clearSelection();
        } else if (event->modifiers() == Qt::ShiftModifier && allowsMultipleSelection()) {
            QItemSelection range;
            const QModelIndex anchor = currentIndex().isValid() ? currentIndex() : pressed;
            // A range works only among rows of the same parent. Across two groups it stays empty,
            // and ClearAndSelect then clears the selection.
            if (anchor.parent() == pressed.parent())
                range.select(anchor, pressed);
            select(range, QItemSelectionModel::ClearAndSelect);
            // Skipping the base class leaves the current index where it was, so further Shift
            // clicks extend from the same anchor.
            return;
        } else {
            // A drag that starts on an item must not select by rubber band.
            m_bPressedOnItem = true;
        }
    }
    QAbstractItemView::mousePressEvent(event);
}

void CThumbnailView::mouseMoveEvent(QMouseEvent* event)
{
    if (m_ptPress && *m_ptPress != event->pos()) {
        m_bMoved = true;
        if (!m_bPressedOnItem && isBandVisible()) {
            const QRect band = QRect::span(*m_ptPress, event->pos());
            // The event and setSelection use viewport coordinates, but the rubber band is a child
            // of the view, hence the shift.
            mp_rubberBand->setGeometry(band.translated(viewport()->pos()));
            setSelection(band);
        }
    }
    // Runs for used-up presses too, so the hover memory keeps following the pointer.
    rememberHoverIndex(event->pos());
    // What is left of a press that has been used up must not select or drag.
    if (!m_bIgnoreRelease)
        QAbstractItemView::mouseMoveEvent(event);
}

void CThumbnailView::mouseReleaseEvent(QMouseEvent* event)
{
    endPress();
    // The flag holds for one release; exchange clears it whether or not it was set.
    if (!std::exchange(m_bIgnoreRelease, false))
        QAbstractItemView::mouseReleaseEvent(event);
    if (event->modifiers() == Qt::ControlModifier)
        commitSelection(selectionModel());
}

void CThumbnailView::mouseDoubleClickEvent(QMouseEvent* event)
{
    // The first of the two clicks opens the editor of a selected item.
    dropEdit();
    QAbstractItemView::mouseDoubleClickEvent(event);
}

// Called by the base class for clicks and drags. Items under the rectangle are taken as they are,
// while a header brings in its whole group.
void CThumbnailView::setSelection(const QRect& rect, QItemSelectionModel::SelectionFlags command)
{
    using Selection = QItemSelectionModel;
    // Once the pointer has moved, only the rubber band selects, through the other overload; the
    // base class would otherwise select along the drag as well.
    if (m_bMoved || command == Selection::NoUpdate)
        return;
    resetEarlierIndex();
    if (!model() || !selectionModel())
        return;

    // A Ctrl click arrives as a bare Select or Deselect, and leaves the other items alone.
    const bool replaces = command.testAnyFlags(Selection::Clear | Selection::Current);
    // The corners may come in any order, and span puts them right.
    const QRect area = QRect::span(rect.topLeft(), rect.bottomRight());
    QItemSelection items = itemsIn(area);

    // A header stands for all the items of its group.
    bool isOnHeader = false;
    if (groupingModel()) {
        forEachGroup([&](const QModelIndex& group, int top) {
            const QRect band = headerBand(top);
            if (headerOf(group) && band.intersects(area)) {
                // There is no test for expansion, so the header of a collapsed group selects its
                // hidden items too.
                items.merge(childRows(*model(), group, m_iThumbnailColumn), Selection::Select);
                isOnHeader = true;
            }
            return true;
        });
    }
    if (!isOnHeader) {
        select(items, replaces ? Selection::ClearAndSelect : command);
        return;
    }
    // Clicking a header whose items are all selected clears the whole selection, other groups
    // included. Otherwise the items are added or replace the rest; a bare Deselect on a header
    // thus selects. A command with Current never toggles.
    if (!command.testFlag(Selection::Current) && areAllSelected(*selectionModel(), items))
        clearSelection();
    else
        select(items, replaces ? Selection::ClearAndSelect : Selection::Select);
}

void CThumbnailView::setSelection(const QRect& band)
{
    // Each move replaces the selection, so items that the band no longer touches are dropped
    // again. Headers under the band do not bring in their groups here.
    if (model() && selectionModel())
        select(itemsIn(band), QItemSelectionModel::ClearAndSelect);
}

/// Only what is on screen.
QRegion CThumbnailView::visualRegionForSelection(const QItemSelection& selection) const
{
    QRegion region;
    // Walks the items in the viewport and not the selection, so a large selection costs no more
    // than what is visible.
    for (const QModelIndex& index : itemsIn(viewport()->rect()).indexes()) {
        if (selection.contains(index))
            region += visualRect(index);
    }
    return region;
}

void CThumbnailView::beginPress(const QMouseEvent& event)
{
    m_ptPress = event.pos();
    m_bMoved = false;
    // The rubber band starts only from a left press on an empty spot, and only where several items
    // can be selected.
    if (event.button() != Qt::LeftButton || indexAt(event.pos()).isValid()
        || !allowsMultipleSelection()) {
        return;
    }
    if (!mp_rubberBand)
        mp_rubberBand = new QRubberBand(QRubberBand::Rectangle, this);
    // With the viewport at (1, 1) in the view, a press at (30, 40) puts the band at (31, 41),
    // still without a size.
    mp_rubberBand->setGeometry(QRect(event.pos() + viewport()->pos(), QSize()));
    mp_rubberBand->show();
}

void CThumbnailView::startDrag(Qt::DropActions)
{
    // While the rubber band is shown the drag is a selection, so there is nothing to carry.
    const QModelIndexList items = isBandVisible() ? QModelIndexList() : selectedIndexes();
    QMimeData* const data = items.isEmpty() ? nullptr : model()->mimeData(items);
    if (!data)
        return;

    std::optional<QPixmap> picture;
    if (m_bDragDropShowSelectedItems) {
        const auto icon = items.first().data(Qt::DecorationRole).value<QIcon>();
        // actualSize may be smaller than the item size, so the picture is no larger than the icon
        // can provide.
        picture = icon.pixmap(icon.actualSize(getIndexSize()));
    }
    // The drag takes the release that would have ended the press.
    endPress();
    runDrag(*this, data, picture);
}

void CThumbnailView::dragEnterEvent(QDragEnterEvent* event)
{
    if (m_dropProtocol.enter(*event)) {
        QAbstractItemView::dragEnterEvent(event);
        // The base class may have ignored the event by its own rules, so acceptance is set after
        // it.
        event->accept();
    }
}

void CThumbnailView::dragMoveEvent(QDragMoveEvent* event)
{
    // Cleared first, so that each way out below leaves no mark on an earlier target.
    setDropTarget({});
    CCommonListView* const container = containerOf(*this);
    if (!container)
        return;

    // For the automatic scrolling; whether the drop is wanted is decided below.
    QAbstractItemView::dragMoveEvent(event);
    const QPoint position = event->position().toPoint();
    const QModelIndex index = indexAt(position);
    // Without a drop indicator each position is accepted, otherwise only one over an item or
    // header. The container's check decides only whether the target is marked.
    event->setAccepted(!m_bShowDropIndicator || index.isValid());
    if (m_bShowDropIndicator && index.isValid()
        && container->checkDropPosition(position, *event->mimeData(), 0)) {
        setDropTarget(index);
    }
}

void CThumbnailView::dragLeaveEvent(QDragLeaveEvent* event)
{
    setDropTarget({});
    m_dropProtocol.restoreSelection();
    QAbstractItemView::dragLeaveEvent(event);
}

void CThumbnailView::dropEvent(QDropEvent* event)
{
    setDropTarget({});
    if (m_dropProtocol.drop(*event))
        QAbstractItemView::dropEvent(event);
    // The base class does this in its own dropEvent, which is skipped when the protocol does not
    // pass the drop on; the view would otherwise stay in its dragging state.
    stopAutoScroll();
    setState(NoState);
}

void CThumbnailView::pressRightButton(QMouseEvent* event)
{
    const QModelIndex index = indexAt(event->pos());
    if (const CCommonListView* const container = containerOf(*this);
        container && isGroupIndex(index)) {
        // The menu gets the group's row and its present state; the choice comes back through
        // onHeaderGroupContextMenuItemClicked.
        container->openContextMenuToHeaderGroup(this, index.row(), isExpanded(index),
                                                event->globalPosition().toPoint());
        return;
    }
    // The base class goes first, so the selection is up to date when contextMenu is emitted. The
    // index may be invalid, for a press on an empty spot.
    QAbstractItemView::mousePressEvent(event);
    emit contextMenu(event->pos(), index);
}

void CThumbnailView::endPress()
{
    m_ptPress.reset();
    m_bMoved = false;
    m_bPressedOnItem = false;
    // The band is hidden and kept for the next press; isBandVisible relies on that.
    if (mp_rubberBand)
        mp_rubberBand->hide();
}

bool CThumbnailView::allowsMultipleSelection() const
{
    return selectionMode() != SingleSelection && selectionMode() != NoSelection;
}

bool CThumbnailView::isBandVisible() const
{
    return mp_rubberBand && !mp_rubberBand->isHidden();
}

void CThumbnailView::select(const QItemSelection& items,
                            QItemSelectionModel::SelectionFlags command)
{
    // Sets or removes the Rows flag, so the view's selection behaviour decides and not what the
    // caller passed.
    command.setFlag(QItemSelectionModel::Rows, selectionBehavior() == SelectRows);
    selectionModel()->select(items, command);
}

void CThumbnailView::setDropTarget(const QModelIndex& index)
{
    if (m_indexDropTarget == index)
        return;
    m_indexDropTarget = index;
    viewport()->update();
}
