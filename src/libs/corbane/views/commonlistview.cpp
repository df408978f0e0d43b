/*
 * Shows one model in a stack of a detail page and an optional thumbnail page, which share one
 * selection model. `setModel` hands both to the pages and then connects the model's signals, so
 * that later changes refresh the menus and the groups. Two slots work as a pair around a layout
 * change: the first notes which groups exist, and the second opens those that are new. Settings
 * are passed on to the pages; those for thumbnails have no effect when there is no such page.
 */
#include "corbane/views/commonlistview.h"

#include "corbane/views/detailview.h"
#include "corbane/views/detailviewheader.h"
#include "corbane/views/thumbnailview.h"

#include <algorithm>

CCommonListView::CCommonListView(QWidget* parent, bool thumbnailView)
    : CCommonListView(parent, new CDetailView, thumbnailView ? new CThumbnailView : nullptr)
{}

CCommonListView::CCommonListView(QWidget* parent, CDetailView* detailView,
                                 CThumbnailView* thumbnailView)
    : QStackedWidget(parent)
    , mp_detailView(detailView)
    , mp_thumbnailView(thumbnailView)
{
    mp_detailView->setSortingEnabled(true);
    // The order of adding fixes the page numbers that `setViewMode` relies on: 0 for details, 1
    // for thumbnails.
    addPage(mp_detailView);
    if (mp_thumbnailView)
        addPage(mp_thumbnailView);
}

// Needs the concrete type of the page, because `contextMenu` is not a signal of
// `QAbstractItemView`. The page has no parent until `addWidget` gives it to the stack, which then
// owns it.
template<typename Page>
void CCommonListView::addPage(Page* page)
{
    connect(page, &Page::activated, this, &CCommonListView::activated);
    connect(page, &Page::clicked, this, &CCommonListView::clicked);
    connect(page, &Page::doubleClicked, this, &CCommonListView::doubleClicked);
    connect(page, &Page::entered, this, &CCommonListView::entered);
    connect(page, &Page::pressed, this, &CCommonListView::pressed);
    connect(page, &Page::contextMenu, this, &CCommonListView::contextMenu);
    addWidget(page);
}

void CCommonListView::setModel(QAbstractItemModel* model)
{
    // Null is ignored, and the earlier model stays in place.
    if (!model)
        return;
    mp_model = model;
    // Before the selection model's own connection, which must see the outcome.
    connect(model, &QAbstractItemModel::layoutAboutToBeChanged, this,
            &CCommonListView::onLayoutAboutToBeChanged, Qt::UniqueConnection);

    mp_selectionModel = new QItemSelectionModel(model, this);
    connect(mp_selectionModel, &QItemSelectionModel::selectionChanged, this,
            &CCommonListView::onSelectionChanged);
    for (int page = 0; page < count(); ++page) {
        if (auto* const view = qobject_cast<QAbstractItemView*>(widget(page))) {
            // A view makes a selection model of its own when it gets a model, so the shared one
            // has to be set afterwards.
            view->setModel(model);
            view->setSelectionModel(mp_selectionModel);
        }
    }

    // Taking on a model sends no reset, so the handler is called by hand to find the thumbnail
    // column and refresh the menus.
    onModelReset();
    // Qt calls slots in the order of their connection. Coming after the views, these find the
    // detail view already up to date when they expand its rows.
    connectToModel();
}

QAbstractItemView* CCommonListView::detailViewWidget() const
{
    return mp_detailView;
}

QAbstractItemView* CCommonListView::thumbnailViewWidget() const
{
    return mp_thumbnailView;
}

void CCommonListView::setVisibleColumns(const QList<QVariant>& columns)
{
    mp_detailView->setVisibleColumns(columns);
}

QList<QVariant> CCommonListView::getVisibleColumns() const
{
    return mp_detailView->getVisibleColumns();
}

void CCommonListView::enableColumnCustomizeMenu(bool enable)
{
    if (CDetailViewHeader* const header = mp_detailView->detailHeader())
        header->enableColumnCustomizeMenu(enable);
}

