/*
 * Shows a model as a table of rows, or of group rows with items below them, on top of QTreeView. A
 * row counts as a group when grouping is on and it has no parent; mouse handling and painting
 * branch on that test. The layout getters and setters exchange lists of model column numbers or
 * widths and keep their state in the header, so what a getter returned can be fed back to its
 * setter. During a drag m_dropProtocol decides about entering and dropping, while m_dropIndex
 * holds the row to frame. An enclosing CCommonListView supplies the menu for group rows.
 */
#include "corbane/views/detailview.h"

#include "corbane/filter/filtermodel.h"
#include "corbane/views/commonlistview.h"
#include "corbane/views/customizedialog.h"
#include "corbane/views/detailviewdelegate.h"
#include "corbane/views/detailviewheader.h"
#include "styleapi/corvix.h"

#include <QGuiApplication>
#include <QMouseEvent>
#include <QPainter>

#include <algorithm>

using namespace corbane;

namespace {

// setSortOrder reads only the sign of these values, which lets callers reverse the order by
// negating it.
constexpr int kStoredAscending = 2;
constexpr int kStoredDescending = -2;
constexpr int kExpanderWidth = 20;
constexpr int kDropFrameWidth = 2;
/// A scroll bar that comes and goes within this time is flickering.
constexpr int kFlickerMs = 50;

} // namespace

CDetailView::CDetailView(QWidget* parent)
    : QTreeView(parent)
{
    setSelectionMode(ExtendedSelection);
    setSelectionBehavior(SelectRows);
    setItemDelegate(new CDetailViewDelegate(this));

    setHeader(new CDetailViewHeader(this));
    header()->setTextElideMode(Qt::ElideRight);
    header()->setSortIndicator(0, Qt::AscendingOrder);
    connect(header(), &QHeaderView::sectionMoved, this, &CDetailView::onSectionMoved);
    connect(header(), &QHeaderView::sectionClicked, this, &CDetailView::onSectionClicked);

    setDragEnabled(true);
    setAcceptDrops(true);
    // The built-in indicator stays off because paintEvent draws a frame of its own around the
    // target row.
    setDropIndicatorShown(false);
    // Without indentation and root decoration the tree view leaves no room for branches; drawRow
    // paints the expander of a group row itself.
    setIndentation(0);
    setRootIsDecorated(false);
    setAlternatingRowColors(true);
    setAllColumnsShowFocus(true);
    setMouseTracking(true);
}

void CDetailView::setModel(QAbstractItemModel* model)
{
    // The tree view sorts a new model by the indicator; a filter model is to keep its own order.
    if (const CFilterModel* const filterModel = asFilterModel(model)) {
        // With the signals blocked the header does not report the new indicator, so nothing is
        // sorted while the old model is still in place.
        const QSignalBlocker blocker(header());
        header()->setSortIndicator(filterModel->sortColumn(), filterModel->getSortOrder());
    }
    QTreeView::setModel(model);
}

CDetailViewHeader* CDetailView::detailHeader() const
{
    return qobject_cast<CDetailViewHeader*>(header());
}

QList<QVariant> CDetailView::getColumnOrder() const
{
    QList<QVariant> order;
    // The list holds model columns by position on screen: with column 2 dragged between 0 and 1 it
    // is [0, 2, 1].
    for (int position = 0; position < modelColumnCount(); ++position) {
        if (const int column = header()->logicalIndex(position); column != -1)
            order.append(column);
    }
    return order;
}

QList<QVariant> CDetailView::getColumnWidths() const
{
    QList<QVariant> widths;
    for (int column = 0; column < modelColumnCount(); ++column)
        widths.append(columnWidth(column));
    return widths;
}

QList<QVariant> CDetailView::getVisibleColumns() const
{
    QList<QVariant> columns;
    for (int column = 0; column < modelColumnCount(); ++column) {
        if (!isColumnHidden(column))
            columns.append(column);
    }
    return columns;
}

int CDetailView::getSortOrder() const
{
    // A filter model knows its own order and takes precedence; for other models the header's
    // indicator is the only source.
    const CFilterModel* const filterModel = asFilterModel(model());
    const Qt::SortOrder order =
        filterModel ? filterModel->getSortOrder() : header()->sortIndicatorOrder();
    return order == Qt::AscendingOrder ? kStoredAscending : kStoredDescending;
}

