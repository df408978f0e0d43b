// The manager's folders, and the loading of folders and messages.

#include "tessaly/model/folders/messagemanager.h"

#include "corbane/async/asyncmanager.h"
#include "corbane/contacts/contactmanager.h"
#include "corbane/dialogs/commonbusyprogressdialog.h"
#include "phone/api/messages.h"
#include "tessaly/model/messages/amessage.h"
#include "tessaly/model/messages/messagesbc.h"
#include "tessaly/model/messages/messagesms.h"
#include "tessaly/model/mms/messagemms.h"
#include "tessaly/model/phone/aoloadfolders.h"
#include "tessaly/model/phone/aoloadmessages.h"
#include "tessaly/model/phone/aosavemessage.h"
#include "tessaly/model/phone/messagehandover.h"
#include "tessaly/model/phone/phonedevice.h"
#include "tessaly/model/phone/readturn.h"
#include "tessaly/model/utils/utils.h"

#include <QCoreApplication>
#include <QMetaObject>

namespace {

/// The view that may own the manager, which the manager finds by name: it lies above the model.
constexpr char kViewClass[] = "CTessaly";

// Queued and blocking connections look up their argument types in Qt's meta-type system when a
// signal crosses threads, so these are registered before any loader is connected. Registering a
// type again does no harm.
void registerQueuedTypes()
{
    qRegisterMetaType<QList<std::uint32_t>*>();
    qRegisterMetaType<QList<QString>*>();
    qRegisterMetaType<QList<AMessage*>*>();
    qRegisterMetaType<AMessage**>();
    qRegisterMetaType<QList<AMessage*>>();
    qRegisterMetaType<std::uint32_t>();
}

} // namespace

CMessageManager::CMessageManager(CContext* context, QObject* parent)
    : QObject(parent)
    , m_asyncManager(std::make_unique<CAsyncManager>())
    , mp_context(context)
{
    registerQueuedTypes();
    // With an interval of 0 the timer fires once per turn of the event loop, after the waiting
    // events. Deletions are thus spread over many turns instead of holding up the window.
    m_disposal.setInterval(0);
    connect(&m_disposal, &QTimer::timeout, this, &CMessageManager::DisposeSome);
}

// The order matters. The closing mark makes late slots return early, the operations end while the
// folders and hand-overs that they use still exist, and only then are the folders deleted. Pinned
// messages without a folder are in none of the lists below: they are children of the manager and
// go with it.
CMessageManager::~CMessageManager()
{
    m_closing = true;
    // A loader that waits for this thread goes on once its request is dropped, so the deletion of
    // the operations need not wait for it in vain.
    QCoreApplication::removePostedEvents(this, QEvent::MetaCall);
    m_asyncManager.reset();
    mp_phone = nullptr;
    mp_contactManager = nullptr;
    // Whatever a folder emits while it is being deleted must no longer reach the half torn-down
    // manager or those who listen to it.
    for (CMessageFolder* folder : std::as_const(m_folders))
        DisconnectFolder(folder);
    qDeleteAll(m_folders);
    m_folders.clear();
    qDeleteAll(m_unsaved);
    m_unsaved.clear();
    qDeleteAll(m_leftBehind);
    m_leftBehind.clear();
    qDeleteAll(m_foldersLeftBehind);
    m_foldersLeftBehind.clear();
    m_saveThread.reset();
    delete mp_busyDialog;
}

// Does not wait: it forbids new work and asks the operations to end; OperationsEnded follows once
// they have. The unique connection keeps a second call from announcing the end twice.
void CMessageManager::EndOperations()
{
    m_closing = true;
    connect(m_asyncManager.get(), &CAsyncManager::operationsEnded, this,
            &CMessageManager::OperationsEnded, Qt::UniqueConnection);
    m_asyncManager->endOperations();
}

// The contact manager is only referred to, never deleted here. Null is accepted and just drops the
// old connection.
void CMessageManager::SetContactManager(CContactManager* contacts)
{
    if (mp_contactManager)
        disconnect(mp_contactManager, nullptr, this, nullptr);
    mp_contactManager = contacts;
    if (contacts)
        connect(contacts, &CContactManager::ContactsEvent, this,
                &CMessageManager::ContactManager_ContactsEvent);
}

void CMessageManager::SetActive(bool active)
{
    m_active = active;
    if (active)
        Update();
}

QList<std::uint32_t> CMessageManager::GetFolderIds() const
{
    QList<std::uint32_t> ids;
    for (const CMessageFolder* folder : m_folders)
        ids.append(folder->GetId());
    return ids;
}

// Ids need not be unique: every folder made on the PC carries kNewFolderId until the phone gives
// it one, and the first in list order is returned. Null when there is none.
CMessageFolder* CMessageManager::FindFolderById(std::uint32_t id) const
{
    for (CMessageFolder* folder : m_folders) {
        if (folder->GetId() == id)
            return folder;
    }
    return nullptr;
}

