/*
 * Shows a tree in a combo box by making the parent of the current entry the combo box's root
 * index. showPopup expands the path to that root and reserves the height, hidePopup reports where
 * the tree's current index ended up, and setCurrentModelIndex moves root and row to a given index.
 */
#include "corbane/views/treecombobox.h"

#include "corbane/views/branchlesstreeview.h"

#include <QGuiApplication>
#include <QHeaderView>

#include <algorithm>

namespace {

/// The rows below `index` and below each of its ancestors.
int rowsOnPath(const QAbstractItemModel& model, const QModelIndex& index)
{
    return model.rowCount(index) + (index.isValid() ? rowsOnPath(model, index.parent()) : 0);
}

} // namespace

CTreeComboBox::CTreeComboBox(QWidget* parent)
    : QComboBox(parent)
    , mp_view(new CBranchlessTreeView(this))
{
    mp_view->setRootIsDecorated(false);
    mp_view->setSelectionMode(QAbstractItemView::SingleSelection);
    // Enabling sorting sorts at once by the column and order already set, so these come first.
    mp_view->sortByColumn(0, Qt::AscendingOrder);
    mp_view->setSortingEnabled(true);
    mp_view->header()->hide();
    setView(mp_view);
    mp_view->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
}

void CTreeComboBox::showPopup()
{
    mp_view->reset();
    // The reset has collapsed everything; open the way down to the current entry.
    for (QModelIndex index = rootModelIndex(); index.isValid(); index = index.parent())
        mp_view->expand(index);
    reservePopupHeight();
    QComboBox::showPopup();
}

void CTreeComboBox::hidePopup()
{
    // Read before the base class hides the view, so that a call on a closed popup emits nothing.
    const bool wasOpen = mp_view->isVisible();
    QComboBox::hidePopup();
    if (!wasOpen)
        return;
    QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    emit activatedIndex(mp_view->currentIndex());
    QGuiApplication::restoreOverrideCursor();
}

void CTreeComboBox::setCurrentModelIndex(const QModelIndex& index)
{
    const QModelIndex parent = index.parent();
    // setCurrentIndex takes a row below the root index, so the root has to be the entry's parent
    // before the row is set.
    if (rootModelIndex() != parent) {
        mp_view->collapseAll();
        setRootModelIndex(parent);
        mp_view->expand(parent);
    }
    setCurrentIndex(index.row());
    mp_view->update(index);
}

/// QComboBox sizes its popup for the level of the current entry only.
void CTreeComboBox::reservePopupHeight()
{
    const QModelIndex root = rootModelIndex();
    int height = 0;
    if (model()->rowCount(root) < maxVisibleItems()) {
        // Three entries below one of four top-level rows give 3 + 4 + 1 = 8 rows, within a limit
        // of 10.
        const int rows = std::min(rowsOnPath(*model(), root) + 1, maxVisibleItems());
        const QModelIndex sample = root.isValid() ? root : model()->index(0, 0);
        height = rows * std::max(0, mp_view->sizeHintForIndex(sample).height());
    }
    // A height of 0 lifts the minimum that an earlier popup may have left.
    mp_view->parentWidget()->setMinimumHeight(height);
}
