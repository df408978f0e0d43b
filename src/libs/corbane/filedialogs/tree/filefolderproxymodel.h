#pragma once

#include "platform/export.h"

#include <QSortFilterProxyModel>

/// Sorts and filters a CFileFolderModel, ignoring case. The top level reads Desktop, My Documents,
/// drives, Network, phones; folders come before files, and only files are ever filtered out.
class KAVREL_EXPORT CFileFolderProxyModel : public QSortFilterProxyModel
{
    Q_OBJECT

public:
    CFileFolderProxyModel();

    void setFoldersOnly(bool foldersOnly);
    /// -1 shows all.
    void setVisibleColumn(int column);

    QModelIndexList mapListToSource(const QModelIndexList& indexes) const;

protected:
    bool filterAcceptsRow(int sourceRow, const QModelIndex& sourceParent) const override;
    bool filterAcceptsColumn(int sourceColumn, const QModelIndex& sourceParent) const override;
    bool lessThan(const QModelIndex& left, const QModelIndex& right) const override;

private:
    bool m_foldersOnly = false;
    int m_visibleColumn = -1;
};
