#include "tessaly/plugin/tessaly.h"

#include "corbane/filter/filtermodel.h"
#include "corbane/views/detailview.h"
#include "tessaly/dialogbase/actioncontainer.h"
#include "tessaly/dialogbase/messagedialog.h"
#include "tessaly/list/messageslist.h"
#include "tessaly/list/messagesmodel.h"
#include "tessaly/list/messagessettingsdata.h"
#include "tessaly/list/progressrelay.h"
#include "tessaly/model/folders/messagefolder.h"
#include "tessaly/model/messages/amessage.h"
#include "tessaly/model/phone/phonedevice.h"
#include "tessaly/model/utils/context.h"
#include "tessaly/plugin/tessalyform.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QLabel>
#include <QMenu>
#include <QTreeView>

namespace {

/// Folders of this kind are told apart by name in the layout keys.
constexpr int kUserFolderKind = 101;
constexpr int kInboxKind = 1;
constexpr int kMaxCaptionLength = 50;
/// Everything that a list layout holds but the view mode and the thumbnail zoom.
constexpr unsigned kLayoutParts = 0x9F;
/// Of those, what needs the rows: which groups are closed.
constexpr unsigned kGroupParts =
    CCommonListView::PartGroupState | CCommonListView::PartCollapsedGroups;
/// The column by which a folder is sorted until the user chooses another.
constexpr int kDefaultSortColumn = 4;

QString pathKey(const QString& phoneId, const char* suffix)
{
    return phoneId + QLatin1String(suffix);
}

} // namespace

CTessaly::CTessaly(QWidget* parent)
    : QWidget(parent)
    , mp_context(new CContext())
    , mp_progressRelay(new CProgressRelay(this))
{
    connect(mp_progressRelay, &CProgressRelay::stepRelayed, this,
            [this](qint32 current, qint32 total, const QString& label) {
                emit progressStep(kPluginId, current, total, label);
            });
}

CTessaly::~CTessaly()
{
    mp_form.reset();
    if (QClipboard* clipboard = QApplication::clipboard()) {
        // Lets the clipboard take over what the view put on it before the library goes.
        QEvent flush(QEvent::Clipboard);
        QCoreApplication::sendEvent(clipboard, &flush);
    }

    mp_currentSettings = nullptr;
    mp_messagesModel = nullptr;
    mp_currentPhone = nullptr;
    mp_currentManager = nullptr;
    mp_currentFolder = nullptr;
    std::fill(std::begin(mp_actions), std::end(mp_actions), nullptr);
    mp_modeGroup = nullptr;

    for (QMenu* menu : {mp_menuFile, mp_menuEdit, mp_menuView, mp_menuTools, mp_menuHelp})
        delete menu;
    mp_menuMmsMode = nullptr;

    delete mp_context;
    mp_context = nullptr;
}

// The layouts of the lists ----------------------------------------------------------------------

QString CTessaly::listLayoutKey(const CMessageFolder* folder) const
{
    QString key = kPluginIdText + u'/' + QString::number(folder->GetMessageFolderType());
    if (key.endsWith(QString::number(kUserFolderKind)))
        key += u'/' + folder->GetName();
    return key;
}

void CTessaly::saveListLayout()
{
    if (mp_form && mp_form->mp_list && mp_currentFolder)
        mp_form->mp_list->WriteSettings(listLayoutKey(mp_currentFolder), kLayoutParts);
}

void CTessaly::applyDefaultListLayout()
{
    CMessagesList* list = mp_form->mp_list;
    const QList<QVariant> columns = mp_messagesModel->GetDefaultColumns();
    list->setVisibleColumns(columns);
    if (auto* detail = qobject_cast<CDetailView*>(list->detailViewWidget())) {
        // The default columns are given from left to right.
        detail->setColumnOrder(columns);
        detail->setColumnWidths(mp_messagesModel->GetDefaultColumnWidths());
    }
    list->onEnableGrouping(true);
    if (auto* filter = qobject_cast<CFilterModel*>(list->model()))
        filter->sort(kDefaultSortColumn, Qt::AscendingOrder);
    list->onSortbyColumn(kDefaultSortColumn);
}