CMessageFolder* CMessageManager::FindFolderByKind(int kind) const
{
    for (CMessageFolder* folder : m_folders) {
        if (folder->GetMessageFolderType() == kind)
            return folder;
    }
    return nullptr;
}

// Kinds up to KindTemplates are matched by kind alone, whatever the name; above that the name
// decides, without regard to case. So kind 5 with any name gives the sent folder, while kind 101
// with "work" needs a folder called "Work". Folders not yet on the phone are passed over.
CMessageFolder* CMessageManager::FindFolder(int kind, const QString& name) const
{
    for (CMessageFolder* folder : m_folders) {
        if (folder->GetMessageFolderType() != kind || folder->IsNew())
            continue;
        if (kind <= CMessageFolder::KindTemplates
            || folder->GetName().compare(name, Qt::CaseInsensitive) == 0)
            return folder;
    }
    return nullptr;
}

CMessageFolder* CMessageManager::GetOutbox() const
{
    return FindFolderByKind(CMessageFolder::KindOutbox);
}

// Drafts are preferred and the archive stands in for them; 0 means that the phone listed neither.
std::uint32_t CMessageManager::GetDraftFolderId() const
{
    if (FindFolderById(phone::kFolderDrafts))
        return phone::kFolderDrafts;
    if (FindFolderById(phone::kFolderArchive))
        return phone::kFolderArchive;
    return 0;
}

AMessage* CMessageManager::FindMessageByUid(const QByteArray& uid) const
{
    CMessageFolder* folder = FindFolderOfMessage(uid);
    return folder ? folder->FindMessageByUid(uid) : nullptr;
}

CMessageFolder* CMessageManager::FindFolderOfMessage(const QByteArray& uid) const
{
    for (CMessageFolder* folder : m_folders) {
        if (folder->FindMessageByUid(uid))
            return folder;
    }
    return nullptr;
}

// Only user folders that can be deleted count, so a new folder may bear the name of a standard
// one. "work" and "Work" are the same name here.
bool CMessageManager::IsFolderNameFree(const QString& name) const
{
    return std::none_of(m_folders.begin(), m_folders.end(), [&](const CMessageFolder* folder) {
        return folder->IsDeletable() && folder->GetName().compare(name, Qt::CaseInsensitive) == 0;
    });
}

// The operation manager is null once the destructor has dropped it. Folder reads count as well as
// message reads.
bool CMessageManager::IsLoading() const
{
    return m_asyncManager && m_asyncManager->getOperationCount() > 0;
}

bool CMessageManager::CanLoad() const
{
    return m_asyncManager && mp_phone && !m_closing
           && CUtils::IsMessagingSupported(mp_phone->GetSerialNumber());
}

// Moves the loading on by one step and may be called at any time. Folders come first; when they
// have arrived, LoadFoldersRequest_FoldersFinished calls this again and the messages follow. The
// message step also needs an active view and a connected phone, and does nothing while a read is
// under way or done.
void CMessageManager::Update()
{
    if (m_folderState == NotLoaded) {
        LoadFolders();
        return;
    }
    if (m_folderState != Loaded || m_messageState != NotLoaded || !m_active || !m_connected)
        return;
    FollowPhoneChanges();
    if (m_firstLoad)
        LoadBothPasses();
    else
        LoadMessages(false);
    m_firstLoad = false;
    InitContactManager();
}

void CMessageManager::FollowPhoneChanges()
{
    // A message that arrives between a read's listing of its folder and the read's end would
    // otherwise be neither listed nor announced.
    QObject* view = parent();
    // The direct invocation means that the view's method has returned before the caller starts its
    // read. The name is resolved at run time, as the model does not know the view's class.
    if (CanLoad() && view && view->inherits(kViewClass))
        QMetaObject::invokeMethod(view, "FollowPhoneChanges", Qt::DirectConnection);
}

void CMessageManager::LoadFolders()
{
    if (!CanLoad())
        return;
    if (m_folderState == Loading)
        m_asyncManager->cancel(m_folderOperationId);
    // The folders will be replaced by empty ones, so messages loaded so far no longer count, and
    // Update reads them once the folders have arrived.
    m_messageState = NotLoaded;

    auto* operation = new CAO_LoadFolders(m_asyncManager.get(), 0);
    operation->SetPhone(mp_phone->GetSerialNumber(), mp_phone->HasGeneralInfoType());
    m_folderState = Loading;
    // The loader passes pointers to its own lists. A blocking connection makes it wait until the
    // slot has returned, which keeps the lists valid and the steps in order. These slots must
    // therefore never wait for the loader in turn.
    connect(operation, &CAO_LoadFolders::InsertFolder, this,
            &CMessageManager::LoadFoldersRequest_InsertFolder, Qt::BlockingQueuedConnection);
    connect(operation, &CAO_LoadFolders::InsertUserFolder, this,
            &CMessageManager::LoadFoldersRequest_InsertUserFolder, Qt::BlockingQueuedConnection);
    connect(operation, &CAO_LoadFolders::FoldersFinished, this,
            &CMessageManager::LoadFoldersRequest_FoldersFinished, Qt::BlockingQueuedConnection);
    connect(operation, &CAO_LoadFolders::UserFoldersSupported, this,
            &CMessageManager::LoadFoldersRequest_UserFoldersSupported,
            Qt::BlockingQueuedConnection);
    m_folderOperationId = m_asyncManager->addOperation(operation);
    m_asyncManager->scheduleThreads();
}

