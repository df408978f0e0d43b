/*
 * Shows a row when the inherited filter accepts it and the include function, asked second and with
 * the source model's index, agrees.
 */
#include "ostrel/filedialog/includeproxymodel.h"

namespace ostrel {

void CIncludeProxyModel::setInclude(Include include)
{
    m_include = std::move(include);
    invalidateFilter();
}

bool CIncludeProxyModel::filterAcceptsRow(int sourceRow, const QModelIndex& sourceParent) const
{
    if (!CFileFolderProxyModel::filterAcceptsRow(sourceRow, sourceParent))
        return false;
    return !m_include || m_include(sourceModel()->index(sourceRow, 0, sourceParent));
}

} // namespace ostrel
