#include "tessaly/list/messagessubnavigation.h"

#include "corbane/dialogs/commonmessagebox.h"
#include "phone/contentconnection.h"
#include "styleapi/corvix.h"
#include "tessaly/dialogbase/actioncontainer.h"
#include "tessaly/list/folderlist.h"
#include "tessaly/list/folderlistmodel.h"
#include "tessaly/model/folders/messagefolder.h"
#include "tessaly/model/folders/messagemanager.h"
#include "tessaly/model/phone/phonedevice.h"
#include "tessaly/model/utils/messageutils.h"
#include "tessaly/model/utils/texts.h"
#include "tessaly/model/utils/utils.h"

#include <QAction>
#include <QApplication>
#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QPainter>
#include <QShortcut>
#include <QStyleOption>
#include <QVBoxLayout>

namespace {

using tessaly::errorText;
using tessaly::tooltipText;
using tessaly::translatedText;

constexpr QSize kPaneSize(303, 225);
constexpr int kPaneMinimumHeight = 163;
constexpr QSize kHeaderMinimumSize(16, 20);
constexpr std::uint32_t kInboxId = 1;
/// The shortest time between two updates of the folders' counts.
constexpr int kChangeIntervalMs = 250;
/// What the layer answers when the phone model keeps no folders of the user's.
constexpr std::uint32_t kFoldersNotSupported = 0x80100023;

} // namespace

CMessagesSubnavigation::CMessagesSubnavigation()
    : m_changePacer(kChangeIntervalMs)
{
    connect(&m_changePacer, &CPacedTimer::timeout, this,
            &CMessagesSubnavigation::showFolderChanges);
    buildForm();
    mp_folderModel = new CFolderListModel(this);
    mp_listMessages->setModel(mp_folderModel);
    mp_listMessages->setSelectionBehavior(QAbstractItemView::SelectRows);
    mp_listMessages->setSelectionMode(QAbstractItemView::SingleSelection);
    connectList();
    createActions();
}

CMessagesSubnavigation::~CMessagesSubnavigation() = default;

void CMessagesSubnavigation::buildForm()
{
    setObjectName(QStringLiteral("MessagesSubnavigation"));
    resize(kPaneSize);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Maximum);
    setMinimumSize(0, kPaneMinimumHeight);

    auto* vboxLayout = new QVBoxLayout(this);
    vboxLayout->setObjectName(QStringLiteral("vboxLayout"));
    vboxLayout->setSpacing(0);
    vboxLayout->setContentsMargins(0, 0, 0, 0);

    mp_frame = new QFrame(this);
    mp_frame->setObjectName(QStringLiteral("mp_frame"));
    mp_frame->setFrameShape(QFrame::StyledPanel);
    mp_frame->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    mp_frame->setProperty(corvix::kThemeRole,
                          QStringLiteral("tessaly.subnavigation.frame.background"));
    auto* vboxLayout1 = new QVBoxLayout(mp_frame);
    vboxLayout1->setObjectName(QStringLiteral("vboxLayout1"));
    vboxLayout1->setSpacing(0);
    vboxLayout1->setContentsMargins(0, 0, 0, 0);

    mp_frameMessages = new QFrame(mp_frame);
    mp_frameMessages->setObjectName(QStringLiteral("mp_frameMessages"));
    mp_frameMessages->setFrameShape(QFrame::StyledPanel);
    mp_frameMessages->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    mp_frameMessages->setMinimumSize(kHeaderMinimumSize);
    mp_frameMessages->setProperty(corvix::kThemeRole,
                                  QStringLiteral("tessaly.subnavigation.frame.messages"));
    auto* hboxLayout = new QHBoxLayout(mp_frameMessages);
    hboxLayout->setObjectName(QStringLiteral("hboxLayout"));
    hboxLayout->setSpacing(0);
    hboxLayout->setContentsMargins(2, 0, 2, 0);
    mp_labelMessages = new QLabel(mp_frameMessages);
    mp_labelMessages->setObjectName(QStringLiteral("mp_labelMessages"));
    mp_labelMessages->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    mp_labelMessages->setText(translatedText("Header text", "Message Folders"));
    hboxLayout->addWidget(mp_labelMessages);
    vboxLayout1->addWidget(mp_frameMessages);

    mp_listMessages = new CFolderList(mp_frame);
    mp_listMessages->setObjectName(QStringLiteral("mp_listMessages"));
    mp_listMessages->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    vboxLayout1->addWidget(mp_listMessages);

    vboxLayout->addWidget(mp_frame);
    setWindowTitle(QString());
}

