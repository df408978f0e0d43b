#pragma once

#include "corbane/filedialogs/tree/filefolderproxymodel.h"

#include <functional>

namespace ostrel {

/// The file tree's sorting and filtering, with a further say on each row of the source.
class CIncludeProxyModel : public CFileFolderProxyModel
{
public:
    using Include = std::function<bool(const QModelIndex& sourceIndex)>;

    /// Empty shows every row that the filter lets through.
    void setInclude(Include include);

protected:
    bool filterAcceptsRow(int sourceRow, const QModelIndex& sourceParent) const override;

private:
    Include m_include;
};

} // namespace ostrel
