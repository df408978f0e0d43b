#pragma once

#include "platform/export.h"

#include <QAbstractProxyModel>
#include <QItemSelection>
#include <QPoint>
#include <QPointer>

/// Relays signals between the views of a proxy model and code that works with its source, mapping
/// the indexes on the way. Without a proxy model it stays silent.
class KAVREL_EXPORT CModelIndexAdapter : public QObject
{
    Q_OBJECT

public:
    explicit CModelIndexAdapter(QAbstractProxyModel* proxyModel);

signals:
    void rootIndexChanged(const QModelIndex& proxyIndex);
    void currentIndexChanged(const QModelIndex& proxyIndex);
    void activated(const QModelIndex& modelIndex);
    void changeCurrentIndex(const QModelIndex& modelIndex);
    void contextMenuRequest(const QPoint& pos, const QModelIndex& modelIndex);
    void selectionChanged(const QItemSelection& selectedItems,
                          const QItemSelection& deselectedItems);

public slots:
    void onRootIndexChanged(const QModelIndex& modelIndex);
    void onCurrentIndexChanged(const QModelIndex& modelIndex);
    void onActivated(const QModelIndex& proxyIndex);
    void onChangeCurrentIndex(const QModelIndex& proxyIndex);
    void onContextMenuRequest(const QPoint& pos, const QModelIndex& proxyIndex);
    void onSelectionChanged(const QItemSelection& selectedProxyItems,
                            const QItemSelection& deselectedProxyItems);

private:
    QPointer<QAbstractProxyModel> mp_proxyModel;
};