void CMessagesSubnavigation::connectList()
{
    CFolderList* list = mp_listMessages;
    connect(list, &CFolderList::MousePressed, this, &CMessagesSubnavigation::MousePressed);
    connect(list, &CFolderList::CurrentChanged, this, &CMessagesSubnavigation::CurrentChanged);
    connect(list, &CFolderList::ContextMenuRequest, this,
            &CMessagesSubnavigation::ContextMenuRequest);
    connect(list, &CFolderList::RefreshRow, this, &CMessagesSubnavigation::RefreshRow);
    connect(list, &CFolderList::RemoveBackgroundColor, this,
            &CMessagesSubnavigation::RemoveBackgroundColor);
    connect(list, &CFolderList::MoveMessagesFromInternalClipboard, this,
            &CMessagesSubnavigation::MoveMessagesFromInternalClipboard);
    connect(list, &CFolderList::ImportMessages, this, &CMessagesSubnavigation::ImportMessages);
    connect(list, &CFolderList::StillFocus, this, &CMessagesSubnavigation::StillFocus);

    // Before the model removes the row, so that the folder is no longer shown once it goes.
    connect(this, &CMessagesSubnavigation::BeginFolderRemoving, this,
            &CMessagesSubnavigation::FolderRemovalBegins);
    CFolderListModel* model = mp_folderModel;
    connect(this, &CMessagesSubnavigation::BeginFolderInserting, model,
            &CFolderListModel::BeginFolderInserting);
    connect(this, &CMessagesSubnavigation::EndFolderInserting, model,
            &CFolderListModel::EndFolderInserting);
    connect(this, &CMessagesSubnavigation::BeginFolderRemoving, model,
            &CFolderListModel::BeginFolderRemoving);
    connect(this, &CMessagesSubnavigation::EndFolderRemoving, model,
            &CFolderListModel::EndFolderRemoving);
    connect(this, &CMessagesSubnavigation::EndFolderRemoving, this,
            &CMessagesSubnavigation::FolderRemovalEnds);
    connect(model, &CFolderListModel::ErrorWithFolderName, this,
            &CMessagesSubnavigation::ErrorWithFolderName);
    connect(model, &CFolderListModel::FolderRenameDone, this,
            &CMessagesSubnavigation::FolderRenameDone);
    // Told while the name's editor commits: the message follows once the editor has closed.
    connect(model, &CFolderListModel::FolderRenameFailed, this,
            &CMessagesSubnavigation::FolderRenameFailed, Qt::QueuedConnection);
    connect(model, &CFolderListModel::ErrorCreatingFolder, this,
            &CMessagesSubnavigation::ErrorCreatingFolder);
    connect(model, &CFolderListModel::InvalidFolder, list, &CFolderList::InvalidFolder);
}

CActionContainer* CMessagesSubnavigation::makeAction(const char* context, const char* text,
                                                     const char* tip,
                                                     void (CMessagesSubnavigation::*slot)())
{
    auto* container = new CActionContainer(this);
    container->SetAction(new QAction(translatedText(context, text), this),
                         CActionContainer::kPrimary);
    container->SetPrimaryToolTip(tooltipText(tip));
    connect(container, &CActionContainer::Activated, this, slot);
    return container;
}