// Only the full pass shows progress and has the view register for notifications afterwards.
void CMessageManager::LoadMessages(bool firstPass)
{
    if (!CanLoad())
        return;
    StartMessageLoad(GetFolderIds(), firstPass, 0, !firstPass, !firstPass);
}

void CMessageManager::LoadBothPasses()
{
    if (!CanLoad())
        return;
    // The full read takes as long as the first one, so it runs beside it rather than after it;
    // the turn keeps the order in which the two hand their messages over.
    const auto turn = std::make_shared<CReadTurn>();
    const QList<std::uint32_t> folderIds = GetFolderIds();
    // The first pass stays silent: it neither shows progress nor registers. The full read started
    // next is the one recorded as the load, so the end of the first pass does not make the
    // messages count as loaded.
    StartMessageLoad(folderIds, true, 0, false, false, turn);
    StartMessageLoad(folderIds, false, 0, true, true, turn);
}

// Sets up one read completely before handing it to the operation manager, since its thread may
// emit as soon as it is scheduled. Callers check beforehand that there is a phone and that the
// manager is not closing.
void CMessageManager::StartMessageLoad(const QList<std::uint32_t>& folderIds, bool firstPass,
                                       std::uint32_t waitTime, bool showProgress,
                                       bool registerAfter, std::shared_ptr<CReadTurn> turn)
{
    // The full read after the first one finds what that one listed, nearly always unchanged.
    const bool keepsUnchanged = turn && !firstPass;
    auto* operation = new CAO_LoadMessages(m_asyncManager.get(), 0);
    operation->Setup(mp_phone->GetSerialNumber(), folderIds, firstPass, m_mmsEnabled, waitTime);
    // The turn is empty after this move, so whether unchanged messages are kept had to be decided
    // above.
    operation->SetTurn(std::move(turn));

    QObject* view = parent();
    if (view && view->inherits(kViewClass)) {
        if (showProgress)
            ShowProgressOf(operation);
        // Connected by name, because the slot belongs to the view's class, which is not known
        // here. A plain connection would need its header.
        if (registerAfter)
            connect(operation, SIGNAL(finished()), view, SLOT(RegisterForNotifications()));
    }

    m_messageState = Loading;
    // The factory only makes an object, which the loader hands to this thread before anything
    // else sees it; waiting for this thread once per message took longer than reading it.
    connect(operation, &CAO_LoadMessages::CreateNewMessageInstance, this,
            &CMessageManager::LoadMessagesRequest_CreateNewMessageInstance, Qt::DirectConnection);
    // The id ties everything about this read together: the hand-over, the kept uids, the reread
    // folders and the progress. The lambdas capture it rather than the operation, which may be
    // gone by the time they run.
    const int id = operation->getOperationID();
    const auto handOver = std::make_shared<CMessageHandOver>();
    operation->SetHandOver(handOver);
    m_handOvers.insert(id, handOver);
    // The loader does not wait here. The messages lie in the shared hand-over, which both sides
    // keep alive, and the signal only says that there is something to take.
    connect(
        operation, &CAO_LoadMessages::MessagesReady, this, [this, id] { TakeHandedOver(id); },
        Qt::QueuedConnection);
    // Blocking, unlike MessagesReady: the list belongs to the loader, and the folders have been
    // emptied or marked for rereading before it goes on.
    connect(
        operation, &CAO_LoadMessages::MessagesFinished, this,
        [this, id](QList<std::uint32_t>* folderList) {
            LoadMessagesRequest_MessagesFinished(id, folderList);
        },
        Qt::BlockingQueuedConnection);
    // The uids gathered under this id are treated as kept when the read clears its folders, so
    // those messages stay even if the read's own listing lacks them.
    m_announcedDuringLoads.insert(id, {});
    if (keepsUnchanged)
        m_keepingReads.insert(id);
    connect(operation, &CAsyncOperation::operationFinished, this,
            &CMessageManager::MessageLoadEnded);
    m_asyncManager->addOperation(operation);
    // Only a full read becomes the load that a refresh can cancel. Its folders are remembered
    // because a cancelled read leaves all of them to be read again.
    if (!firstPass) {
        m_messageOperationId = id;
        m_messageOperationFolders = folderIds;
    }
    m_asyncManager->scheduleThreads();
}

