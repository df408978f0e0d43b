/*
 * Keeps the geometry of a thumbnail grid, flat or grouped, and ties it to the scroll bar.
 * Positions are computed in content coordinates from the item size, the column count and the
 * heights of the groups above, and the vertical scroll value is subtracted to reach the viewport.
 * Zooming, resizing and font changes alter the item size, so the scroll range has to be computed
 * again after them. The header widgets and the remembered hover item depend on the same numbers
 * and are refreshed or dropped along with them.
 */
#include "corbane/views/thumbnailview.h"

#include "corbane/filter/filtermodel.h"

#include <QEvent>
#include <QScrollBar>

#include <algorithm>

using namespace corbane;

CThumbnailView::CThumbnailView(QWidget* parent)
    : QAbstractItemView(parent)
{
    m_iShadowWidth = style()->pixelMetric(sm_iPM_ThumbnailShadowWidth);
    m_iFontHeight = fontMetrics().height();
    m_sizeThumb = m_sizeMinThumb;
    setIconSize(m_sizeThumb);
    // Reports mouse moves without a pressed button as well, which following the item under the
    // mouse depends on.
    setMouseTracking(true);
    setSelectionMode(ExtendedSelection);
    setSelectionBehavior(SelectRows);
    setDragEnabled(true);
    setAcceptDrops(true);
    setDropIndicatorShown(false);
}

CThumbnailView::~CThumbnailView()
{
    // An editor that loses the focus now must not report to a view that is half gone.
    deleteEditor();
    deleteHeaderWidgets();
}

void CThumbnailView::setTilesMode(bool tiles)
{
    m_bTilesMode = tiles;
    // A caller that wants the text line has to enable it after choosing the mode.
    m_bIndexText = false;
}

void CThumbnailView::setMinThumbSize(const QSize& size)
{
    if (size.isEmpty())
        return;
    // Compared before the new minimum overwrites the old one. One smaller side is enough: going
    // from 80x80 to 60x90 counts as lower.
    const bool isLower =
        size.width() < m_sizeMinThumb.width() || size.height() < m_sizeMinThumb.height();
    m_sizeMinThumb = size;
    if (isLower)
        applyThumbSize(size);
}

void CThumbnailView::setMaxThumbSize(const QSize& size)
{
    if (!size.isEmpty())
        m_sizeMaxThumb = size;
}

void CThumbnailView::setRefThumbSize(const QSize& size)
{
    if (!size.isEmpty())
        m_sizeRefThumb = size;
}

void CThumbnailView::SetThumbnailSize(const QSize& size)
{
    if (size.isEmpty())
        return;
    m_sizeRefThumb = size;
    SetThumbSize(100);
}

void CThumbnailView::setModel(QAbstractItemModel* newModel)
{
    using Model = QAbstractItemModel;
    // model() still answers the old model here. Without the disconnect, its removals would go on
    // reaching this view after the switch.
    if (model())
        disconnect(model(), &Model::rowsRemoved, this, &CThumbnailView::onRowsRemoved);
    QAbstractItemView::setModel(newModel);
    mp_filterModel = asFilterModel(newModel);
    // The headers and the scroll range follow a removal once the rows are gone.
    if (newModel)
        connect(newModel, &Model::rowsRemoved, this, &CThumbnailView::onRowsRemoved);
}

void CThumbnailView::setRootIndex(const QModelIndex& index)
{
    // The layout follows only once the item view gets round to it.
    resetEarlierIndex();
    QAbstractItemView::setRootIndex(index);
}

QRect CThumbnailView::visualRect(const QModelIndex& index) const
{
    if (isHidden() || !index.isValid() || !model())
        return {};
    // Fetched once, so that the size and the offset below agree on whether the layout is grouped.
    CFilterModel* const grouping = groupingModel();
    const QSize size = grouping && isGroupIndex(index) ? getGroupHeaderIndexSize() : getIndexSize();
    if (!size.isValid() || size.isNull())
        return {};
    return {getOffsetForIndex(index, grouping) - QPoint(0, verticalOffset()), size};
}