void CMessagesSubnavigation::createActions()
{
    mp_actionNew = makeAction("Menu text", "New Folder", "Create a new personal folder",
                              &CMessagesSubnavigation::ActivateAction_New);
    mp_actionRename = makeAction("Menu text", "Rename", "Rename personal folder",
                                 &CMessagesSubnavigation::ActivateAction_Rename);
    mp_actionDelete = makeAction("Button text", "Delete", "Delete personal folder",
                                 &CMessagesSubnavigation::ActivateAction_Delete);

    mp_shortcutDelete = new CActionContainer(this);
    auto* shortcut = new QShortcut(QKeySequence(QStringLiteral("Shift+Delete")), mp_listMessages);
    shortcut->setContext(Qt::WidgetShortcut);
    mp_shortcutDelete->SetShortcut(shortcut, CActionContainer::kPrimary);
    connect(mp_shortcutDelete, &CActionContainer::Activated, this,
            &CMessagesSubnavigation::ActivateAction_Delete);
    UpdateActions();
}

void CMessagesSubnavigation::UpdateActions()
{
    const bool connected = mp_phone != nullptr;
    mp_actionNew->SetEnabled(connected);
    mp_actionDelete->SetEnabled(connected);
    mp_shortcutDelete->SetEnabled(connected);
}

// Folders and selection
// ----------------------------------------------------------------------------

void CMessagesSubnavigation::SetManager(CMessageManager* manager)
{
    mp_manager = manager;
    m_changedFolders.clear();
    m_changePacer.Cancel();
    mp_list = nullptr;
    mp_currentFolder = nullptr;
    emit FolderSelected(nullptr);
    mp_folderModel->SetManager(manager);
    m_focusSuppressed = true;
    mp_listMessages->SetCurrentRow(0);
}

void CMessagesSubnavigation::SelectFolder(std::uint32_t folderId)
{
    mp_list = mp_listMessages;
    QItemSelectionModel* selection = mp_list->selectionModel();
    if (!selection)
        return;
    mp_list->setFocusPolicy(Qt::StrongFocus);
    mp_list->setFocus();

    QModelIndex index = mp_folderModel->IndexOfFolderId(folderId);
    if (!index.isValid())
        index = mp_folderModel->IndexOfFolderId(kInboxId);
    mp_currentFolder = mp_folderModel->FolderAt(index);
    mp_folderModel->SetCurrentFolder(mp_currentFolder);
    mp_list->setCurrentIndex(index);
    emit FolderSelected(mp_currentFolder);
    m_focusSuppressed = false;
    selection->select(index, QItemSelectionModel::ClearAndSelect);
}

std::uint32_t CMessagesSubnavigation::GetCurrentFolderId() const
{
    return mp_currentFolder ? mp_currentFolder->GetId() : kInboxId;
}

void CMessagesSubnavigation::CurrentChanged(QModelIndex a_current, QModelIndex)
{
    CMessageFolder* folder = mp_folderModel->FolderAt(a_current);
    if (!mp_manager || !folder || m_removingFolder)
        return;
    showFolder(folder, a_current, !m_focusSuppressed);
    m_focusSuppressed = false;
}

void CMessagesSubnavigation::showFolder(CMessageFolder* folder, const QModelIndex&, bool takeFocus)
{
    mp_currentFolder = folder;
    mp_folderModel->SetCurrentFolder(folder);
    mp_list = mp_listMessages;
    mp_list->setFocusPolicy(Qt::StrongFocus);
    if (takeFocus)
        mp_list->setFocus();
    emit FolderSelected(folder);
}

/// A folder that leaves the manager is deleted soon after: the message list must let go of it.
void CMessagesSubnavigation::FolderRemovalBegins(CMessageManager* ap_manager, int a_iIndex)
{
    if (!mp_manager || ap_manager != mp_manager)
        return;
    m_removingFolder = true;
    if (mp_currentFolder && mp_manager->GetFolders().value(a_iIndex) == mp_currentFolder) {
        mp_currentFolder = nullptr;
        mp_folderModel->SetCurrentFolder(nullptr);
        emit FolderSelected(nullptr);
    }
}

void CMessagesSubnavigation::FolderRemovalEnds()
{
    m_removingFolder = false;
}