void CMessageManager::ShowProgressOf(CAO_LoadMessages* operation)
{
    // The operation's signals come from its own thread, and reach the manager in their order.
    const int id = operation->getOperationID();
    // From now on progress of any earlier read no longer matches and is dropped, so a read that
    // replaces another takes over its display.
    m_progressReadId = id;
    connect(operation, &CAO_LoadMessages::onProgressBegin, this,
            [this, id](qint32 total, QString label) {
                QObject* view = ProgressView(id);
                // The view hears one beginning per display. If read 7 is shown and read 8 replaces
                // it, the flag is still set when 8 begins, so no second beginning is sent, and the
                // end of 8 closes the display.
                if (view && !std::exchange(m_progressShown, true))
                    QMetaObject::invokeMethod(view, "onProgressBegin", Q_ARG(qint32, total),
                                              Q_ARG(QString, label));
            });
    connect(operation, &CAO_LoadMessages::onProgressStep, this,
            [this, id](qint32 current, qint32 total, QString label) {
                QObject* view = ProgressView(id);
                if (view && m_progressShown)
                    QMetaObject::invokeMethod(view, "onProgressStep", Q_ARG(qint32, current),
                                              Q_ARG(qint32, total), Q_ARG(QString, label));
            });
    connect(operation, &CAO_LoadMessages::onProgressEnd, this,
            [this, id](QString status, qint32 total) {
                // The view hears the end once it lists everything that the read brought.
                TakeRestHandedOver(id, [this, id, status, total] {
                    // Asked again because taking the rest can last several turns, during which
                    // another read may have taken the display over.
                    if (id == m_progressReadId)
                        EndProgress(status, total);
                });
            });
}

// Null tells the callers to stay silent: the manager is closing, the read is not the one
// displayed, or the parent is not the view.
QObject* CMessageManager::ProgressView(int operationId) const
{
    QObject* view = parent();
    if (m_closing || operationId != m_progressReadId || !view || !view->inherits(kViewClass))
        return nullptr;
    return view;
}

// Resets the state in any case, but tells the view of an end only if it has heard a beginning. A
// read cancelled before it ran thus ends without a word.
void CMessageManager::EndProgress(const QString& status, qint32 total)
{
    QObject* view = ProgressView(m_progressReadId);
    m_progressReadId = 0;
    if (std::exchange(m_progressShown, false) && view)
        QMetaObject::invokeMethod(view, "onProgressEnd", Q_ARG(QString, status),
                                  Q_ARG(qint32, total));
}

void CMessageManager::InitContactManager()
{
    if (!m_connected || !mp_contactManager)
        return;
    if (!mp_contactManager->IsInitialized())
        mp_contactManager->Initialize();
    // Senders are named from the contacts read once, in the background: asking the phone for
    // each sender would hold the list for seconds.
    if (!mp_contactManager->IsContactsLoaded() && !mp_contactManager->IsReading())
        mp_contactManager->Read(CContactManager::ReadEverythingInBackground);
}

// Starts over with the folders; their arrival leads to the messages. With the first load marked as
// done, a single full read follows instead of the two passes.
void CMessageManager::Refresh()
{
    m_firstLoad = false;
    m_folderState = NotLoaded;
    m_messageState = NotLoaded;
    Update();
}

void CMessageManager::RefreshFolders(QList<std::uint32_t> folderId, std::uint32_t waitTime,
                                     bool bShowProgress)
{
    if (!m_asyncManager || !mp_phone || m_closing)
        return;
    m_firstLoad = false;
    // A load id of 0 means that no full read is recorded, and a progress id of 0 that none is
    // displayed. Without the test for 0 the two would compare equal and turn the progress on for
    // nothing.
    if (m_messageState == Loading) {
        // The user sees the cancelled read go on until this one has ended.
        if (m_messageOperationId != 0 && m_messageOperationId == m_progressReadId)
            bShowProgress = true;
        // The cancelled read still reports its end later. By then the load id is that of the new
        // read, so EndMessageLoad leaves the state at Loading.
        m_asyncManager->cancel(m_messageOperationId);
        // The cancelled read hands over only what it had read so far, and of every one of its
        // folders: they are all read again, not only the ones asked for.
        for (const std::uint32_t id : std::as_const(m_messageOperationFolders)) {
            // If folder 2 is asked for while a read of 1, 2 and 3 is cancelled, the list becomes
            // 2, 1, 3.
            if (!folderId.contains(id))
                folderId.append(id);
        }
    }
    StartMessageLoad(folderId, false, waitTime, bShowProgress, false);
}

void CMessageManager::RefreshFolders(QList<std::uint32_t> folderId, std::uint32_t waitTime)
{
    RefreshFolders(folderId, waitTime, false);
}

// Replaces the whole folder list. Ids and names belong together by index, and entries beyond the
// shorter list are ignored. Pinned messages survive the removal outside any folder until the
// folders are complete.
void CMessageManager::LoadFoldersRequest_InsertFolder(QList<std::uint32_t>* ap_folderIdList,
                                                      QList<QString>* ap_folderList)
{
    if (m_closing || !ap_folderIdList || !ap_folderList)
        return;
    RemoveAllFolders();
    for (int index = 0; index < ap_folderIdList->size() && index < ap_folderList->size(); ++index)
        InsertFolder(new CMessageFolder(ap_folderIdList->at(index), ap_folderList->at(index)));
}