int CDetailView::getSortColumn() const
{
    return header()->sortIndicatorSection();
}

void CDetailView::setColumnOrder(const QList<QVariant>& order)
{
    // Positions are filled from the left. To restore [0, 2, 1] on a fresh header, column 0 stays,
    // column 2 moves from position 2 to 1, and column 1 is then already at 2. Numbers outside the
    // model are skipped, so a list from a model with more columns can still be read.
    for (int position = 0; position < order.size(); ++position) {
        const int column = order[position].toInt();
        if (column >= 0 && column < modelColumnCount())
            header()->moveSection(header()->visualIndex(column), position);
    }
}

void CDetailView::setColumnWidths(const QList<QVariant>& widths)
{
    // Determined once before the loop, so that the width stored for the stretched column is not
    // set on it. A column beyond the end of the list reads as 0 and keeps its width.
    const int stretched = stretchedColumn();
    for (int column = 0; column < modelColumnCount(); ++column) {
        // A column that was hidden is stored with width 0; it is to come back with a usable one.
        const int width = widths.value(column).toInt();
        if (width > 0 && column != stretched)
            setColumnWidth(column, width);
    }
    releaseStretchedColumn();
}

void CDetailView::releaseStretchedColumn()
{
    // The stretched column was stored with the rest of the width it had then. A width set on it
    // becomes its least, and could widen the list beyond the view.
    if (const int column = stretchedColumn(); column >= 0)
        setColumnWidth(column, header()->minimumSectionSize());
}

int CDetailView::stretchedColumn() const
{
    const QHeaderView* const columns = header();
    if (!columns->stretchLastSection())
        return -1;
    // Searches from the right by position on screen, since the last column may be hidden. With
    // positions holding columns 0, 2, 1 and column 1 hidden, the answer is 2. It is -1 when
    // nothing stretches or nothing is shown.
    for (int position = columns->count() - 1; position >= 0; --position) {
        const int column = columns->logicalIndex(position);
        if (!columns->isSectionHidden(column))
            return column;
    }
    return -1;
}

void CDetailView::setVisibleColumns(const QList<QVariant>& columns)
{
    // An empty list would hide all the columns, so it is taken as nothing to restore.
    if (columns.isEmpty())
        return;
    for (int column = 0; column < modelColumnCount(); ++column)
        setColumnHidden(column, !columns.contains(QVariant(column)));
    // Hiding or showing columns can make another one the last, and that one now has to give up its
    // fixed width.
    releaseStretchedColumn();
}

void CDetailView::setSortOrder(int column, int order)
{
    const Qt::SortOrder sortOrder = order < 0 ? Qt::DescendingOrder : Qt::AscendingOrder;
    if (CDetailViewHeader* const ownHeader = detailHeader())
        ownHeader->sortModel(column, sortOrder);
    else
        sortByColumn(column, sortOrder);
}

void CDetailView::setHelp(IBrowserControl* browser, int helpId)
{
    m_helpBrowser = browser;
    m_helpId = helpId;
}

QModelIndex CDetailView::getFirstVisibleColumn(const QModelIndex& index) const
{
    // First by model column number, not by position on screen. The result is invalid when all the
    // columns are hidden.
    const QList<QVariant> columns = getVisibleColumns();
    return columns.isEmpty() ? QModelIndex() : index.siblingAtColumn(columns.first().toInt());
}

void CDetailView::expandGroups()
{
    if (!model())
        return;
    // With a layout pending, expanding only takes notes. expandToDepth would instead keep a
    // persistent index for every row of a flat list.
    scheduleDelayedItemsLayout();
    const int rowCount = model()->rowCount(rootIndex());
    for (int row = 0; row < rowCount; ++row) {
        const QModelIndex index = model()->index(row, 0, rootIndex());
        if (model()->hasChildren(index))
            expand(index);
    }
}

void CDetailView::onSectionMoved(int, int, int)
{
    setUpdatesEnabled(true);
    updateGeometries();
}

void CDetailView::onSectionClicked(int)
{
    // A click on a header opens the groups that have children, also those the user had collapsed.
    if (isGrouping(model()))
        expandGroups();
}

