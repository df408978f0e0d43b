#include "almery/model/calendarmodel.h"
#include "almery/shell/almery.h"
#include "almery/shell/calendarlistview.h"
#include "almery/texts/fixedtexts.h"
#include "corbane/filter/filtermodel.h"

#include <QHeaderView>
#include <QTreeView>

namespace {

constexpr unsigned kListSettingsParts = 0x1F;

} // namespace

void CAlmery::setListViewModel()
{
    mp_listView = ui.listView;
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
    connect(mp_listView->itemSelectionModel(), &QItemSelectionModel::selectionChanged, this,
            &CAlmery::onListViewSelectionChanged);
    connect(mp_listView, &CCommonListView::contextMenu, this,
            qOverload<QPoint, QModelIndex>(&CAlmery::onContextMenu));
    qRegisterMetaType<QList<QString>>("QList<QString>");
    connect(mp_listView, &CCalendarListView::ImportEvents, this, &CAlmery::onImportFiles);
}