void CThumbnailView::scrollTo(const QModelIndex& index, ScrollHint hint)
{
    if (isHidden() || !index.isValid())
        return;
    const QRect area(0, 0, width(), height());
    QRect target = visualRect(index);
    if (isGroupIndex(index)) {
        // The first header lies at the very top of the content, where there is no margin to bring
        // into view.
        if (index.row() > 0)
            target.adjust(0, -sm_iHeaderMargin, 0, sm_iHeaderMargin);
    } else {
        target.adjust(0, -sm_iThumbnailItemMargin, 0, sm_iThumbnailItemMargin);
    }
    if (area.isEmpty() || target.isEmpty())
        return;
    // A target taller than the view could never be contained in it, so only its upper part is
    // asked for.
    target.setHeight(std::min(target.height(), area.height()));
    if (area.contains(target))
        return;

    QScrollBar& bar = *verticalScrollBar();
    switch (hint) {
    case EnsureVisible: {
        // The nearest value that shows the whole target; none when the range has no such value.
        const int wanted = bar.value()
                           + (target.top() < area.top() ? target.top() - area.top()
                                                        : target.bottom() - area.bottom());
        if (wanted >= bar.minimum() && wanted <= bar.maximum())
            bar.setValue(wanted);
        break;
    }
    case PositionAtTop:
        scrollToTop();
        break;
    case PositionAtBottom:
        scrollToBottom();
        break;
    case PositionAtCenter:
        bar.setValue((bar.maximum() - bar.minimum()) / 2);
        break;
    }
}

void CThumbnailView::onThumbSize(int a_iPercent)
{
    if (!m_bTilesMode)
        SetThumbSize(a_iPercent);
}

void CThumbnailView::updateGeometries()
{
    resetEarlierIndex();
    QAbstractItemView::updateGeometries();
    // Setting the range can pull the scroll value back, and viewport positions depend on that
    // value, so the headers are moved afterwards.
    updateScrollBar();
    moveHeaderWidgets();
}

void CThumbnailView::resizeEvent(QResizeEvent*)
{
    // Starts from the size once asked for, not the shrunken one. Thumbnails of 150x150 become
    // 60x60 in a viewport 100 wide, and widening it to 300 brings back 150x150.
    applyThumbSize(m_sizeRestore.isValid() ? m_sizeRestore : m_sizeThumb);
    updateScrollBar();
    moveHeaderWidgets();
}

void CThumbnailView::showEvent(QShowEvent* event)
{
    // No headers are kept while the view is hidden, so they are built now, and before the scroll
    // bar, whose range depends on which groups are expanded.
    updateHeaderWidget({});
    updateScrollBar();
    QAbstractItemView::showEvent(event);
}

bool CThumbnailView::viewportEvent(QEvent* event)
{
    return !isHidden() && QAbstractItemView::viewportEvent(event);
}

void CThumbnailView::scrollContentsBy(int dx, int dy)
{
    // The remembered rectangles are in viewport coordinates and would be off by the scrolled
    // distance.
    resetEarlierIndex();
    // This moves the headers and the editor too.
    viewport()->scroll(dx, dy);
    // The rubber band stays anchored to the content.
    if (m_ptPress)
        *m_ptPress += QPoint(dx, dy);
}

int CThumbnailView::horizontalOffset() const
{
    return horizontalScrollBar()->value();
}

int CThumbnailView::verticalOffset() const
{
    return verticalScrollBar()->value();
}

// Items of collapsed groups are not reported as hidden here; itemsIn leaves them out by asking the
// group.
bool CThumbnailView::isIndexHidden(const QModelIndex&) const
{
    return false;
}