void CMessageManager::LoadFoldersRequest_InsertUserFolder(QList<std::uint32_t>* ap_folderIdList,
                                                          QList<QString>* ap_folderList)
{
    if (m_closing || !ap_folderIdList || !ap_folderList)
        return;
    QList<std::pair<QString, std::uint32_t>> folders;
    for (int index = 0; index < ap_folderIdList->size() && index < ap_folderList->size(); ++index)
        folders.append({ap_folderList->at(index), ap_folderIdList->at(index)});
    // Compared in lower case, so "beta" comes after "Alpha" but before "Gamma"; the stable sort
    // leaves names that differ only in case in the phone's order.
    std::stable_sort(folders.begin(), folders.end(), [](const auto& a, const auto& b) {
        return a.first.toLower() < b.first.toLower();
    });
    // InsertUserFolder puts each one behind those inserted before, so the sorted order becomes the
    // order of the list.
    for (const auto& [name, id] : folders)
        InsertUserFolder(new CMessageFolder(id, name));
}

void CMessageManager::LoadFoldersRequest_FoldersFinished()
{
    if (m_closing)
        return;
    m_folderState = Loaded;
    m_folderOperationId = 0;
    ReturnPinnedMessages();
    emit FolderLoadingFinished();
    m_messageState = NotLoaded;
    Update();
}

// Only notes the root's id and whether it can be written to. InsertFolder applies both when a
// folder of that id is inserted.
void CMessageManager::LoadFoldersRequest_UserFoldersSupported(std::uint32_t userRootFolderID,
                                                              bool rootSupportsWriting)
{
    if (m_closing)
        return;
    if (mp_phone)
        mp_phone->SetSupportsUserFolders(true);
    m_userRootId = userRootFolderID;
    m_userRootWritable = rootSupportsWriting;
}

// Appends the folder and becomes its owner. The folder that matches the user root is protected,
// takes messages only if the phone allows writing there, and brings the "Add new folder" entry
// along.
void CMessageManager::InsertFolder(CMessageFolder* folder)
{
    folder->setParent(this);
    folder->SetContext(mp_context);
    const bool isUserRoot = m_userRootId != 0 && folder->GetId() == m_userRootId;
    if (isUserRoot) {
        folder->SetCanReceiveMessages(m_userRootWritable);
        folder->SetProtected(true);
        m_userRootIndex = int(m_folders.size());
    } else {
        const int kind = folder->GetMessageFolderType();
        folder->SetCanReceiveMessages(kind == CMessageFolder::KindDrafts
                                      || kind == CMessageFolder::KindArchive
                                      || kind == CMessageFolder::KindUser);
        folder->SetProtected(false);
    }
    // The begin signal must name the row before the list changes, and the end signal must follow
    // the change; item models rely on this pairing. The current size is the row that the appended
    // folder gets.
    emit BeginFolderInserting(this, int(m_folders.size()), false);
    m_folders.append(folder);
    emit EndFolderInserting(this);
    ConnectFolder(folder);

    if (isUserRoot) {
        auto* addNew =
            new CMessageFolder(CMessageFolder::kAddNewFolderId,
                               QCoreApplication::translate("Folder list text", "Add new folder",
                                                           "Folder list text: Add new folder"));
        // The root is the last folder at this moment, so the entry lands directly behind it.
        InsertUserFolder(addNew);
        // Has to come after the insertion, which lets every user folder receive messages.
        addNew->SetCanReceiveMessages(false);
    }
}

void CMessageManager::InsertUserFolder(CMessageFolder* folder)
{
    folder->setParent(this);
    folder->SetContext(mp_context);
    folder->SetCanReceiveMessages(true);
    folder->SetProtected(false);

    CMessageFolder* root = m_userRootId != 0 ? FindFolderById(m_userRootId) : nullptr;
    // The phone supports user folders but listed no root, so one is made here. InsertFolder also
    // adds the "Add new folder" entry by calling back into this method; that inner call finds the
    // root already listed, which ends the recursion.
    if (!root && mp_phone && mp_phone->SupportsUserFolders()) {
        m_userRootId = m_userRootId != 0 ? m_userRootId : phone::kFolderUserRoot;
        InsertFolder(new CMessageFolder(m_userRootId, QString::fromUtf16(phone::kUserRootName)));
        root = FindFolderById(m_userRootId);
    }
    if (root) {
        // User folders go between the root and its "Add new folder" entry, which stays last.
        const bool rootIsLast = m_folders.last() == root;
        // With Inbox, root and the entry listed, a user folder goes to index 2 and the entry moves
        // to 3. With the root last, which is the case when the entry itself is inserted, the index
        // is the size.
        const int index = rootIsLast ? int(m_folders.size()) : int(m_folders.size()) - 1;
        emit BeginFolderInserting(this, index, true);
        m_folders.insert(index, folder);
        emit EndFolderInserting(this);
    }
    ConnectFolder(folder);
}