void CTessaly::showFolder(CMessageFolder* folder)
{
    if (!mp_messagesModel)
        return;
    // Each part of a layout that sorts or groups arranges every row of the list again, so the
    // stored layout is taken while the list is empty. Which groups are closed needs the rows; it
    // is read with the grouping, which arranges them once more.
    CMessagesList* list = mp_form->mp_list;
    const QString key = folder ? listLayoutKey(folder) : QString();
    mp_messagesModel->SetFolder(nullptr);
    const bool stored = folder && list->ReadSettings(key, kLayoutParts & ~kGroupParts);
    mp_messagesModel->SetFolder(folder);
    if (stored)
        list->ReadSettings(key, kGroupParts);
    else if (folder)
        applyDefaultListLayout();
}

void CTessaly::showCaption(const CMessageFolder* folder)
{
    if (!folder) {
        mp_form->mp_labelName->clear();
        return;
    }
    QString text = folder->GetName();
    if (mp_currentPhone && !mp_currentPhone->GetName().isEmpty())
        text = QCoreApplication::translate(
                   "Label text", "%1 - %2",
                   "Label text. The %1 will be replaced with the folder name and the %2 will be "
                   "replaced with the phone name (e.g. Inbox - Kavrel 1234)")
                   .arg(folder->GetName(), mp_currentPhone->GetName());
    if (text.size() > kMaxCaptionLength)
        text = text.left(kMaxCaptionLength) + QStringLiteral("...");
    mp_form->mp_labelName->setText(text);
}

void CTessaly::updateFirstEditEntries(const CMessageFolder* folder)
{
    const bool hasMessages = folder && folder->GetMessageCount() > 0;
    for (QAction* entry : {mp_editEntryFirst.data(), mp_editEntrySecond.data()})
        if (entry)
            entry->setEnabled(hasMessages);
}

void CTessaly::FolderSelectionChanged(CMessageFolder* ap_folder)
{
    if (mp_form && mp_form->mp_list) {
        saveListLayout();
        mp_currentFolder = ap_folder;
        showFolder(ap_folder);
        showCaption(ap_folder);
    }
    updateImport();
    updateExport();
    updateFirstEditEntries(ap_folder);
}

// Selection and dialogs
// ----------------------------------------------------------------------------

void CTessaly::GetSelectedMessages(QList<AMessage*>* out) const
{
    out->clear();
    if (!mp_form || !mp_form->mp_list)
        return;
    auto* filter = qobject_cast<CFilterModel*>(mp_form->mp_list->model());
    QAbstractItemView* detail = mp_form->mp_list->detailViewWidget();
    if (!filter || !detail || !detail->selectionModel())
        return;

    QModelIndexList rows = detail->selectionModel()->selectedRows(0);
    std::sort(rows.begin(), rows.end(), &CCommonListView::RowByParentComparator);
    for (const QModelIndex& row : std::as_const(rows))
        if (auto* message = static_cast<AMessage*>(filter->mapToSource(row).internalPointer()))
            out->append(message);
}

bool CTessaly::IsAnySelectedMessageOpen() const
{
    for (const AMessage* message : m_selectedMessages)
        if (FindOpenDialog(message->GetUuid()))
            return true;
    return false;
}

AMessageDialog* CTessaly::FindOpenDialog(const QUuid& messageId) const
{
    for (AMessageDialog* dialog : m_openDialogs)
        if (dialog->GetMessageUuid() == messageId)
            return dialog;
    return nullptr;
}

void CTessaly::MessageSelectionChanged(QList<AMessage*>)
{
    MessageSelectionChanged();
}

void CTessaly::MessageSelectionChanged()
{
    GetSelectedMessages(&m_selectedMessages);
    UpdateSelectionActions();
}

void CTessaly::MessageDoubleClicked(AMessage*)
{
    ActivateAction_Open();
}

