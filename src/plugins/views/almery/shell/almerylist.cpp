/*
 * Connects the calendar model to the list view through a filter model, and carries the user's
 * selection over when the entries are read anew. Selected rows are remembered by item number,
 * because model indexes do not outlive the replacement of the rows. The selection lives in the
 * filtered rows while the numbers are looked up in the source model, so indexes are mapped between
 * the two.
 */
#include "almery/model/calendarmodel.h"
#include "almery/shell/almery.h"
#include "almery/shell/calendarlistview.h"
#include "almery/texts/fixedtexts.h"
#include "corbane/filter/filtermodel.h"

#include <QHeaderView>
#include <QItemSelectionModel>
#include <QSet>
#include <QTreeView>

namespace {

constexpr unsigned kListSettingsParts = 0x1F;

} // namespace

void CAlmery::setListViewModel()
{
    mp_listView = ui.listView;
    // The cast gives null if the detail widget is not a tree. The sort indicator, row selection
    // and expansion are then skipped, and the rest still works.
    auto* tree = qobject_cast<QTreeView*>(mp_listView->detailViewWidget());
    if (tree)
        tree->header()->setSortIndicator(0, Qt::AscendingOrder);
    m_listSettingsParts = kListSettingsParts;

    mp_filterModel = new CFilterModel(this);
    mp_filterModel->setSourceModel(mp_model);
    mp_listView->setModel(mp_filterModel);
    if (tree) {
        tree->setSelectionBehavior(QAbstractItemView::SelectRows);
        tree->expandAll();
    }
    mp_listView->ReadSettings(almery::kPluginId, m_listSettingsParts);

    connect(mp_listView, &CCommonListView::activated, this, &CAlmery::onItemActivated);
    // A Qt item view gets a new selection model with setModel, so connecting before the model is
    // set would attach to one that is no longer used.
    connect(mp_listView->itemSelectionModel(), &QItemSelectionModel::selectionChanged, this,
            &CAlmery::onListViewSelectionChanged);
    connect(mp_listView, &CCommonListView::contextMenu, this,
            qOverload<QPoint, QModelIndex>(&CAlmery::onContextMenu));
    qRegisterMetaType<QList<QString>>("QList<QString>");
    connect(mp_listView, &CCalendarListView::ImportEvents, this, &CAlmery::onImportFiles);
}

void CAlmery::takeReadEntries(const QList<CCalendarItem>& entries)
{
    // The rows are replaced as a whole, which empties the list's selection. What the user selected
    // since the read began stays selected: a read that follows the first one, or ends while the
    // user works in the list, must not take the selection from under the commands.
    const QSet<int> selected = selectedItemNumbers();
    // With 4 and 9 selected and only 4 among the new entries, 4 is selected again and 9 drops out.
    mp_model->takeReadEntries(entries);
    selectItemNumbers(selected);
}

QSet<int> CAlmery::selectedItemNumbers() const
{
    QSet<int> numbers;
    if (!mp_listView || !mp_listView->itemSelectionModel())
        return numbers;
    // Gives one index in column 0 for each fully selected row, so an entry counts once however
    // many columns it has.
    for (const QModelIndex& row : mp_listView->itemSelectionModel()->selectedRows(0)) {
        const QVariant number = row.data(CCalendarModel::kItemNumberRole);
        if (number.isValid())
            numbers.insert(number.toInt());
    }
    return numbers;
}

// Adds to the present selection without clearing it, and walks only the top-level rows of the
// source model.
void CAlmery::selectItemNumbers(const QSet<int>& numbers)
{
    if (numbers.isEmpty() || !mp_listView || !mp_listView->itemSelectionModel())
        return;
    QItemSelection rows;
    for (int row = 0; row < mp_model->rowCount(); ++row) {
        const QModelIndex source = mp_model->index(row, 0);
        if (!numbers.contains(source.data(CCalendarModel::kItemNumberRole).toInt()))
            continue;
        // An entry that the filter hides has no valid index here and is left unselected.
        const QModelIndex shown = mp_filterModel->mapFromSource(source);
        if (shown.isValid())
            rows.select(shown, shown);
    }
    // The ranges hold a single cell per row; the Rows flag widens them to whole rows. Collecting
    // them first leads to one selection change instead of one per entry.
    mp_listView->itemSelectionModel()->select(rows, QItemSelectionModel::Select
                                                        | QItemSelectionModel::Rows);
}