// The folder list is read anew even if the folder was not listed. Once it has been detached the
// caller must not use the folder any more, as the disposal timer deletes it.
void CMessageManager::RemoveFolder(CMessageFolder* folder)
{
    const int index = IndexOfFolder(folder);
    if (index >= 0) {
        emit BeginFolderRemoving(this, index, false);
        m_folders.removeAt(index);
        emit EndFolderRemoving(this);
        DetachFolder(folder);
    }
    LoadFolders();
}

void CMessageManager::RemoveAllFolders()
{
    // Detaching everything first cuts the connections, so pinned messages leave their folders
    // without row signals while the folders are still listed.
    for (CMessageFolder* folder : std::as_const(m_folders))
        DetachFolder(folder);
    while (!m_folders.isEmpty()) {
        emit BeginFolderRemoving(this, 0, false);
        m_folders.removeFirst();
        emit EndFolderRemoving(this);
    }
    m_userRootIndex = -1;
}

void CMessageManager::DetachFolder(CMessageFolder* folder)
{
    // Comes first so that the removals below are not passed on as rows of a folder that is going
    // away.
    DisconnectFolder(folder);
    // A viewer still shows these: they stay with the manager, outside any folder.
    for (AMessage* message : QList<AMessage*>(folder->GetMessages())) {
        // RemoveMessage changes the folder's list, which is why the loop runs over a copy. A
        // removed message belongs to the caller, here the manager, and so is not deleted with the
        // folder.
        if (message->IsPinned() && folder->RemoveMessage(message)) {
            message->setParent(this);
            m_pinnedWithoutFolder.append(message);
        }
    }
    folder->setParent(nullptr);
    // Nothing refers to it any more; its messages go with it once the events that may still
    // name it have been handled, in a turn of their own: a folder of many takes a while.
    m_foldersLeftBehind.append(folder);
    if (!m_disposal.isActive())
        m_disposal.start();
}

void CMessageManager::ReturnPinnedMessages()
{
    // Each goes back into the new folder of its id before that folder is read, so that the read
    // keeps it in place of its copy and its viewer goes on following it. One whose folder has gone
    // stays here with its viewer.
    QList<QPointer<AMessage>> stillWithout;
    for (AMessage* message : std::exchange(m_pinnedWithoutFolder, {})) {
        // The pointer is null if the message was deleted meanwhile, and another parent means that
        // someone else has taken it over; in both cases it is no longer the manager's to return.
        if (!message || message->parent() != this)
            continue;
        CMessageFolder* folder = FindFolderById(message->GetFolderType());
        // AddMessage deletes a message whose uid the folder already holds, which would take it
        // from under its viewer, so the uid is looked up first.
        if (folder && !folder->FindMessageByUid(message->GetUid()))
            folder->AddMessage(message);
        else
            stillWithout.append(message);
    }
    m_pinnedWithoutFolder = stillWithout;
}

// To be called once for each folder, since a second call would deliver every signal twice. The
// overloads are spelled out because several names stand for both a signal and a slot, or for slots
// with different arguments.
void CMessageManager::ConnectFolder(CMessageFolder* folder)
{
    using Folder = CMessageFolder;
    using Self = CMessageManager;
    connect(folder, &Folder::FolderChanged, this, &Self::FolderChanged);
    connect(folder, &Folder::MessageChanged, this, &Self::MessageChanged);
    connect(folder, &Folder::BeginMessageInserting, this, &Self::BeginMessageInserting);
    connect(folder, &Folder::EndMessageInserting, this, &Self::EndMessageInserting);
    connect(folder, &Folder::BeginMessageRemoving, this, &Self::BeginMessageRemoving);
    connect(folder, &Folder::EndMessageRemoving, this, &Self::EndMessageRemoving);
    connect(folder, &Folder::BeginMessageReordering, this, &Self::BeginMessageReordering);
    connect(folder, &Folder::EndMessageReordering, this, &Self::EndMessageReordering);
    connect(folder, &Folder::Request_Delete, this, &Self::FolderRequest_Delete);
    connect(folder, qOverload<Folder*, AMessage*>(&Folder::MessageRequest_Send), this,
            qOverload<Folder*, AMessage*>(&Self::MessageRequest_Send));
    connect(folder, qOverload<Folder*, AMessage*>(&Folder::MessageRequest_Save), this,
            qOverload<Folder*, AMessage*>(&Self::MessageRequest_Save));
    connect(folder, qOverload<Folder*, AMessage*, AMessage*>(&Folder::MessageRequest_Replace), this,
            qOverload<Folder*, AMessage*, AMessage*>(&Self::MessageRequest_Replace));
    connect(folder, qOverload<Folder*, QList<AMessage*>>(&Folder::MessageRequest_Delete), this,
            qOverload<Folder*, QList<AMessage*>>(&Self::MessageRequest_Delete));
    connect(folder, qOverload<Folder*, QList<AMessage*>, Folder*>(&Folder::MessageRequest_Move),
            this, qOverload<Folder*, QList<AMessage*>, Folder*>(&Self::MessageRequest_Move));
}

