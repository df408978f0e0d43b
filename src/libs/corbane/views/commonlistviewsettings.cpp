// CCommonListView: the stored layout.

#include "corbane/views/commonlistview.h"
#include "corbane/views/detailview.h"
#include "platform/settings.h"

namespace {

// These texts are the stored format: a list saved under the key "files" keeps its widths at
// CommonListView/files/ColumnWidths. After a change to one of them, layouts stored earlier are no
// longer found.
constexpr char kGroup[] = "CommonListView";
constexpr char kColumnOrder[] = "ColumnOrder";
constexpr char kColumnWidths[] = "ColumnWidths";
constexpr char kVisibleColumns[] = "VisibleColumns";
constexpr char kSortOrder[] = "SortOrder";
constexpr char kSortColumn[] = "SortColumn";
constexpr char kCollapsedGroups[] = "CollapsedColumns";
constexpr char kGroupState[] = "GroupState";
constexpr char kViewMode[] = "ViewMode";
constexpr char kThumbZoom[] = "ThumbZoomFactor";

// Only the sign counts, so 1 means ascending just like the 2 that WriteSettings stores.
constexpr int kDefaultSortOrder = 1;
constexpr int kDefaultThumbZoom = 50;

platform::Settings layoutStore(const QString& key)
{
    platform::Settings store;
    store.beginGroup(kGroup);
    store.beginGroup(key);
    return store;
}

/// A text would otherwise convert to the list of its characters.
QVariantList readList(const platform::Settings& store, const char* name)
{
    const QVariant value = store.value(name);
    const bool isList =
        value.typeId() == QMetaType::QVariantList || value.typeId() == QMetaType::QStringList;
    return isList ? value.toList() : QVariantList();
}

} // namespace

bool CCommonListView::ReadSettings(const QString& key, unsigned parts)
{
    const platform::Settings store = layoutStore(key);
    if (store.childKeys().isEmpty()) {
        showDefaultColumns();
        return false;
    }

    // A missing list is read as an empty one, which leaves the order or the visibility as it is; a
    // missing single value takes its default.
    if (parts & PartColumnOrder)
        mp_detailView->setColumnOrder(readList(store, kColumnOrder));
    // The order comes before the widths, because setColumnWidths leaves out the stretched column,
    // and which one that is depends on the order.
    if (parts & PartColumnWidths)
        mp_detailView->setColumnWidths(readList(store, kColumnWidths));
    if (parts & PartVisibleColumns)
        mp_detailView->setVisibleColumns(readList(store, kVisibleColumns));
    if (parts & PartSorting) {
        mp_detailView->setSortOrder(store.value(kSortColumn, 0).toInt(),
                                    store.value(kSortOrder, kDefaultSortOrder).toInt());
    }
    if (parts & PartGroupState) {
        setGroupState(store.value(kGroupState, false).toBool());
        // The names are looked for among the group rows, so grouping has to be restored first.
        if ((parts & PartCollapsedGroups) && store.contains(kCollapsedGroups))
            collapseGroups(readList(store, kCollapsedGroups));
    }
    if (parts & PartViewMode)
        setViewMode(store.value(kViewMode, int(ViewModeDetail)).toInt());
    if (parts & PartThumbZoom)
        onThumbSize(store.value(kThumbZoom, kDefaultThumbZoom).toInt());
    return true;
}

void CCommonListView::WriteSettings(const QString& key, unsigned parts)
{
    platform::Settings store = layoutStore(key);
    const bool grouped = getGroupState();

    if (parts & PartColumnOrder)
        store.setValue(kColumnOrder, mp_detailView->getColumnOrder());
    if (parts & PartColumnWidths)
        store.setValue(kColumnWidths, mp_detailView->getColumnWidths());
    if (parts & PartVisibleColumns)
        store.setValue(kVisibleColumns, mp_detailView->getVisibleColumns());
    if (parts & PartSorting) {
        store.setValue(kSortOrder, mp_detailView->getSortOrder());
        store.setValue(kSortColumn, mp_detailView->getSortColumn());
    }
    // In an ungrouped list the entry is removed, so that names from an earlier grouping are not
    // applied when the layout is read later.
    if (parts & PartCollapsedGroups) {
        if (grouped)
            store.setValue(kCollapsedGroups, collapsedGroupNames());
        else
            store.remove(kCollapsedGroups);
    }
    if (parts & PartGroupState)
        store.setValue(kGroupState, grouped);
    if (parts & PartViewMode)
        store.setValue(kViewMode, m_iViewMode);
    // Without the thumbnail page getThumbZoom gives 0, which would overwrite a zoom stored under
    // the same key by a list that has the page.
    if ((parts & PartThumbZoom) && mp_thumbnailView)
        store.setValue(kThumbZoom, getThumbZoom());
}

void CCommonListView::showDefaultColumns()
{
    // The model marks its default columns through DefaultColumnRole. Without a model the loop ends
    // at once and the list stays empty.
    QVariantList columns;
    for (int column = 0; mp_model && column < mp_model->columnCount(); ++column) {
        if (mp_model->headerData(column, Qt::Horizontal, DefaultColumnRole).toBool())
            columns.append(column);
    }
    setVisibleColumns(columns);
}

QVariantList CCommonListView::collapsedGroupNames() const
{
    QVariantList names;
    // Groups are remembered by their displayed text, not by row, so they are found again after the
    // rows have moved.
    for (const QModelIndex& group : groupRows()) {
        if (!mp_detailView->isExpanded(group))
            names.append(group.data());
    }
    return names;
}

/// Opens every other group.
void CCommonListView::collapseGroups(const QVariantList& names)
{
    // A group that is new since the layout was stored is not among the names and therefore opens;
    // two groups with equal text share one state.
    for (const QModelIndex& group : groupRows())
        mp_detailView->setExpanded(group, !names.contains(group.data()));
}