void CThumbnailView::updateScrollBar()
{
    if (isHidden())
        return;
    QScrollBar& bar = *verticalScrollBar();
    bar.setPageStep(viewport()->height());
    // Half a grid row: items 80 high give a step of 50.
    bar.setSingleStep((getIndexSize().height() + sm_iThumbnailItemMargin) / 2);
    // Content 1000 high in a viewport of 400 scrolls from 0 to 600; content that fits gives an
    // empty range instead of a negative one.
    bar.setRange(0, std::max(0, getTotalSizeOfIndexes().height() - viewport()->height()));
}

int CThumbnailView::getFontHeight() const
{
    return m_iFontHeight;
}

void CThumbnailView::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::FontChange) {
        // Stored before the layout is refreshed, because getIndexSize reads the stored height.
        m_iFontHeight = fontMetrics().height();
        refreshLayout();
    }
    QAbstractItemView::changeEvent(event);
}

QSize CThumbnailView::getIndexSize() const
{
    if (!m_bIndexText)
        return m_sizeThumb;
    if (getFontHeight() <= 0)
        return {};
    // A thumbnail of 80x80 with a shadow of 4 and a font height of 16 takes 80x100.
    return m_sizeThumb + QSize(0, m_iShadowWidth + getFontHeight());
}

QSize CThumbnailView::getTextIndexSize() const
{
    return {getIndexSize().width() - 2 * m_iShadowWidth, getFontHeight()};
}

void CThumbnailView::SetThumbSize(int percent)
{
    // Scales the reference size rather than the present one, so rounding does not add up over
    // repeated zooms. Fractions are cut off: 50 percent of 150 is 75, and 33 percent is 49.
    const double factor = percent / 100.0;
    applyThumbSize(QSize(static_cast<int>(m_sizeRefThumb.width() * factor),
                         static_cast<int>(m_sizeRefThumb.height() * factor)));
    m_iThumbZoom = percent;
    updateHeaderWidget({});
    updateScrollBar();
}

/// Keeps twice the margin of the width free, and remembers the size asked for in m_sizeRestore
/// while the thumbnails are smaller. Both follow the size asked for, so that a view that was very
/// narrow for a moment gives the thumbnails their proportions back.
void CThumbnailView::applyThumbSize(QSize asked)
{
    const int room = viewport()->width() - 2 * sm_iThumbnailItemMargin;
    if (asked.width() > room) {
        m_sizeRestore = asked;
        // An asked size of 200x100 with room for 160 becomes 160x80. The room can be zero or
        // negative in a tiny viewport, hence the lower bound of one pixel.
        m_sizeThumb = asked.scaled(room, asked.height(), Qt::KeepAspectRatio).expandedTo({1, 1});
    } else {
        m_sizeRestore = QSize();
        m_sizeThumb = asked;
    }
    setIconSize(m_sizeThumb);
}

int CThumbnailView::thumbnailsPerRow() const
{
    // Each item is counted with one margin. A pitch of 100 in a width of 400 gives 4 columns, the
    // last from 320 to 399.
    const int pitch = getIndexSize().width() + sm_iThumbnailItemMargin;
    return pitch > 0 ? viewport()->width() / pitch : 0;
}

int CThumbnailView::gridColumns() const
{
    return std::max(1, thumbnailsPerRow());
}

QSize CThumbnailView::getGroupHeaderIndexSize() const
{
    return {viewport()->width(), sm_iGroupHeaderHeight};
}

QModelIndexList CThumbnailView::getPreviousSiblings(const QModelIndex& index) const
{
    QModelIndexList siblings;
    for (int row = index.row() - 1; row >= 0; --row) {
        if (const QModelIndex sibling = index.sibling(row, index.column()); sibling.isValid())
            siblings.append(sibling);
    }
    return siblings;
}