void CMessageManager::DisconnectFolder(CMessageFolder* folder)
{
    disconnect(folder, nullptr, this, nullptr);
}

// Tries "New Folder", then "New Folder (1)", "New Folder (2)" and so on until the name is free.
// The folder exists only on the PC so far, is marked as new and stays owned by the manager.
CMessageFolder* CMessageManager::CreateNewFolder()
{
    const QString base =
        QCoreApplication::translate("Menu text", "New Folder", "Menu text: New Folder");
    QString name = base;
    for (int n = 1; !IsFolderNameFree(name); ++n)
        name = u"%1 (%2)"_qs.arg(base).arg(n);
    auto* folder = new CMessageFolder(CMessageFolder::kNewFolderId, name);
    folder->SetNew(true);
    InsertUserFolder(folder);
    return folder;
}

// Runs in the loader's thread through the direct connection, so it must not touch the manager's
// members. An unknown kind leaves null in the caller's pointer.
void CMessageManager::LoadMessagesRequest_CreateNewMessageInstance(int a_iType, AMessage** app_msg)
{
    if (!app_msg)
        return;
    *app_msg = nullptr;
    switch (a_iType) {
    case AMessage::KindMultimedia:
        *app_msg = new CMessageMMS;
        break;
    case AMessage::KindBusinessCard:
        *app_msg = new CMessageSBC;
        break;
    case AMessage::KindText:
        *app_msg = new CMessageSMS;
        break;
    default:
        break;
    }
}

// Prepares the read's folders. The full read after a first pass keeps the listed messages until it
// ends; any other read removes them at once, except pinned and announced ones. If the view has
// become inactive or the phone is gone, everything listed stays.
void CMessageManager::LoadMessagesRequest_MessagesFinished(int operationId,
                                                           QList<std::uint32_t>* folderList)
{
    if (m_closing || !m_active || !m_connected)
        return;
    if (m_keepingReads.contains(operationId))
        RereadFolders(operationId, folderList);
    else
        RemoveUnpinnedMessages(folderList, m_announcedDuringLoads.value(operationId));
    QObject* view = parent();
    if (view && view->inherits(kViewClass))
        emit MessageSelectionChanged({});
}

// The operation may end while messages still wait in the hand-over. They are taken in first,
// because EndLoadedRead drops the hand-over and lets messages that the read did not bring leave
// their folders.
void CMessageManager::MessageLoadEnded(int operationId)
{
    TakeRestHandedOver(operationId, [this, operationId] { EndLoadedRead(operationId); });
}

void CMessageManager::EndLoadedRead(int operationId)
{
    m_handOvers.remove(operationId);
    EndMessageLoad(operationId);
    m_announcedDuringLoads.remove(operationId);
    m_keepingReads.remove(operationId);
    // Taken out before the check for closing, so that no entry of a finished read remains.
    const QList<std::uint32_t> reread = m_rereadFolders.take(operationId);
    if (m_closing)
        return;
    // Cancelled before it ran, it never told its end.
    if (operationId == m_progressReadId)
        EndProgress(QString(), 0);
    // Folders are looked up again by id, as they may have been replaced since the read began.
    // EndReread returns nothing if another read has taken the folder over in the meantime.
    for (const std::uint32_t id : reread) {
        if (CMessageFolder* folder = FindFolderById(id))
            DeleteSoon(folder->EndReread(operationId));
    }
}

void CMessageManager::EndMessageLoad(int operationId)
{
    // A read that another one replaced, or a first read beside the full one, is not the load.
    const bool isTheLoad = operationId == m_messageOperationId || m_messageOperationId == 0;
    // When read 8 has replaced read 7, the end of 7 finds 8 recorded and changes nothing. If no
    // full read is recorded, any read that ends counts as the load.
    if (!isTheLoad || m_messageState != Loading)
        return;
    m_messageState = Loaded;
    m_messageOperationId = 0;
    m_messageOperationFolders.clear();
}

// Takes in one batch and tells whether more is waiting. An ended read has no hand-over left, and a
// closing manager takes nothing; both give false, which stops the callers' chains.
bool CMessageManager::TakeBatchHandedOver(int operationId)
{
    const std::shared_ptr<CMessageHandOver> handOver = m_handOvers.value(operationId);
    if (!handOver || m_closing)
        return false;
    bool more = false;
    const QList<AMessage*> messages = handOver->Take(kTakenInAtOnce, more);
    if (!messages.isEmpty()) {
        AddLoadedMessages(messages);
        // Remembered instead of sorted at once, so that the callers choose the moment; a batch
        // without messages asks for no sorting.
        m_unsortedReads.insert(operationId);
    }
    return more;
}

void CMessageManager::TakeHandedOver(int operationId)
{
    // The rest in the next turns: the read may have handed over much while this thread was busy.
    if (TakeBatchHandedOver(operationId))
        QMetaObject::invokeMethod(
            this, [this, operationId] { TakeHandedOver(operationId); }, Qt::QueuedConnection);
    // A read that hands over while it reads has the list sorted once it has handed everything
    // over: a sort after each of its batches would take the whole list each time.
    if (!m_closing && !m_keepingReads.contains(operationId) && m_unsortedReads.remove(operationId))
        emit needSort();
}