void CTessaly::onStillFocus()
{
    if (!mp_form || !mp_form->mp_list)
        return;
    QAbstractItemView* detail = mp_form->mp_list->detailViewWidget();
    if (detail && detail->selectionModel() && detail->selectionModel()->hasSelection())
        detail->selectionModel()->clearSelection();
}

void CTessaly::onExpandInboxGroups()
{
    if (!mp_currentFolder || mp_currentFolder->GetMessageFolderType() != kInboxKind || !mp_form)
        return;
    // The message that has just arrived may be the first of a group that its row makes.
    if (mp_messagesModel)
        mp_messagesModel->ShowAddedMessages();
    // Only the groups: a tree that opens its first level marks every row of an ungrouped list as
    // open, and each later sort or search then has to move tens of thousands of those marks.
    if (auto* detail = qobject_cast<CDetailView*>(mp_form->mp_list->detailViewWidget()))
        detail->expandGroups();
}

// Progress
// -----------------------------------------------------------------------------------------

void CTessaly::onProgressBegin(qint32 a_iTotalProgress, QString a_strLabel)
{
    if (mp_form && mp_form->mp_list && mp_form->mp_list->itemSelectionModel())
        mp_form->mp_list->itemSelectionModel()->clearSelection();
    if (CActionContainer* refresh = container(CommandRefresh))
        refresh->SetEnabled(false);
    emit progressBegin(kPluginId, a_iTotalProgress, a_strLabel, primaryAction(CommandRefresh));
    mp_progressRelay->Begin();
}

void CTessaly::onProgressStep(qint32 a_iCurrentProgress, qint32 a_iTotalProgress,
                              QString a_strLabel)
{
    mp_progressRelay->Step(a_iCurrentProgress, a_iTotalProgress, a_strLabel);
}

void CTessaly::onProgressEnd(QString a_strStatusMsg, qint32 a_iTotalProgress)
{
    mp_progressRelay->End();
    if (mp_form && mp_form->mp_list)
        mp_form->mp_list->Settle();
    emit progressEnd(kPluginId, a_iTotalProgress, a_strStatusMsg);
    if (CActionContainer* refresh = container(CommandRefresh))
        refresh->SetEnabled(true);
    m_loading = false;
    updateDelete();
}

void CTessaly::onProgressCancel(QUuid uid)
{
    if (uid == kPluginId)
        QApplication::restoreOverrideCursor();
}

bool CTessaly::event(QEvent* event)
{
    if (event->type() == QEvent::PolishRequest) {
        // Each connection to the signal fires once: dialogs opened from files are brought to the
        // front after the frame has shown itself.
        emit activateMessageDialogs();
        disconnect(this, &CTessaly::activateMessageDialogs, nullptr, nullptr);
    }
    return QWidget::event(event);
}

// Settings keys
// ------------------------------------------------------------------------------------

QString CTessaly::MakeImagesAndVideosPathKey(const QString& phoneId)
{
    return pathKey(phoneId, "/Editor/ImagesAndVideosPath");
}

QString CTessaly::MakeImagesPathKey(const QString& phoneId)
{
    return pathKey(phoneId, "/Editor/ImagesPath");
}

QString CTessaly::MakeVideosPathKey(const QString& phoneId)
{
    return pathKey(phoneId, "/Editor/VideosPath");
}

QString CTessaly::MakeMusicPathKey(const QString& phoneId)
{
    return pathKey(phoneId, "/Editor/MusicPath");
}

QString CTessaly::MakeAnyFilePathKey(const QString& phoneId)
{
    return pathKey(phoneId, "/Editor/AnyFilePath");
}

QString CTessaly::MakeSaveAttachmentsPathKey(const QString& phoneId)
{
    return pathKey(phoneId, "/View/SaveAttachmetsPath");
}

QString CTessaly::MakeExportPathKey(const QString& phoneId)
{
    return pathKey(phoneId, "/View/ExportPath");
}

QString CTessaly::MakeImportPathKey(const QString& phoneId)
{
    return pathKey(phoneId, "/View/ImportPath");
}
