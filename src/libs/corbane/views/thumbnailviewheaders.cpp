// CThumbnailView: the group headers, and how the view follows the model.

#include "corbane/filter/filtermodel.h"
#include "corbane/views/thumbnailgroupheader.h"
#include "corbane/views/thumbnailview.h"

#include <QAction>
#include <QToolButton>

using namespace corbane;

// Flips one group. The action's data holds the group's row under the root, and an action whose
// parent is not a tool button is ignored.
void CThumbnailView::onExpansionClicked(QAction* ap_action)
{
    if (!ap_action || !qobject_cast<QToolButton*>(ap_action->parent()) || !mp_filterModel) {
        return;
    }
    const QModelIndex group = rowIndex(ap_action->data().toInt(), rootIndex());
    if (group.isValid())
        setExpanded(group, !isExpanded(group));
}

// Sets the state that the request names, where the arrow flips it: asking to expand a group that
// is already expanded leaves it expanded.
void CThumbnailView::onHeaderGroupContextMenuItemClicked(QAction* ap_action)
{
    if (!model())
        return;
    const auto request = GroupRequest::fromAction(ap_action);
    if (!request)
        return;
    const QModelIndex group = rowIndex(request->row, rootIndex());
    if (group.isValid())
        setExpanded(group, request->expand);
}

void CThumbnailView::onLayoutChanged()
{
    updateHeaderWidget({});
    updateScrollBar();
}

void CThumbnailView::reset()
{
    // The remembered hover area describes the layout before the change, and indexAt answers from
    // it first, so it has to go before the base class or the headers ask for positions.
    resetEarlierIndex();
    QAbstractItemView::reset();
    updateHeaderWidget({});
    refreshLayout();
}

void CThumbnailView::dataChanged(const QModelIndex& topLeft, const QModelIndex& bottomRight,
                                 const QList<int>& roles)
{
    resetEarlierIndex();
    QAbstractItemView::dataChanged(topLeft, bottomRight, roles);
    // A changed item has its group as parent, so one header is refreshed. A changed group has the
    // root as parent, so all headers are rebuilt.
    updateHeaderWidget(topLeft.parent());
    refreshLayout();
}

void CThumbnailView::rowsInserted(const QModelIndex& parent, int first, int last)
{
    resetEarlierIndex();
    QAbstractItemView::rowsInserted(parent, first, last);
    // New groups shift the rows of those after them. A header is built with its row and
    // updateGroupHeader renews only title and place, so a change below the root needs new headers.
    updateHeaderWidget(parent);
    refreshLayout();
}

/// The headers follow once the rows are gone, in onRowsRemoved: until then a header would be laid
/// out with the rows that are leaving. The headers of leaving groups go at once.
void CThumbnailView::rowsAboutToBeRemoved(const QModelIndex& parent, int first, int last)
{
    resetEarlierIndex();
    QAbstractItemView::rowsAboutToBeRemoved(parent, first, last);
    if (parent == rootIndex())
        deleteHeaderWidgets();
}

void CThumbnailView::onRowsRemoved(const QModelIndex& parent)
{
    updateHeaderWidget(parent);
    refreshLayout();
}

/// Whether the group shows its items. A group's index may come in any column.
bool CThumbnailView::isExpanded(const QModelIndex& group) const
{
    return group.isValid() && m_listExpanded.contains(group.siblingAtColumn(m_iThumbnailColumn));
}

void CThumbnailView::expand(const QModelIndex& group)
{
    if (!group.isValid())
        return;
    // Keeps at most one entry for a group in the list. This changes the list and repaints; the
    // arrow, the scroll bar and the other headers are left to setExpanded.
    if (!isExpanded(group))
        m_listExpanded.append(group.siblingAtColumn(m_iThumbnailColumn));
    viewport()->update();
}

void CThumbnailView::collapse(const QModelIndex& group)
{
    if (!group.isValid())
        return;
    m_listExpanded.removeAll(group.siblingAtColumn(m_iThumbnailColumn));
    viewport()->update();
}