// Calls `then` once nothing is left: within this call if one batch was enough, otherwise in a
// later turn. It is also called when the manager is closing, so whatever is passed must cope with
// that.
void CMessageManager::TakeRestHandedOver(int operationId, std::function<void()> then)
{
    if (TakeBatchHandedOver(operationId)) {
        // The manager is the context of the call, so a pending turn is dropped if it is destroyed
        // first.
        QMetaObject::invokeMethod(
            this,
            [this, operationId, then = std::move(then)]() mutable {
                TakeRestHandedOver(operationId, std::move(then));
            },
            Qt::QueuedConnection);
        return;
    }
    if (!m_closing && m_unsortedReads.remove(operationId))
        emit needSort();
    then();
}

void CMessageManager::LoadMessagesRequest_InsertMessage(QList<AMessage*>* ap_msg,
                                                        QList<std::uint32_t>*)
{
    if (m_closing || !ap_msg || !mp_phone)
        return;
    AddLoadedMessages(*ap_msg);
    // The folders own them now.
    ap_msg->clear();
    emit needSort();
}

// Takes over every message, and the caller must not touch them afterwards: without a phone or a
// matching folder they are deleted, and AddMessage itself may delete one.
void CMessageManager::AddLoadedMessages(const QList<AMessage*>& messages)
{
    if (!mp_phone) {
        qDeleteAll(messages);
        return;
    }
    for (AMessage* message : messages) {
        if (!message)
            continue;
        if (CMessageFolder* folder = FindFolderById(message->GetFolderType()))
            folder->AddMessage(message);
        else
            delete message;
    }
}

void CMessageManager::RemoveUnpinnedMessages(const QList<std::uint32_t>* folderIds,
                                             const QSet<QByteArray>& keptUids)
{
    if (!folderIds)
        return;
    for (const std::uint32_t id : *folderIds) {
        if (CMessageFolder* folder = FindFolderById(id))
            DeleteSoon(folder->TakeUnpinnedMessages(keptUids));
    }
}

void CMessageManager::RereadFolders(int operationId, const QList<std::uint32_t>* folderIds)
{
    if (!folderIds)
        return;
    const QSet<QByteArray> announced = m_announcedDuringLoads.value(operationId);
    for (const std::uint32_t id : *folderIds) {
        if (CMessageFolder* folder = FindFolderById(id))
            DeleteSoon(folder->BeginReread(operationId, announced));
    }
    // EndLoadedRead needs these ids to finish each folder that was begun here.
    m_rereadFolders.insert(operationId, *folderIds);
}

// Takes ownership of messages that have already left their folders. Deleting them in later turns
// lets events that still name them be handled first.
void CMessageManager::DeleteSoon(const QList<AMessage*>& messages)
{
    m_leftBehind += messages;
    if (!m_leftBehind.isEmpty() && !m_disposal.isActive())
        m_disposal.start();
}

// Each turn deletes either one whole folder or one batch of messages, folders first. The list is
// shortened before the deletion, so it never holds a deleted message.
void CMessageManager::DisposeSome()
{
    if (!m_foldersLeftBehind.isEmpty()) {
        delete m_foldersLeftBehind.takeFirst();
    } else {
        const qsizetype count = std::min<qsizetype>(kDisposedAtOnce, m_leftBehind.size());
        const QList<AMessage*> batch = m_leftBehind.first(count);
        m_leftBehind.remove(0, count);
        qDeleteAll(batch);
    }
    // Without this the timer would go on firing in every turn with nothing to do.
    if (m_leftBehind.isEmpty() && m_foldersLeftBehind.isEmpty())
        m_disposal.stop();
}

// The manager owns the draft until RemoveUnsavedMessage or its own end. No folder passes the
// draft's requests on, so saving and replacing are connected directly.
void CMessageManager::InsertUnsavedMessage(AMessage* message)
{
    if (!message)
        return;
    message->SetUnsavedDraft(true);
    message->setParent(this);
    message->SetContext(mp_context);
    m_unsaved.append(message);
    message->RefreshContacts();
    connect(message, &AMessage::Request_Save, this,
            qOverload<AMessage*, QWidget*>(&CMessageManager::MessageRequest_Save));
    connect(message, &AMessage::Request_Replace, this,
            qOverload<AMessage*, AMessage*>(&CMessageManager::MessageRequest_Replace));
}

// Afterwards the message is the caller's, without parent or save and replace connections. False
// means that it was not among the unsaved ones and nothing was changed.
bool CMessageManager::RemoveUnsavedMessage(AMessage* message)
{
    if (!m_unsaved.removeOne(message))
        return false;
    message->setParent(nullptr);
    disconnect(message, &AMessage::Request_Save, this, nullptr);
    disconnect(message, &AMessage::Request_Replace, this, nullptr);
    return true;
}
