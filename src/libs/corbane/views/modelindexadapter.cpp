/*
 * Forwards each signal with its indexes translated: root and current index changes go from source
 * to proxy, while activation, requests to change the current index, context menus and selections
 * go from proxy to source. The guarded pointer turns null when the proxy model is destroyed, and
 * each slot tests it before mapping.
 */
#include "corbane/views/modelindexadapter.h"

CModelIndexAdapter::CModelIndexAdapter(QAbstractProxyModel* proxyModel)
    : mp_proxyModel(proxyModel)
{}

void CModelIndexAdapter::onRootIndexChanged(const QModelIndex& modelIndex)
{
    if (mp_proxyModel)
        emit rootIndexChanged(mp_proxyModel->mapFromSource(modelIndex));
}

void CModelIndexAdapter::onCurrentIndexChanged(const QModelIndex& modelIndex)
{
    // An index that the proxy filters out maps to an invalid one, and the signal is still sent
    // with it.
    if (mp_proxyModel)
        emit currentIndexChanged(mp_proxyModel->mapFromSource(modelIndex));
}

void CModelIndexAdapter::onActivated(const QModelIndex& proxyIndex)
{
    if (mp_proxyModel)
        emit activated(mp_proxyModel->mapToSource(proxyIndex));
}

void CModelIndexAdapter::onChangeCurrentIndex(const QModelIndex& proxyIndex)
{
    if (mp_proxyModel)
        emit changeCurrentIndex(mp_proxyModel->mapToSource(proxyIndex));
}

void CModelIndexAdapter::onContextMenuRequest(const QPoint& pos, const QModelIndex& proxyIndex)
{
    if (mp_proxyModel)
        emit contextMenuRequest(pos, mp_proxyModel->mapToSource(proxyIndex));
}

void CModelIndexAdapter::onSelectionChanged(const QItemSelection& selectedProxyItems,
                                            const QItemSelection& deselectedProxyItems)
{
    if (!mp_proxyModel)
        return;
    const QItemSelection deselected = mp_proxyModel->mapSelectionToSource(deselectedProxyItems);
    emit selectionChanged(mp_proxyModel->mapSelectionToSource(selectedProxyItems), deselected);
}