void CMessagesSubnavigation::FolderChanged(CMessageFolder* ap_folder)
{
    if (mp_manager && ap_folder
        && CMessageUtils::GetFolderMessageManager(ap_folder) == mp_manager) {
        m_changedFolders.insert(ap_folder);
        m_changePacer.Request();
    }
}

void CMessagesSubnavigation::showFolderChanges()
{
    m_changePacer.Ran();
    // A folder that has gone meanwhile has no row.
    for (CMessageFolder* folder : std::exchange(m_changedFolders, {}))
        if (const int row = mp_manager ? mp_manager->IndexOfFolder(folder) : -1; row >= 0)
            mp_folderModel->UpdateRow(row);
}

void CMessagesSubnavigation::CurrentPhoneChanged(CPhoneDevice* ap_phone)
{
    if (ap_phone == mp_phone)
        return;
    mp_phone = ap_phone;
    mp_listMessages->SetPhone(ap_phone);
    UpdateActions();
}

void CMessagesSubnavigation::ResetFolders()
{
    if (mp_manager)
        mp_manager->RemoveAllFolders();
}

void CMessagesSubnavigation::RefreshRow(CFolderList* ap_list, QModelIndex a_index)
{
    if (ap_list == mp_listMessages)
        mp_folderModel->UpdateIndex(a_index);
}

void CMessagesSubnavigation::RemoveBackgroundColor(CFolderList* ap_list)
{
    if (ap_list == mp_listMessages)
        mp_folderModel->ClearDropHighlights();
}

void CMessagesSubnavigation::FolderRenameDone(CMessageFolder* ap_folder)
{
    emit FolderSelected(ap_folder);
}

void CMessagesSubnavigation::MousePressed(QModelIndex)
{
    ActivateAction_New();
}

void CMessagesSubnavigation::ContextMenuRequest(CFolderList* ap_list, CMessageFolder* ap_folder,
                                                QPoint a_point)
{
    if (!mp_phone || !mp_phone->SupportsUserFolders())
        return;
    mp_list = ap_list;
    QMenu menu(this);
    menu.addAction(mp_actionNew->GetAction(CActionContainer::kPrimary));
    if (ap_folder && ap_folder->IsDeletable() && !ap_folder->IsAddNewFolderItem()) {
        menu.addSeparator();
        menu.addAction(mp_actionRename->GetAction(CActionContainer::kPrimary));
        menu.addSeparator();
        menu.addAction(mp_actionDelete->GetAction(CActionContainer::kPrimary));
    }
    menu.exec(a_point);
}

void CMessagesSubnavigation::keyPressEvent(QKeyEvent* event)
{
    if (event->matches(QKeySequence::Delete) && mp_currentFolder && mp_currentFolder->IsDeletable()
        && !mp_currentFolder->IsAddNewFolderItem()) {
        mp_actionDelete->Trigger();
        event->accept();
        return;
    }
    QWidget::keyPressEvent(event);
}

void CMessagesSubnavigation::paintEvent(QPaintEvent*)
{
    // Lets the theme's style sheet paint the pane's background.
    QStyleOption option;
    option.initFrom(this);
    QPainter painter(this);
    style()->drawPrimitive(QStyle::PE_Widget, &option, &painter, this);
}

// The commands on the user's folders ------------------------------------------------------------

void CMessagesSubnavigation::ActivateAction_New()
{
    if (!mp_manager || !mp_list)
        mp_list = mp_listMessages;
    if (!mp_manager)
        return;
    CMessageFolder* folder = mp_manager->CreateNewFolder();
    const int row = mp_manager->IndexOfFolder(folder);
    mp_list->SetCurrentRow(row);
    mp_list->EditRow(row);
    mp_list->UpdateParentGeometry();
}

void CMessagesSubnavigation::ActivateAction_Rename()
{
    if (!mp_manager || !mp_list || !mp_currentFolder)
        return;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    mp_list->EditRow(mp_manager->IndexOfFolder(mp_currentFolder));
    QApplication::restoreOverrideCursor();
}