QPoint CThumbnailView::getOffsetForIndex(const QModelIndex& index,
                                         CFilterModel* ap_filterModel) const
{
    if (!index.isValid())
        return {};
    // Every earlier sibling of an item is valid, so its row counts them.
    if (!ap_filterModel)
        return cellOffset(index.row(), 0);

    const bool isGroup = isGroupIndex(index);
    const QModelIndex group = isGroup ? index : index.parent();
    int top = 0;
    // The cost grows with the number of groups above, so a loop over all groups should use
    // forEachGroup, which keeps a running sum.
    for (const QModelIndex& earlier : getPreviousSiblings(group))
        top += groupHeight(earlier);
    if (isGroup)
        return {0, top};

    // All items of a collapsed group share one place just below its header, whatever their row.
    if (!isExpanded(group))
        return {0, top + sm_iGroupHeaderHeight + sm_iHeaderMargin};
    return cellOffset(index.row(), gridTopBelow(top));
}

// With items of 80x80 and four per row, position 5 is column 1 of row 1, at x 120 and at y gridTop
// + 120.
QPoint CThumbnailView::cellOffset(int position, int gridTop) const
{
    const QSize pitch = getIndexSize() + QSize(sm_iThumbnailItemMargin, sm_iThumbnailItemMargin);
    const int perRow = gridColumns();
    return {sm_iThumbnailItemMargin + pitch.width() * (position % perRow),
            gridTop + sm_iThumbnailItemMargin + pitch.height() * (position / perRow)};
}

QRect CThumbnailView::cellRect(int position, int gridTop) const
{
    return {cellOffset(position, gridTop) - QPoint(0, verticalOffset()), getIndexSize()};
}

int CThumbnailView::groupHeight(const QModelIndex& group) const
{
    const int itemCount = model()->rowCount(group);
    if (!isExpanded(group) || itemCount == 0)
        return sm_iGroupHeaderHeight;
    // Rounds up: five items at four per row need two rows. With a pitch of 100 the group is 25 +
    // 200 + 10 = 235 high, and its last item ends 20 above the next header.
    const int rows = (itemCount + gridColumns() - 1) / gridColumns();
    return sm_iGroupHeaderHeight + (getIndexSize().height() + sm_iThumbnailItemMargin) * rows
           + sm_iHeaderMargin;
}

QRect CThumbnailView::headerBand(int top) const
{
    return {QPoint(0, top - verticalOffset()), getGroupHeaderIndexSize()};
}

int CThumbnailView::gridTopBelow(int headerTop)
{
    // cellOffset adds an item margin above the first row, so it is taken off here. For a header at
    // 0 this gives 15, and the first items lie at 35, which is 10 below the header.
    return headerTop + sm_iGroupHeaderHeight + sm_iHeaderMargin - sm_iThumbnailItemMargin;
}

void CThumbnailView::forEachGroup(
    const std::function<bool(const QModelIndex& group, int top)>& visit) const
{
    int top = 0;
    for (int row = 0; row < model()->rowCount(rootIndex()); ++row) {
        const QModelIndex group = rowIndex(row, rootIndex());
        if (!visit(group, top))
            return;
        // Must use the same height as getOffsetForIndex, or headers and items would drift apart
        // from what visualRect answers.
        top += groupHeight(group);
    }
}

CThumbnailView::ItemSpan CThumbnailView::itemsNear(int gridTop, int count, int top,
                                                   int bottom) const
{
    const int pitch = getIndexSize().height() + sm_iThumbnailItemMargin;
    const int perRow = gridColumns();
    if (pitch <= 0)
        return {0, count};
    if (bottom < gridTop)
        return {0, 0};
    // Rows 100 high at four per row, counted from 0, with a band from 250 to 420 give rows 2 to 4,
    // so items 8 up to but not including 20. The margins count as part of the rows, so callers
    // still test each cell. A band below the grid gives count for both ends, an empty span.
    const int firstRow = std::max(0, top - gridTop) / pitch;
    const int lastRow = (bottom - gridTop) / pitch;
    return {std::min(count, firstRow * perRow), std::min(count, (lastRow + 1) * perRow)};
}