/// Also turns the header's arrow, and moves the groups below.
void CThumbnailView::setExpanded(const QModelIndex& group, bool expanded)
{
    if (expanded)
        expand(group);
    else
        collapse(group);
    if (ThumbnailGroupHeader* const header = headerOf(group))
        header->setExpanded(expanded);
    // Expanding or collapsing moves what lies below, so the hover memory no longer fits. The
    // scroll bar comes before the headers, so that these are placed for the final scroll position.
    resetEarlierIndex();
    updateScrollBar();
    moveHeaderWidgets();
}

// Takes the parent of the rows that changed. A group refreshes its own header; the root or an
// invalid index rebuilds them all and forgets which groups were collapsed. A hidden view keeps
// headers and list as they are.
void CThumbnailView::updateHeaderWidget(const QModelIndex& index)
{
    if (isHidden())
        return;
    if (!groupingModel()) {
        deleteHeaderWidgets();
        m_listExpanded.clear();
        return;
    }
    if (index.isValid() && index != rootIndex()) {
        // Rows deeper down than the items change no header.
        if (isGroupIndex(index))
            updateGroupHeader(index.siblingAtColumn(m_iThumbnailColumn));
        return;
    }

    // With map and list empty, updateGroupHeader finds no header for any group, so each one is
    // expanded and created anew, from the top down.
    deleteHeaderWidgets();
    m_listExpanded.clear();
    for (int row = 0; row < model()->rowCount(rootIndex()); ++row) {
        if (const QModelIndex group = rowIndex(row, rootIndex()); group.isValid())
            updateGroupHeader(group);
    }
}

/// A group that has no header yet is expanded and gets one.
void CThumbnailView::updateGroupHeader(const QModelIndex& group)
{
    const QRect band = visualRect(group);
    if (ThumbnailGroupHeader* const header = headerOf(group)) {
        updateHeaderText(header, group, groupingModel());
        header->setGeometry(band);
        return;
    }
    // Must come before createGroupHeader, which reads isExpanded to set up the new header.
    expand(group);
    ThumbnailGroupHeader* const header = createGroupHeader(group);
    m_mapHeaders.insert(group, header);
    header->setGeometry(band);
    // setParent hides a widget, so show has to follow it.
    header->setParent(viewport());
    header->show();
}

void CThumbnailView::deleteHeaderWidgets()
{
    // The map is emptied before the first widget dies, so headerOf cannot return a deleted header.
    qDeleteAll(std::exchange(m_mapHeaders, {}));
}

// The header is returned without a parent; updateGroupHeader enters it in the map and puts it into
// the viewport.
ThumbnailGroupHeader* CThumbnailView::createGroupHeader(const QModelIndex& index)
{
    if (!index.isValid() || !model())
        return nullptr;
    auto* const header =
        new ThumbnailGroupHeader(index.row(), index.data().toString(), isExpanded(index));
    connect(header->arrow(), &QToolButton::triggered, this, &CThumbnailView::onExpansionClicked);
    return header;
}

void CThumbnailView::updateHeaderText(ThumbnailGroupHeader* ap_header, const QModelIndex& index,
                                      CFilterModel* ap_model)
{
    if (ap_header && ap_model)
        ap_header->setTitle(ap_model->data(index).toString());
}

// The map is keyed by the index in the thumbnail column, so a group index from another column
// finds the same header. Null when there is none.
ThumbnailGroupHeader* CThumbnailView::headerOf(const QModelIndex& group) const
{
    return m_mapHeaders.value(group.siblingAtColumn(m_iThumbnailColumn), nullptr);
}

void CThumbnailView::moveHeaderWidgets()
{
    if (isHidden() || m_mapHeaders.isEmpty() || !groupingModel())
        return;
    forEachGroup([this](const QModelIndex& group, int top) {
        if (ThumbnailGroupHeader* const header = headerOf(group))
            header->setGeometry(headerBand(top));
        return true;
    });
}