void CDetailView::selectAll()
{
    if (!model() || !selectionModel())
        return;
    QItemSelection rows;
    // Group rows are not selected themselves; the selection is put together from the rows below
    // each of them.
    if (isGrouping(model())) {
        for (int group = 0; group < model()->rowCount(rootIndex()); ++group)
            rows += childRows(*model(), model()->index(group, 0, rootIndex()), 0);
    } else {
        rows = childRows(*model(), rootIndex(), 0);
    }
    selectionModel()->select(rows, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
}

void CDetailView::invertSelection()
{
    if (!selectionModel())
        return;
    // The selection is copied before selectAll replaces it. With rows 0 to 4 and rows 1 and 2
    // selected, everything becomes selected, toggling the copy takes 1 and 2 out, and 0, 3 and 4
    // remain.
    const QItemSelection selected = selectionModel()->selection();
    selectAll();
    selectionModel()->select(selected, QItemSelectionModel::Toggle);
    commitSelection(selectionModel());
}

void CDetailView::deleteSelected()
{
    if (!selectionModel() || !asFilterModel(model()))
        return;
    const QModelIndexList selected = selectedRows(*selectionModel(), 0);
    // Each removal shifts the rows below it: once row 2 is gone, row 5 is row 4. Persistent
    // indexes follow such shifts, plain ones would point at the wrong rows.
    const QList<QPersistentModelIndex> rows(selected.begin(), selected.end());
    clearSelection();
    for (const QPersistentModelIndex& row : rows)
        model()->removeRow(row.row(), row.parent());
}

void CDetailView::openCustomizeDialog()
{
    auto* const dialog = new CCustomizeDialog(this);
    // The dialog deletes itself when it closes, so the pointer must not be used after exec
    // returns.
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->setHelp(m_helpBrowser, m_helpId);
    dialog->exec();
}

void CDetailView::onHeaderGroupContextMenuItemClicked(QAction* action)
{
    const auto request = GroupRequest::fromAction(action);
    // The row is a top-level one, as stored by openContextMenuToHeaderGroup. An action without a
    // request is ignored.
    if (request && model())
        setExpanded(model()->index(request->row, 0), request->expand);
}

void CDetailView::mousePressEvent(QMouseEvent* event)
{
    const QModelIndex pressed = indexAt(event->pos()).siblingAtColumn(0);
    // The horizontal offset turns the viewport position into one in the contents, where the
    // expander takes up the first 20 pixels. Scrolled by 15, a press at x = 4 gives 19 and hits
    // it; one at x = 10 gives 25 and misses. drawRow shifts the painted expander by the same
    // offset.
    const bool onExpander = isGrouping(model()) && !pressed.parent().isValid()
                            && event->pos().x() + horizontalOffset() < kExpanderWidth;
    if (onExpander) {
        setExpanded(pressed, !isExpanded(pressed));
    } else if (isGroupRow(pressed) && event->button() == Qt::LeftButton) {
        pressOnGroup(event, pressed);
    } else {
        if (!pressed.isValid() && asFilterModel(model()))
            selectionModel()->clear();
        QTreeView::mousePressEvent(event);
    }
}

void CDetailView::mouseMoveEvent(QMouseEvent* event)
{
    // Moves over a group row are kept from the tree view, so it neither starts a drag nor extends
    // a selection there.
    if (!isGroupRow(indexAt(event->pos())))
        QTreeView::mouseMoveEvent(event);
}

void CDetailView::mouseReleaseEvent(QMouseEvent* event)
{
    QTreeView::mouseReleaseEvent(event);
    // The comparison is exact: Ctrl together with Shift does not count.
    if (event->modifiers() == Qt::ControlModifier)
        commitSelection(selectionModel());
    setDropIndex({});
    m_dropProtocol.restoreSelection();
    if (event->button() == Qt::RightButton)
        openContextMenu(event);
}

void CDetailView::paintEvent(QPaintEvent* event)
{
    QTreeView::paintEvent(event);
    if (m_showDropIndicator && m_dropIndex.isValid()) {
        // The cell of a hidden column has no rectangle, so the height of the row is taken from a
        // visible one. The frame is drawn after the rows and lies on top of them.
        const QRect cell = visualRect(getFirstVisibleColumn(m_dropIndex));
        drawSelectionRectangle({0, cell.y(), viewport()->width(), cell.height()});
    }
}

void CDetailView::resizeEvent(QResizeEvent* event)
{
    // A scroll bar whose coming makes it unnecessary would resize the viewport back and forth.
    const QSize delta = event->size() - event->oldSize();
    // Say a scroll bar narrows the viewport by 17 and vanishes again within 50 ms while the outer
    // size stays the same: the changes -17 and +17 add up to zero, and the second resize is not
    // passed on. Without that, the new layout would bring the bar back.
    const bool flickers = size() == m_lastOuterSize && (delta + m_lastResizeDelta).isNull()
                          && !m_sinceResize.hasExpired(kFlickerMs);
    m_lastResizeDelta = delta;
    m_lastOuterSize = size();
    m_sinceResize.start();
    if (flickers)
        event->ignore();
    else
        QTreeView::resizeEvent(event);
}

void CDetailView::dragEnterEvent(QDragEnterEvent* event)
{
    if (!containerOf(*this)) {
        QTreeView::dragEnterEvent(event);
    } else if (m_dropProtocol.enter(*event)) {
        QTreeView::dragEnterEvent(event);
        // The tree view may have ignored the event because the model does not take the data; the
        // answer of the protocol prevails.
        event->accept();
    }
}

void CDetailView::dragMoveEvent(QDragMoveEvent* event)
{
    setDropIndex(indexAt(event->position().toPoint()));
    QTreeView::dragMoveEvent(event);
    event->accept();
}

void CDetailView::dragLeaveEvent(QDragLeaveEvent* event)
{
    setDropIndex({});
    m_dropProtocol.restoreSelection();
    QTreeView::dragLeaveEvent(event);
}

void CDetailView::dropEvent(QDropEvent* event)
{
    setDropIndex({});
    if (m_dropProtocol.drop(*event))
        QTreeView::dropEvent(event);
    // When the protocol does not pass the drop on, the tree view does not end its drag state
    // itself, so scrolling and state are reset here in either case.
    stopAutoScroll();
    setState(NoState);
}

void CDetailView::startDrag(Qt::DropActions supportedActions)
{
    QModelIndexList rows = selectedRows(*selectionModel(), 0);
    QMimeData* const data =
        !rows.isEmpty() && asFilterModel(model()) ? model()->mimeData(rows) : nullptr;
    if (!data) {
        QTreeView::startDrag(supportedActions);
        return;
    }

    std::optional<QPixmap> picture;
    if (m_dragDropShowSelectedItems) {
        // Only the picture leaves these rows out; the data was made from all the selected rows
        // before.
        rows.removeIf([](const QModelIndex& row) { return !(row.flags() & Qt::ItemIsSelectable); });
        picture = drawDragPix(rows);
    }
    runDrag(*this, data, picture);
}

void CDetailView::drawRow(QPainter* painter, const QStyleOptionViewItem& option,
                          const QModelIndex& index) const
{
    painter->setLayoutDirection(QGuiApplication::layoutDirection());
    if (!isGroupRow(index)) {
        QTreeView::drawRow(painter, option, index);
        return;
    }

    QStyleOptionViewItem part = option;
    part.rect.setLeft(0);
    // The band covers whichever is wider: with columns of 300 in a viewport of 500 it reaches 500,
    // and with columns of 900 it scrolls along with them.
    part.rect.setRight(std::max(header()->length(), viewport()->width()));
    part.rect.translate(-horizontalOffset(), 0);
    painter->save();
    painter->setClipping(false);
    style()->drawPrimitive(corvix::PE_GroupRow, &part, painter, this);

    part.rect.setWidth(kExpanderWidth);
    part.state = QStyle::State_Children | QStyle::State_Enabled;
    part.state.setFlag(QStyle::State_Open, isExpanded(index));
    style()->drawPrimitive(QStyle::PE_IndicatorBranch, &part, painter, this);

    part.rect.translate(kExpanderWidth, 0);
    // The text ends at the edge of the viewport, not of the band, so that it is laid out within
    // what is visible.
    part.rect.setRight(viewport()->rect().right());
    part.state = QStyle::State_Enabled;
    itemDelegate()->paint(painter, part, index);
    painter->restore();
}

QItemSelection CDetailView::selectChildren(const QModelIndex& index,
                                           QItemSelection& selection) const
{
    if (!asFilterModel(model()))
        return selection;

    // Each row is added from the given cell to its last column, then its children in turn. The
    // caller's selection collects them through the reference; an invalid index adds only the rows
    // below it.
    const QModelIndex rowEnd = index.siblingAtColumn(model()->columnCount(index.parent()) - 1);
    if (index.isValid() && rowEnd.isValid())
        selection.select(index, rowEnd);
    for (int row = 0; row < model()->rowCount(index); ++row)
        selectChildren(model()->index(row, 0, index), selection);
    return selection;
}

/// Those of the cells that are on screen, as selected.
QPixmap CDetailView::drawDragPix(const QModelIndexList& indexes) const
{
    const QRect screen = viewport()->rect();
    const QSet<QModelIndex> dragged(indexes.begin(), indexes.end());
    QList<std::pair<QModelIndex, QRect>> cells;
    QRect bounds;
    // Walks the rows on screen instead of the dragged ones, so a large selection costs no more
    // than a screenful. The lookup goes by column 0, and the indexes passed in have to be of that
    // column.
    for (QModelIndex row = indexAt({0, 0}).siblingAtColumn(0); row.isValid();
         row = indexBelow(row)) {
        const QModelIndex cell = getFirstVisibleColumn(row);
        const QRect rect = visualRect(cell);
        if (rect.top() > screen.bottom())
            break;
        if (dragged.contains(row)) {
            cells.append({cell, rect});
            // Only the visible part counts, so a row cut off by the edge of the viewport is cut
            // off in the picture too.
            bounds |= rect & screen;
        }
    }
    if (bounds.isEmpty())
        return {};

    // At a device pixel ratio of 2, bounds of 200 by 40 need 400 by 80 pixels; painting then goes
    // on in the logical units of the bounds.
    QPixmap pixmap(bounds.size() * devicePixelRatio());
    pixmap.setDevicePixelRatio(devicePixelRatio());
    pixmap.fill(palette().color(QPalette::Base));

    QPainter painter(&pixmap);
    QStyleOptionViewItem option;
    initViewItemOption(&option);
    option.state |= QStyle::State_Selected;
    for (const auto& [cell, rect] : std::as_const(cells)) {
        option.rect = rect.translated(-bounds.topLeft());
        itemDelegateForIndex(cell)->paint(&painter, option, cell);
    }
    painter.end();
    return pixmap;
}

int CDetailView::modelColumnCount() const
{
    return model() ? model()->columnCount() : 0;
}

bool CDetailView::isGroupRow(const QModelIndex& index) const
{
    return index.isValid() && isGrouping(model()) && !index.parent().isValid();
}

/// Selects exactly the group's items, or nothing when they were all selected.
void CDetailView::pressOnGroup(QMouseEvent* event, const QModelIndex& group)
{
    // Both answers are needed before the tree view handles the press, because that already changes
    // the selection.
    const QItemSelection items = childRows(*model(), group, 0);
    const bool wereSelected = areAllSelected(*selectionModel(), items);
    QTreeView::mousePressEvent(event);
    selectionModel()->clear();
    if (wereSelected)
        return;
    QItemSelectionModel::SelectionFlags command = QItemSelectionModel::Select;
    command.setFlag(QItemSelectionModel::Rows, selectionBehavior() == SelectRows);
    selectionModel()->select(items, command);
}

void CDetailView::openContextMenu(QMouseEvent* release)
{
    viewport()->update();
    const QModelIndex index = indexAt(release->pos());
    const QPoint position = release->globalPosition().toPoint();
    // A group row gets the container's menu and no contextMenu signal. Elsewhere the signal is
    // sent, with an invalid index below the last row.
    if (const CCommonListView* const container = containerOf(*this);
        container && isGroupRow(index)) {
        container->openContextMenuToHeaderGroup(this, index.row(),
                                                isExpanded(index.siblingAtColumn(0)), position);
        return;
    }
    // The button may have been pressed elsewhere; the menu is for the row under the pointer.
    QTreeView::mousePressEvent(release);
    emit contextMenu(position, index);
}

void CDetailView::setDropIndex(const QModelIndex& index)
{
    // Drag moves come in great number; the viewport is repainted only when the row under the
    // pointer changes.
    if (m_dropIndex == index)
        return;
    m_dropIndex = index;
    viewport()->update();
}

void CDetailView::drawSelectionRectangle(const QRect& rect)
{
    const QPalette::ColorGroup group = hasFocus() ? QPalette::Active : QPalette::Inactive;
    QPainter painter(viewport());
    painter.setPen(QPen(QPalette().brush(group, QPalette::Highlight), kDropFrameWidth));
    painter.drawRect(rect);
}