void CCommonListView::enableSortGroupMenu(bool enable)
{
    if (CDetailViewHeader* const header = mp_detailView->detailHeader())
        header->enableSortGroupMenu(enable);
}

void CCommonListView::setHelp(IBrowserControl* browser, int helpId)
{
    mp_detailView->setHelp(browser, helpId);
}

void CCommonListView::setDragDropShowSelectedItems(bool show)
{
    mp_detailView->setDragDropShowSelectedItems(show);
    if (mp_thumbnailView)
        mp_thumbnailView->setDragDropShowSelectedItems(show);
}

void CCommonListView::ShowDropIndicator(bool show)
{
    mp_detailView->ShowDropIndicator(show);
    if (mp_thumbnailView)
        mp_thumbnailView->ShowDropIndicator(show);
}

bool CCommonListView::isValidDrop(const QMimeData&)
{
    return false;
}

bool CCommonListView::checkDropPosition(QPoint, const QMimeData&, int)
{
    return false;
}

bool CCommonListView::handleDrop(QDropEvent*)
{
    return false;
}

// Orders by the parent's row, then by the row itself. A top-level row has parent row -1, which
// counts as 0: top-level row 5 has the key (0, 5) and comes before row 2 of group 1, with (1, 2).
bool CCommonListView::RowByParentComparator(const QModelIndex& a, const QModelIndex& b)
{
    const auto key = [](const QModelIndex& index) {
        return std::pair(std::max(0, index.parent().row()), index.row());
    };
    return key(a) < key(b);
}

void CCommonListView::setRestrictedZoom(bool restricted)
{
    if (mp_thumbnailView)
        mp_thumbnailView->setRestrictedZoom(restricted);
}

void CCommonListView::setTilesMode(bool tiles)
{
    if (mp_thumbnailView)
        mp_thumbnailView->setTilesMode(tiles);
}

void CCommonListView::setRefThumbSize(const QSize& size)
{
    if (mp_thumbnailView)
        mp_thumbnailView->setRefThumbSize(size);
}

void CCommonListView::SetThumbnailSize(const QSize& size)
{
    if (mp_thumbnailView)
        mp_thumbnailView->SetThumbnailSize(size);
}

// Without a thumbnail page the size is invalid, not 0 x 0.
QSize CCommonListView::getRefThumbSize() const
{
    return mp_thumbnailView ? mp_thumbnailView->getRefThumbSize() : QSize();
}

QSize CCommonListView::getMinThumbSize() const
{
    return mp_thumbnailView ? mp_thumbnailView->getMinThumbSize() : QSize();
}

int CCommonListView::getThumbZoom() const
{
    return mp_thumbnailView ? mp_thumbnailView->getThumbZoom() : 0;
}

void CCommonListView::onDetailView()
{
    setViewMode(ViewModeDetail);
}

void CCommonListView::onThumbnailView()
{
    setViewMode(ViewModeThumbnail);
}

void CCommonListView::onSingleView()
{
    setViewMode(ViewModeSingle);
}

void CCommonListView::onThumbSize(int percent)
{
    if (mp_thumbnailView)
        mp_thumbnailView->onThumbSize(percent);
}

void CCommonListView::onEnableGrouping(bool enabled)
{
    setGroupState(enabled);
}

bool CCommonListView::getGroupState() const
{
    return corbane::isGrouping(mp_model);
}

// Only a filter model can group; with any other model the call changes nothing.
void CCommonListView::setGroupState(bool grouped)
{
    if (filterModel())
        filterModel()->enableGrouping(grouped);
}

void CCommonListView::onCustomizeColumns()
{
    mp_detailView->openCustomizeDialog();
}

CFilterModel* CCommonListView::filterModel() const
{
    return corbane::asFilterModel(mp_model);
}

// The mode is also the page number. One that has no page leaves the shown page as it is, but is
// still stored.
void CCommonListView::setViewMode(int mode)
{
    m_iViewMode = mode;
    setCurrentIndex(mode);
}

