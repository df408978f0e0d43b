#include "tessaly/list/messageslist.h"

#include "corbane/filter/filtermodel.h"
#include "styleapi/corvix.h"
#include "tessaly/list/messagesmodel.h"
#include "tessaly/model/folders/messagefolder.h"

#include <QAction>
#include <QApplication>
#include <QDropEvent>
#include <QFileInfo>
#include <QMenu>
#include <QMimeData>
#include <QTreeView>
#include <QUrl>

namespace {

QStringList localPaths(const QMimeData& data)
{
    QStringList paths;
    for (const QUrl& url : data.urls())
        if (const QString path = url.toLocalFile(); !path.isEmpty())
            paths.append(path);
    return paths;
}

bool isMessageFileName(const QString& path)
{
    const QString suffix = QFileInfo(path).suffix().toLower();
    return suffix == u"vmg" || suffix == u"csv" || suffix == u"mms";
}

QString buttonText(const char* text)
{
    return QCoreApplication::translate("Button text", text,
                                       qPrintable(QStringLiteral("Button text: %1").arg(text)));
}

} // namespace

CMessagesList::CMessagesList(QWidget* parent)
    : CCommonListView(parent, false)
    , mp_filterModel(new CFilterModel(this))
{
    setDragDropShowSelectedItems(false);
    setAcceptDrops(true);
}

CMessagesList::~CMessagesList() = default;

void CMessagesList::SetSourceModel(QAbstractItemModel* model)
{
    mp_filterModel->setSourceModel(model);
    setModel(mp_filterModel);
    mp_filterModel->enableGrouping(true);

    connect(model, &QAbstractItemModel::modelReset, this, &CMessagesList::ModelReset);
    connect(this, &CCommonListView::activated, this, &CMessagesList::Activated);
    connect(this, &CCommonListView::contextMenu, this, &CMessagesList::ContextMenu);
    connect(mp_filterModel, &CFilterModel::Sig_contentFiltered, this, &CMessagesList::onFiltered);
    if (QItemSelectionModel* selection = itemSelectionModel())
        connect(selection, &QItemSelectionModel::selectionChanged, this,
                &CMessagesList::SelectionChanged);
}

void CMessagesList::SortBy(int column, Qt::SortOrder order)
{
    mp_filterModel->sort(column, order);
}

void CMessagesList::ReSort()
{
    mp_filterModel->sort(mp_filterModel->sortColumn(), mp_filterModel->getSortOrder());
}

AMessage* CMessagesList::messageAt(const QModelIndex& filterIndex) const
{
    const QModelIndex source = mp_filterModel->mapToSource(filterIndex);
    return source.isValid() ? static_cast<AMessage*>(source.internalPointer()) : nullptr;
}

void CMessagesList::SelectionChanged(QItemSelection ar_selected, QItemSelection ar_deselected)
{
    for (const QModelIndex& index : mp_filterModel->mapSelectionToSource(ar_selected).indexes())
        if (auto* message = static_cast<AMessage*>(index.internalPointer());
            message && !m_selectedMessages.contains(message))
            m_selectedMessages.append(message);
    for (const QModelIndex& index : mp_filterModel->mapSelectionToSource(ar_deselected).indexes())
        m_selectedMessages.removeAll(static_cast<AMessage*>(index.internalPointer()));
    emit MessageSelectionChanged(m_selectedMessages);
}

void CMessagesList::ModelReset()
{
    m_selectedMessages.clear();
    if (auto* tree = qobject_cast<QTreeView*>(detailViewWidget()))
        tree->expandAll();
    emit MessageSelectionChanged(m_selectedMessages);
}

void CMessagesList::onFiltered()
{
    QAbstractItemView* detail = detailViewWidget();
    if (!detail || !detail->selectionModel()
        || detail->selectionModel()->selectedRows().isEmpty()) {
        m_selectedMessages.clear();
        emit MessageSelectionChanged(m_selectedMessages);
    }
}

void CMessagesList::Activated(QModelIndex ar_index)
{
    if (AMessage* message = messageAt(ar_index))
        emit MessageDoubleClicked(message);
}

void CMessagesList::ContextMenu(QPoint a_point, QModelIndex a_index)
{
    QItemSelectionModel* selection = itemSelectionModel();
    if (selection && !selection->selectedIndexes().contains(a_index)) {
        selection->clearSelection();
        selection->setCurrentIndex(a_index,
                                   QItemSelectionModel::Select | QItemSelectionModel::Rows);
    }
    emit MessageContextMenuRequested(a_point, messageAt(a_index));
}

bool CMessagesList::isValidDrop(const QMimeData& data)
{
    if (data.hasFormat(CMessagesModel::kMessageItemFormat) || !data.hasUrls())
        return false;
    const QStringList paths = localPaths(data);
    if (std::none_of(paths.cbegin(), paths.cend(), &isMessageFileName))
        return false;
    return mp_folder && mp_folder->CanReceiveMessages();
}

bool CMessagesList::checkDropPosition(QPoint, const QMimeData& data, int)
{
    return !data.hasFormat(CMessagesModel::kMessageItemFormat) && data.hasUrls();
}

bool CMessagesList::handleDrop(QDropEvent* event)
{
    if (!event || !event->mimeData())
        return false;
    const QMimeData& data = *event->mimeData();
    if (data.hasFormat(CMessagesModel::kMessageItemFormat)) {
        emit DeleteTempClipboardFiles();
        return false;
    }
    if (!data.hasUrls())
        return false;

    QApplication::setOverrideCursor(Qt::WaitCursor);
    const QStringList paths = localPaths(data);
    const bool import = event->buttons() != Qt::RightButton || confirmRightButtonDrop(*event);
    if (import)
        emit ImportMessages(mp_folder, paths);
    QApplication::restoreOverrideCursor();
    return import;
}

bool CMessagesList::confirmRightButtonDrop(const QDropEvent& event)
{
    QMenu menu(this);
    QAction* copy = menu.addAction(buttonText("Copy"));
    if (auto font = corvix::themeFont(*style(), corvix::SH_BoldFont)) {
        copy->setFont(*font);
    } else {
        QFont bold = copy->font();
        bold.setBold(true);
        copy->setFont(bold);
    }
    menu.addSeparator();
    menu.addAction(buttonText("Cancel"));
    return menu.exec(mapToGlobal(event.position().toPoint())) == copy;
}
