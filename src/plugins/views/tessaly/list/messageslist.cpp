#include "tessaly/list/messageslist.h"

#include "corbane/filter/filtermodel.h"
#include "styleapi/corvix.h"
#include "tessaly/list/messagesmodel.h"
#include "tessaly/model/folders/messagefolder.h"
#include "tessaly/model/utils/texts.h"
#include "tessaly/model/utils/utils.h"

#include <QAction>
#include <QApplication>
#include <QDropEvent>
#include <QMenu>
#include <QMimeData>
#include <QTreeView>

namespace {

using tessaly::buttonText;

/// A sort that `ReSort` puts off waits at least this long, and this many times as long as the
/// last sort took, so that sorting takes at most a fifth of the time while batches keep coming.
constexpr int kMinResortDelayMs = 100;
constexpr int kResortDelayPerSortMs = 4;

} // namespace

CMessagesList::CMessagesList(QWidget* parent)
    : CCommonListView(parent, false)
    , m_resortPacer(kMinResortDelayMs)
    , mp_filterModel(new CFilterModel(this))
{
    setDragDropShowSelectedItems(false);
    setAcceptDrops(true);
    connect(&m_resortPacer, &CPacedTimer::timeout, this, &CMessagesList::sortAgain);
    // Every row is one line of text. Without this the tree measures each row of a folder, tens of
    // thousands of them, whenever it lays itself out.
    if (auto* tree = qobject_cast<QTreeView*>(detailViewWidget()))
        tree->setUniformRowHeights(true);
}

CMessagesList::~CMessagesList() = default;

void CMessagesList::SetSourceModel(QAbstractItemModel* model)
{
    mp_filterModel->setSourceModel(model);
    setModel(mp_filterModel);
    mp_filterModel->enableGrouping(true);

    connect(model, &QAbstractItemModel::modelAboutToBeReset, this,
            &CMessagesList::ModelAboutToBeReset);
    connect(model, &QAbstractItemModel::modelReset, this, &CMessagesList::ModelReset);
    for (auto change : {&QAbstractItemModel::rowsInserted, &QAbstractItemModel::rowsRemoved})
        connect(model, change, this, &CMessagesList::noteChange);
    connect(model, &QAbstractItemModel::dataChanged, this, &CMessagesList::noteChange);
    connect(model, &QAbstractItemModel::layoutChanged, this, &CMessagesList::noteChange);
    connect(this, &CCommonListView::activated, this, &CMessagesList::Activated);
    connect(this, &CCommonListView::contextMenu, this, &CMessagesList::ContextMenu);
    connect(mp_filterModel, &CFilterModel::Sig_contentFiltered, this, &CMessagesList::onFiltered);
    if (QItemSelectionModel* selection = itemSelectionModel())
        connect(selection, &QItemSelectionModel::selectionChanged, this,
                &CMessagesList::SelectionChanged);
}

void CMessagesList::SortBy(int column, Qt::SortOrder order)
{
    showAddedMessages();
    m_changedSinceSort = false;
    mp_filterModel->sort(column, order);
}

void CMessagesList::Settle()
{
    if (m_resortPacer.IsPending())
        sortAgain();
    else
        showAddedMessages();
}

void CMessagesList::showAddedMessages()
{
    // Sorted in with the others, they do not have to wait for the next sort at the end of the list.
    if (auto* messages = qobject_cast<CMessagesModel*>(mp_filterModel->sourceModel()))
        messages->ShowAddedMessages();
}

void CMessagesList::ReSort()
{
    // The manager asks after each batch of messages that it adds. A sort takes the whole list, so
    // one for each batch would cost in the square of the folder's size.
    // A reset, which sorts every row anew, is under way.
    if (!m_sourceResetting)
        m_resortPacer.Request();
}

void CMessagesList::sortAgain()
{
    QElapsedTimer sorting;
    sorting.start();
    showAddedMessages();
    if (!std::exchange(m_changedSinceSort, false)) {
        m_resortPacer.Ran();
        return;
    }
    mp_filterModel->sort(mp_filterModel->sortColumn(), mp_filterModel->getSortOrder());
    m_resortPacer.SetGap(
        int(std::max<qint64>(kMinResortDelayMs, kResortDelayPerSortMs * sorting.elapsed())));
    m_resortPacer.Ran();
}

AMessage* CMessagesList::messageAt(const QModelIndex& filterIndex) const
{
    const QModelIndex source = mp_filterModel->mapToSource(filterIndex);
    return source.isValid() ? static_cast<AMessage*>(source.internalPointer()) : nullptr;
}

void CMessagesList::SelectionChanged(QItemSelection ar_selected, QItemSelection ar_deselected)
{
    // Selecting every row of a large folder comes as one change: each message is looked at once.
    for (const QModelIndex& index : mp_filterModel->mapSelectionToSource(ar_selected).indexes())
        if (auto* message = static_cast<AMessage*>(index.internalPointer());
            message && !m_selectedSet.contains(message)) {
            m_selectedSet.insert(message);
            m_selectedMessages.append(message);
        }
    QSet<AMessage*> deselected;
    for (const QModelIndex& index : mp_filterModel->mapSelectionToSource(ar_deselected).indexes())
        if (auto* message = static_cast<AMessage*>(index.internalPointer());
            m_selectedSet.remove(message))
            deselected.insert(message);
    if (!deselected.isEmpty())
        m_selectedMessages.removeIf(
            [&](AMessage* message) { return deselected.contains(message); });
    emit MessageSelectionChanged(m_selectedMessages);
}

void CMessagesList::ModelAboutToBeReset()
{
    // The filter model must not sort a source that is being reset; the reset sorts anyway.
    m_sourceResetting = true;
    m_resortPacer.Cancel();
}

void CMessagesList::ModelReset()
{
    m_sourceResetting = false;
    m_selectedMessages.clear();
    m_selectedSet.clear();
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
        m_selectedSet.clear();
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
    if (selection && !selection->isSelected(a_index)) {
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
    if (std::ranges::none_of(CUtils::LocalPaths(data), &CUtils::IsMessageFile))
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
    const QStringList paths = CUtils::LocalPaths(data);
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
    copy->setFont(corvix::themeFontOr(*style(), corvix::SH_BoldFont, copy->font()));
    menu.addSeparator();
    menu.addAction(buttonText("Cancel"));
    return menu.exec(mapToGlobal(event.position().toPoint())) == copy;
}
