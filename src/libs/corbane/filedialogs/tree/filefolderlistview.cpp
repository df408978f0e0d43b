/*
 * Shows one folder on two stacked pages, a detail view and a thumbnail view. The selection mode,
 * edit triggers and root index are applied to both pages through views(), so switching pages keeps
 * the same folder and behaviour. Page changes and context menu requests arrive as signals of the
 * stack itself and are passed on to the outside. Without a selection model there is no current
 * item to set, and the selection is an empty list.
 */
#include "corbane/filedialogs/tree/filefolderlistview.h"

#include "corbane/filedialogs/tree/itemdetaildelegate.h"
#include "corbane/views/detailview.h"
#include "corbane/views/thumbnailview.h"

#include <QHeaderView>

namespace {

constexpr QSize kDetailIconSize(16, 16);

} // namespace

CFileFolderListView::CFileFolderListView(QWidget* parent)
    : CFileFolderListView(parent, new CDetailView, new CThumbnailView)
{}

CFileFolderListView::CFileFolderListView(QWidget* parent, CDetailView* detailView,
                                         CThumbnailView* thumbnailView)
    : CCommonListView(parent, detailView, thumbnailView)
{
    setContextMenuPolicy(Qt::CustomContextMenu);
    setFocusProxy(detailView);

    detailView->setItemsExpandable(false);
    detailView->setUniformRowHeights(true);
    detailView->setIconSize(kDetailIconSize);
    // setItemDelegate takes no ownership, so this widget is made the delegate's parent.
    detailView->setItemDelegate(new CItemDetailDelegate(this));
    detailView->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    detailView->header()->setStretchLastSection(true);
    thumbnailView->setItemDelegate(new CFileFolderItemDelegate(this));
    for (QAbstractItemView* view : views())
        view->setEditTriggers(QAbstractItemView::SelectedClicked);

    connect(this, &QStackedWidget::currentChanged, this, &CFileFolderListView::onCurrentChanged);
    connect(this, &QWidget::customContextMenuRequested, this,
            &CFileFolderListView::onCustomContextMenuRequest);
}

void CFileFolderListView::setMultiSelection(bool multi)
{
    for (QAbstractItemView* view : views()) {
        view->setSelectionMode(multi ? QAbstractItemView::ExtendedSelection
                                     : QAbstractItemView::SingleSelection);
    }
}

QModelIndex CFileFolderListView::rootIndex() const
{
    // setRootIndex gives both views the same root, so one can answer for both.
    return detailViewWidget()->rootIndex();
}

QAbstractItemView* CFileFolderListView::currentView() const
{
    return qobject_cast<QAbstractItemView*>(currentWidget());
}

QModelIndexList CFileFolderListView::selectedItems() const
{
    return itemSelectionModel() ? corbane::selectedRows(*itemSelectionModel(), 0)
                                : QModelIndexList();
}

void CFileFolderListView::setRootIndex(const QModelIndex& index)
{
    for (QAbstractItemView* view : views()) {
        view->setRootIndex(index);
        view->scrollToTop();
    }
}

void CFileFolderListView::setCurrentModelIndex(const QModelIndex& index)
{
    if (!itemSelectionModel())
        return;
    // The current index may lie in another column, hence the comparison in column 0. When the row
    // is already current, a selection of several rows is left as it is and only the scrolling is
    // done.
    if (itemSelectionModel()->currentIndex().siblingAtColumn(0) != index) {
        itemSelectionModel()->setCurrentIndex(index, QItemSelectionModel::ClearAndSelect
                                                         | QItemSelectionModel::Rows);
    }
    currentView()->scrollTo(index);
}

QList<QAbstractItemView*> CFileFolderListView::views() const
{
    return {detailViewWidget(), thumbnailViewWidget()};
}

void CFileFolderListView::onCurrentChanged(int page)
{
    setFocusProxy(currentWidget());
    emit changedToDetailView(page == ViewModeDetail);
    emit changedToThumbnailView(page == ViewModeThumbnail);
}

void CFileFolderListView::onCustomContextMenuRequest(const QPoint& pos)
{
    const QAbstractItemView* const view = currentView();
    // The position is relative to this widget, but indexAt expects viewport coordinates. With a
    // viewport that begins 24 pixels down, y 100 becomes 76.
    emit contextMenuRequest(mapToGlobal(pos), view->indexAt(view->viewport()->mapFrom(this, pos)));
}