/// Empty unless the model groups.
QModelIndexList CCommonListView::groupRows() const
{
    QModelIndexList rows;
    if (corbane::isGrouping(mp_model)) {
        // While the model groups, its top-level rows are the groups.
        for (int row = 0; row < mp_model->rowCount(); ++row)
            rows.append(mp_model->index(row, 0));
    }
    return rows;
}

void CCommonListView::connectToModel()
{
    // Setting the same model again must not make a slot run twice for one signal. Qt can only tell
    // duplicates apart for member functions, so the slots may not be lambdas.
    const auto follow = [this](auto signal, auto slot) {
        connect(mp_model, signal, this, slot, Qt::UniqueConnection);
    };
    follow(&QAbstractItemModel::modelReset, &CCommonListView::onModelReset);
    follow(&QAbstractItemModel::rowsInserted, &CCommonListView::onRowsInserted);
    follow(&QAbstractItemModel::rowsRemoved, &CCommonListView::onRowsRemoved);
    follow(&QAbstractItemModel::dataChanged, &CCommonListView::onDataChanged);
    follow(&QAbstractItemModel::layoutChanged, &CCommonListView::onLayoutChanged);
    if (mp_thumbnailView) {
        connect(mp_model, &QAbstractItemModel::layoutChanged, mp_thumbnailView,
                &CThumbnailView::onLayoutChanged, Qt::UniqueConnection);
    }
}

void CCommonListView::onRowsInserted(const QModelIndex& parent, int first, int last)
{
    updateEditMenuItems();
    // With a valid parent the rows went into a group that was there before, and its open or
    // collapsed state is left alone.
    if (parent.isValid() || !corbane::isGrouping(mp_model))
        return;
    // A group that a new row makes was not there to be collapsed, as after a rebuild.
    for (int row = first; row <= last; ++row)
        mp_detailView->expand(mp_model->index(row, 0));
}

void CCommonListView::onRowsRemoved()
{
    updateEditMenuItems();
}

void CCommonListView::onDataChanged()
{
    updateEditMenuItems();
}

void CCommonListView::onModelReset()
{
    updateEditMenuItems();
    if (!mp_thumbnailView || !mp_model)
        return;
    // The first flagged column wins. If none is flagged, the view keeps the column it had.
    for (int column = 0; column < mp_model->columnCount(); ++column) {
        if (corbane::hasColumnFlag(*mp_model, column, COLUMN_THUMBNAIL)) {
            mp_thumbnailView->setThumbnailColumn(column);
            break;
        }
    }
    mp_thumbnailView->reset();
    updateViewMenuItems();
}

void CCommonListView::onLayoutAboutToBeChanged()
{
    // Groups are noted by their text, since their row numbers may differ after the change.
    m_earlierGroups.clear();
    for (const QModelIndex& group : groupRows())
        m_earlierGroups.insert(group.data().toString());

    // A fresh "select all" is remembered by its two corners only, and would take in the rows that
    // a filter change brings back between them. Committing it makes it follow each row.
    if (filterModel())
        corbane::commitSelection(mp_selectionModel);
}

void CCommonListView::onLayoutChanged()
{
    updateEditMenuItems();

    const QModelIndexList groups = groupRows();
    const auto isOpen = [this](const QModelIndex& group) {
        return mp_detailView->isExpanded(group);
    };
    // When no group is open, as when grouping has just been switched on, they are opened together
    // and need no comparison with the earlier ones.
    if (!groups.isEmpty() && std::ranges::none_of(groups, isOpen)) {
        mp_detailView->expandGroups();
        return;
    }
    // The user has not collapsed a group that was not there, so it must not hide its rows.
    for (const QModelIndex& group : groups) {
        // If "A" was open and "B" collapsed, a new group "C" is expanded here while "B" stays
        // collapsed.
        if (!m_earlierGroups.contains(group.data().toString()))
            mp_detailView->expand(group);
    }
}

void CCommonListView::onSelectionChanged()
{
    // This pointer is static and so shared by all lists: it follows the list whose selection
    // changed last, and is null once that selection is empty.
    CFilterModel::activeSelectionModel =
        mp_selectionModel->hasSelection() ? mp_selectionModel : nullptr;
    updateEditMenuItems();
}