bool CMessagesSubnavigation::canDelete() const
{
    return mp_manager && mp_list && mp_currentFolder && mp_phone && mp_currentFolder->IsDeletable()
           && !mp_currentFolder->IsAddNewFolderItem();
}

void CMessagesSubnavigation::ActivateAction_Delete()
{
    if (!canDelete())
        return;
    const auto answer = CCommonMessageBox::question(
        this, title(),
        errorText("Are you sure you want to permanently delete the selected folder and all its "
                  "contents?"),
        CCommonMessageBox::Yes | CCommonMessageBox::No, CCommonMessageBox::Yes);
    if (answer == CCommonMessageBox::Yes && canDelete()) {
        CMessageFolder* folder = mp_currentFolder;
        QApplication::setOverrideCursor(Qt::WaitCursor);
        QList<AMessage*> messages = folder->GetMessages();
        bool deleted = mp_manager->DeleteMessages(folder, messages);
        if (deleted)
            deleted = deleteFolderOnPhone(folder);
        QApplication::restoreOverrideCursor();
        if (deleted) {
            // Its removal tells the list and the view to let go of it.
            mp_manager->RemoveFolder(folder);
        } else {
            CCommonMessageBox::critical(this, title(),
                                        errorText("Failed to delete the folder from the phone."),
                                        CCommonMessageBox::Ok, CCommonMessageBox::Ok);
        }
    }
    if (mp_list)
        mp_list->UpdateParentGeometry();
}

bool CMessagesSubnavigation::deleteFolderOnPhone(CMessageFolder* folder) const
{
    const auto connection =
        phone::ContentConnection::open(mp_phone->GetSerialNumber(), phone::Target::TextMessages);
    if (!connection)
        return false;
    // Reading the folders first is what the layer expects before a folder change.
    [[maybe_unused]] const auto folders = connection->rootFolder();
    const auto operation = connection->begin();
    if (!operation || phone::failed(operation->removeFolder(folder->GetId())))
        return false;
    return !phone::failed(operation->commit().code);
}

// Reports
// --------------------------------------------------------------------------------------------

QString CMessagesSubnavigation::title() const
{
    const QString application = QCoreApplication::translate("Common string", "Kavrel Palisade",
                                                            "The name of the application.");
    return QCoreApplication::translate("Header text", "%1 - Message Editor",
                                       "Header text: %1 - Message Editor")
        .arg(application);
}

QWidget* CMessagesSubnavigation::showNameBox(const QString& text)
{
    auto* box = new CCommonMessageBox(CCommonMessageBox::Critical, title(), text,
                                      CCommonMessageBox::Ok, this, Qt::Dialog);
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->show();
    return box;
}

void CMessagesSubnavigation::ErrorWithFolderName(QString ar_strName, int a_iError)
{
    QString text;
    if (a_iError == CFolderListModel::NameDuplicate)
        text = errorText("Cannot rename folder to '%1'.\nA folder with the name "
                         "you specified already exists.")
                   .arg(ar_strName);
    else if (a_iError == CFolderListModel::NameIllegalCharacters)
        text = errorText("Cannot rename folder to '%1'.\nA folder name cannot "
                         "contain the following characters:\n%2")
                   .arg(ar_strName, CUtils::GetIllegalCharactersText());
    QWidget* box = showNameBox(text);
    // The user corrects the name once the message is closed.
    if (CFolderList* list = mp_list ? mp_list : mp_listMessages)
        connect(box, &QObject::destroyed, list, &CFolderList::EditRefusedName);
}

void CMessagesSubnavigation::FolderRenameFailed()
{
    showNameBox(errorText("Unable to rename the folder."));
}

void CMessagesSubnavigation::ErrorCreatingFolder(std::uint32_t code)
{
    QString text = errorText("Failed to create the folder to the phone.");
    if (code == kFoldersNotSupported)
        text += errorText(" Folders cannot be created to the phone model you are using.");
    CCommonMessageBox::warning(this, title(), text, CCommonMessageBox::Ok, CCommonMessageBox::Ok);
}
