/*
 * Keeps the root at the invalid index and draws nothing in the branch area.
 */
#include "corbane/views/branchlesstreeview.h"

void CBranchlessTreeView::setRootIndex(const QModelIndex&)
{
    QTreeView::setRootIndex({});
}

void CBranchlessTreeView::drawBranches(QPainter*, const QRect&, const QModelIndex&) const {}