QSize CThumbnailView::getTotalSizeOfIndexes() const
{
    if (!model())
        return {};
    const int width = viewport()->width();
    // Without a thumbnail column the content counts as empty.
    const int rowCount = m_iThumbnailColumn < 0 ? 0 : model()->rowCount(rootIndex());
    const int pitch = getIndexSize().height() + sm_iThumbnailItemMargin;

    CFilterModel* const grouping = groupingModel();
    if (!grouping) {
        const int perRow = gridColumns();
        // An empty flat list keeps the height of one row.
        const int rows = std::max(1, (rowCount + perRow - 1) / perRow);
        return {width, pitch * rows + sm_iThumbnailItemMargin};
    }
    if (rowCount == 0)
        return {width, 0};

    // The end of the last group is the end of the content, so only that group is looked at in
    // detail. Adding the pitch to its last item's top includes the margin below it.
    const QModelIndex last = rowIndex(rowCount - 1, rootIndex());
    const int items = model()->rowCount(last);
    if (isExpanded(last) && items > 0) {
        const QPoint lastItem = getOffsetForIndex(rowIndex(items - 1, last), grouping);
        return {width, lastItem.y() + pitch};
    }
    return {width, getOffsetForIndex(last, grouping).y() + sm_iGroupHeaderHeight};
}

CFilterModel* CThumbnailView::groupingModel() const
{
    // Asked afresh on each call, so that switching the grouping on or off needs no notice here.
    return mp_filterModel && mp_filterModel->isGrouped() ? mp_filterModel : nullptr;
}

bool CThumbnailView::isGroupIndex(const QModelIndex& index) const
{
    return index.isValid() && groupingModel() && index.parent() == rootIndex();
}

QModelIndex CThumbnailView::rowIndex(int row, const QModelIndex& parent) const
{
    // The column is -1 until one is set, and this check turns that into an invalid index.
    if (!model()->hasIndex(row, m_iThumbnailColumn, parent))
        return {};
    return model()->index(row, m_iThumbnailColumn, parent);
}

QItemSelection CThumbnailView::itemsIn(const QRect& viewportRect) const
{
    QItemSelection items;
    const auto addRows = [&](const QModelIndex& parent, int gridTop) {
        const ItemSpan near =
            itemsNear(gridTop, model()->rowCount(parent), contentY(viewportRect.top()),
                      contentY(viewportRect.bottom()));
        // Neighbouring rows make one range, so that the selection stays small.
        QModelIndex runStart;
        QModelIndex runEnd;
        for (int row = near.first; row < near.end; ++row) {
            if (!cellRect(row, gridTop).intersects(viewportRect))
                continue;
            const QModelIndex item = rowIndex(row, parent);
            // A rectangle over columns 1 and 2 of a grid with four per row gives the separate runs
            // 1 to 2 and 5 to 6, while one over the full width joins its rows into a single range.
            if (runEnd.isValid() && runEnd.row() == row - 1) {
                runEnd = item;
                continue;
            }
            if (runStart.isValid())
                items.select(runStart, runEnd);
            runStart = runEnd = item;
        }
        // The last run has no following gap to close it, so it is added here.
        if (runStart.isValid())
            items.select(runStart, runEnd);
    };

    if (!groupingModel()) {
        addRows(rootIndex(), 0);
        return items;
    }
    forEachGroup([&](const QModelIndex& group, int top) {
        if (isExpanded(group))
            addRows(group, gridTopBelow(top));
        // The walk continues below the rectangle as well, where itemsNear answers an empty span.
        return true;
    });
    return items;
}

void CThumbnailView::refreshLayout()
{
    updateGeometries();
    // New geometry alone does not repaint the items, so the whole viewport is scheduled for it.
    viewport()->update();
}
