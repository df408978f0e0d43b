// CFilterModel: data, editing, and drag and drop.

#include "corbane/filter/displaytext.h"
#include "corbane/filter/filtermodel.h"
#include "corbane/filter/filternode.h"

namespace {

// The pair goes first so that "a\r\nb" becomes "a b"; replacing the two characters singly would
// leave two blanks.
QString onOneLine(QString text)
{
    return text.replace(QLatin1String("\r\n"), QLatin1String(" "))
        .replace(u'\r', u' ')
        .replace(u'\n', u' ');
}

} // namespace

QVariant CFilterModel::data(const QModelIndex& index, int role) const
{
    const CFilterNode* const node = getFilterNode(index);
    if (!node || !sourceModel())
        return {};
    if (const ItemGroup* const group = node->itemGroup())
        return role == Qt::DisplayRole ? QVariant(group->name) : QVariant();

    // While there is a selection in this model, any item cell answers with the whole selection,
    // otherwise with its own display text.
    if (role == Qt::AccessibleTextRole) {
        // spokenSelection() maps the selected indexes to the source, so they must belong to this
        // model.
        if (activeSelectionModel && activeSelectionModel->model() == this
            && activeSelectionModel->hasSelection()) {
            return spokenSelection();
        }
        role = Qt::DisplayRole;
    }

    QVariant value = mapToSource(index).data(role);
    // A cell without a tool tip must not get one that says "0 B".
    if (role == Qt::DisplayRole || (role == Qt::ToolTipRole && value.isValid())) {
        // The proxy column is used as the source column, so columns must keep the source's
        // numbers.
        const int type = corbane::columnType(*sourceModel(), index.column());
        value = corbane::ConvertVariantToText(value, type);
    }
    // A value that is still no string after the conversion goes out unchanged.
    if (role == Qt::DisplayRole && value.typeId() == QMetaType::QString)
        return onOneLine(value.toString());
    return value;
}

bool CFilterModel::setData(const QModelIndex& index, const QVariant& value, int role)
{
    if (isGroupRow(index) || !sourceModel())
        return false;
    // Views show the stored value again even when the source refuses the edit.
    const QPersistentModelIndex sourceIndex = mapToSource(index);
    // Slots run here, before the write, and may move source rows. The persistent index follows
    // such moves, and `index` is not used again.
    emit dataChanged(index, index);
    return sourceModel()->setData(sourceIndex, value, role);
}

QVariant CFilterModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    return sourceModel() ? sourceModel()->headerData(section, orientation, role) : QVariant();
}

bool CFilterModel::setHeaderData(int section, Qt::Orientation orientation, const QVariant& value,
                                 int role)
{
    return sourceModel() && sourceModel()->setHeaderData(section, orientation, value, role);
}

Qt::ItemFlags CFilterModel::flags(const QModelIndex& index) const
{
    // Group rows lack Qt::ItemIsSelectable, so a selection made through a view holds items only.
    const Qt::ItemFlags own =
        isGroupRow(index) ? Qt::ItemIsEnabled : QAbstractProxyModel::flags(index);
    return own | Qt::ItemIsDragEnabled | Qt::ItemIsDropEnabled;
}

bool CFilterModel::dropMimeData(const QMimeData* data, Qt::DropAction action, int row, int column,
                                const QModelIndex& parent)
{
    if (!sourceModel() || (m_grouped && !parent.isValid()))
        return false;
    // Row and column -1 mean a drop onto `parent` itself, not between its rows.
    if (row == -1 && column == -1)
        return sourceModel()->dropMimeData(data, action, -1, -1, mapToSource(parent));
    // Sorting and hiding make proxy and source rows differ, so the place is translated through the
    // item now there: a drop before proxy row 2 that shows source row 7 reaches the source as row
    // 7.
    const QModelIndex target = mapToSource(index(row, column, parent));
    return sourceModel()->dropMimeData(data, action, target.row(), target.column(),
                                       target.parent());
}

bool CFilterModel::canFetchMore(const QModelIndex& parent) const
{
    // While grouping, the top level holds groups, not source rows, so only rows below it may ask
    // for more. fetchMore() keeps the same condition.
    return (!m_grouped || parent.isValid()) && QAbstractProxyModel::canFetchMore(parent);
}

void CFilterModel::fetchMore(const QModelIndex& parent)
{
    if (!m_grouped || parent.isValid())
        QAbstractProxyModel::fetchMore(parent);
}

QModelIndex CFilterModel::buddy(const QModelIndex& index) const
{
    return isGroupRow(index) ? QModelIndex() : QAbstractProxyModel::buddy(index);
}

QModelIndexList CFilterModel::match(const QModelIndex& start, int role, const QVariant& value,
                                    int hits, Qt::MatchFlags flags) const
{
    if (isGroupRow(start))
        return {};
    // The inherited search walks the siblings of `start`, so while grouping it begins in that
    // item's group.
    return QAbstractProxyModel::match(start, role, value, hits, flags);
}

/// While grouping, the invalid index counts as a group row too.
bool CFilterModel::isGroupRow(const QModelIndex& index) const
{
    return m_grouped && !index.parent().isValid();
}

/// Every selected cell that has a text, each after its column's title.
QString CFilterModel::spokenSelection() const
{
    QStringList words;
    // The callers' check that the selection model exists and uses this model is a precondition.
    // The list holds cells, not rows, so a title is repeated for each selected cell of its column:
    // "Name a Name b".
    for (const QModelIndex& index : activeSelectionModel->selectedIndexes()) {
        // This is the source's own text, without the conversion and line joining of data().
        const QString text = mapToSource(index).data().toString();
        if (!text.isEmpty())
            words << headerData(index.column(), Qt::Horizontal).toString() << text;
    }
    return words.join(u' ');
}
