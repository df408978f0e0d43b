#pragma once

#include "corbane/contacts/contact.h"
#include "phone/api/content.h"
#include "tessaly/model/folders/messagefolder.h"

#include <QList>
#include <QObject>
#include <QPointer>
#include <QSet>
#include <QTimer>
#include <QWidget>

#include <cstdint>
#include <functional>
#include <memory>

class AMessage;
class CAO_LoadMessages;
class CAO_SaveMessage;
class CAsyncManager;
class CCommonBusyProgressDialog;
class CContact;
class CContactManager;
class CContext;
class CMessageFolder;
class CMessageHandOver;
class CPhoneDevice;
class CReadTurn;
class QWidget;

/// The message model of one phone: its folders, the messages in them, the editor's unsaved drafts,
/// and every request that changes the phone's messages. Lives on the GUI thread; its loads run as
/// operations of its own asynchronous manager, its saves on one save thread at a time.
class CMessageManager : public QObject, public phone::ICAOperationNotify
{
    Q_OBJECT

public:
    enum LoadState { NotLoaded = 0, Loading = 1, Loaded = 2 };

    CMessageManager(CContext* context, QObject* parent);
    /// Waits for the loads only briefly and serves none of their requests: the owner ends them
    /// with `EndOperations` first.
    ~CMessageManager() override;

    /// Cancels the loads, starts no more, and returns at once; `OperationsEnded` follows from the
    /// event loop once the last has gone. Meanwhile the manager serves the loads' requests, and
    /// what they bring changes nothing.
    void EndOperations();

    void SetPhone(CPhoneDevice* phone) { mp_phone = phone; }
    void SetContactManager(CContactManager* contacts);
    void SetConnected(bool connected) { m_connected = connected; }
    /// True loads what is not loaded yet.
    void SetActive(bool active);
    void SetImportMode(bool importing) { m_importMode = importing; }
    void SetMmsSupported(bool supported) { m_mmsEnabled = supported; }

    CPhoneDevice* GetPhone() const { return mp_phone; }
    CContactManager* GetContactManager() const { return mp_contactManager; }
    CContext* GetContext() const { return mp_context; }
    bool IsConnected() const { return m_connected; }
    int GetFolderLoadState() const { return m_folderState; }
    int GetMessageLoadState() const { return m_messageState; }
    /// Whether a load of folders or messages is queued or runs.
    bool IsLoading() const;
    const QList<CMessageFolder*>& GetFolders() const { return m_folders; }
    QList<std::uint32_t> GetFolderIds() const;
    CMessageFolder* FindFolderById(std::uint32_t id) const;
    CMessageFolder* FindFolderByKind(int kind) const;
    CMessageFolder* FindFolder(int kind, const QString& name) const;
    int IndexOfFolder(CMessageFolder* folder) const { return int(m_folders.indexOf(folder)); }
    CMessageFolder* GetOutbox() const;
    std::uint32_t GetDraftFolderId() const;
    int GetUserRootIndex() const { return m_userRootIndex; }
    AMessage* FindMessageByUid(const QByteArray& uid) const;
    CMessageFolder* FindFolderOfMessage(const QByteArray& uid) const;
    bool IsFolderNameFree(const QString& name) const;
    const QList<AMessage*>& GetUnsavedMessages() const { return m_unsaved; }

    void Update();
    void LoadFolders();
    void LoadMessages(bool firstPass);
    void InitContactManager();
    void InsertFolder(CMessageFolder* folder);
    void InsertUserFolder(CMessageFolder* folder);
    /// Detaches the folder and loads the folder list again.
    void RemoveFolder(CMessageFolder* folder);
    void RemoveAllFolders();
    CMessageFolder* CreateNewFolder();
    /// 0, or the connectivity layer's code.
    int CreatePhoneFolder(CMessageFolder* folder);
    bool RenamePhoneFolder(CMessageFolder* folder);
    void InsertUnsavedMessage(AMessage* message);
    bool RemoveUnsavedMessage(AMessage* message);
    /// Saves one message into the folder and returns once it is saved; true when it was.
    bool InsertMessage(AMessage* message, CMessageFolder* folder);
    /// Saves the messages into the folder and returns once they are saved; true when every one was.
    bool InsertMessage(const QList<AMessage*>& messages, CMessageFolder* folder);
    /// Deletes from the phone and from the folder; what was deleted becomes null in the list.
    bool DeleteMessages(CMessageFolder* folder, QList<AMessage*>& messages);
    void RemoveUnpinnedMessages(const QList<std::uint32_t>* folderIds,
                                const QSet<QByteArray>& keptUids);
    void ShowSaveProgress(std::uint32_t folderId);
    void UpdateOpenDialog(AMessage* message);

    /// Messages of the last save that could not be written.
    int GetLastSaveFailures() const { return m_saveFailures; }
    /// Of the messages handed to the last `InsertMessage`, those that the phone took.
    const QList<AMessage*>& GetLastSavedMessages() const { return m_lastSaved; }

    phone::Code OnCAOperationNotify(std::uint32_t, std::uint32_t, std::uint32_t, std::uint32_t,
                                    std::uint32_t) override
    {
        return 0;
    }

signals:
    /// The end that `EndOperations` asked for has come.
    void OperationsEnded();
    void FolderChanged(CMessageFolder* ap_folder);
    void MessageChanged(AMessage* ap_msg);
    void BeginFolderInserting(CMessageManager* ap_manager, int a_iIndex, bool userFolder);
    void EndFolderInserting(CMessageManager* ap_manager);
    void BeginFolderRemoving(CMessageManager* ap_manager, int a_iIndex, bool userFolder);
    void EndFolderRemoving(CMessageManager* ap_manager);
    void BeginMessageInserting(CMessageFolder* ap_folder, int a_iIndex);
    void EndMessageInserting(CMessageFolder* ap_folder);
    void BeginMessageRemoving(CMessageFolder* ap_folder, int a_iIndex);
    void EndMessageRemoving(CMessageFolder* ap_folder);
    void BeginMessageReordering(CMessageFolder* ap_folder);
    void EndMessageReordering(CMessageFolder* ap_folder);
    void MessageDeletionFailed(QString a_strError);
    void FolderLoadingFinished();
    void SaveFailed(AMessage* pMsg);
    void MessageSelectionChanged(QList<AMessage*> a_listMessages);
    void needSort();
    void expandInboxGroups();

public slots:
    void Refresh();
    void RefreshFolders(QList<std::uint32_t> folderId, std::uint32_t waitTime, bool bShowProgress);
    void RefreshFolders(QList<std::uint32_t> folderId, std::uint32_t waitTime);
    void SaveOk(QByteArray uid, std::uint32_t targetFolder);
    void SaveFailed(std::uint32_t targetFolder);
    void SaveFinished(std::uint32_t targetFolder);
    void DeleteSaveThread();

    void OnObjectUpdated(phone::CA_ITEM_ID* id, phone::CA_DATA_MSG* record);
    void OnObjectAdded(phone::CA_ITEM_ID* id, phone::CA_DATA_MSG* record);
    void OnObjectUpdated(phone::CA_ITEM_ID* id, phone::CA_MMS_DATA* record);
    void OnObjectAdded(phone::CA_ITEM_ID* id, phone::CA_MMS_DATA* record);
    void OnObjectDeleted(phone::CA_ITEM_ID* id);
    void OnObjectMoved(phone::CA_ITEM_ID* id);

private slots:
    void LoadFoldersRequest_InsertFolder(QList<std::uint32_t>* ap_folderIdList,
                                         QList<QString>* ap_folderList);
    void LoadFoldersRequest_InsertUserFolder(QList<std::uint32_t>* ap_folderIdList,
                                             QList<QString>* ap_folderList);
    void LoadFoldersRequest_FoldersFinished();
    void LoadFoldersRequest_UserFoldersSupported(std::uint32_t userRootFolderID,
                                                 bool rootSupportsWriting);
    /// Runs on the loader's threads, so it touches nothing of the manager: a message made while the
    /// manager goes is dropped with the rest of the loader's.
    void LoadMessagesRequest_CreateNewMessageInstance(int a_iType, AMessage** app_msg);
    void LoadMessagesRequest_InsertMessage(QList<AMessage*>* ap_msg, QList<std::uint32_t>*);
    void LoadMessagesRequest_MessagesFinished(int operationId, QList<std::uint32_t>* folderList);
    /// The read has ended, however it ended, and has handed everything over.
    void MessageLoadEnded(int operationId);
    /// What follows a read's end once all that it handed over is in its folders.
    void EndLoadedRead(int operationId);
    void FolderRequest_Delete(CMessageFolder* ap_folder);
    void MessageRequest_Save(AMessage* ap_msg, QWidget* ap_Parent);
    void MessageRequest_Save(CMessageFolder* ap_folder, AMessage* ap_msg);
    void MessageRequest_Send(CMessageFolder* ap_folder, AMessage* ap_msg);
    void MessageRequest_Replace(AMessage* ap_msgOld, AMessage* ap_msgNew);
    void MessageRequest_Replace(CMessageFolder* ap_folder, AMessage* ap_msgOld,
                                AMessage* ap_msgNew);
    void MessageRequest_Delete(CMessageFolder* ap_folderFrom, QList<AMessage*> a_list);
    void MessageRequest_Move(CMessageFolder* ap_folderFrom, QList<AMessage*> a_list,
                             CMessageFolder* ap_folderTo);
    void ContactManager_ContactsEvent(int a_iEvent, CContact* ap_contact);

private:
    /// Deleting many messages at once would hold the GUI thread: they go a few at a time.
    void DeleteSoon(const QList<AMessage*>& messages);
    /// Every message whose records may link a contact: those of the folders and those held here.
    QList<AMessage*> MessagesLinkedToContacts() const;
    void UnlinkAllContacts();
    void RelinkAllContacts();
    void AnnounceUnlinkedMessages();
    void AnnounceRelinkedMessage(AMessage* message);
    void DisposeSome();
    /// The read hands the messages of these folders over: each folder keeps what it lists until
    /// the read has ended, and then holds what it would hold had it been emptied now, keeping
    /// the messages that viewers hold and those that the phone announced since the read started.
    void RereadFolders(int operationId, const QList<std::uint32_t>* folderIds);
    /// Takes in one part of what the read has handed over; true when more waits.
    bool TakeBatchHandedOver(int operationId);
    /// Takes in a part of what the read has handed over so far now, and the rest soon.
    void TakeHandedOver(int operationId);
    /// Takes in all that the read handed over, a part in each turn of the event loop so that the
    /// view answers meanwhile, and then runs `then`, also when the read has gone.
    void TakeRestHandedOver(int operationId, std::function<void()> then);
    /// Puts messages that a read made into their folders; those without one are deleted.
    void AddLoadedMessages(const QList<AMessage*>& messages);
    /// The message load is over when the read that ended was the one under way.
    void EndMessageLoad(int operationId);
    bool CanLoad() const;
    /// Has the view listen to the phone's changes before a read lists the folders.
    void FollowPhoneChanges();
    void ConnectFolder(CMessageFolder* folder);
    void DisconnectFolder(CMessageFolder* folder);
    void DetachFolder(CMessageFolder* folder);
    void ReturnPinnedMessages();
    /// The first read and the full read of every folder, side by side.
    void LoadBothPasses();
    /// The view shows the progress of this read, and of no read started before it: their ends
    /// would tell the view that loading is over while this one goes on.
    void ShowProgressOf(CAO_LoadMessages* operation);
    /// The view, while it shows the progress of that read.
    QObject* ProgressView(int operationId) const;
    void EndProgress(const QString& status, qint32 total);
    void StartMessageLoad(const QList<std::uint32_t>& folderIds, bool firstPass,
                          std::uint32_t waitTime, bool showProgress, bool registerAfter,
                          std::shared_ptr<CReadTurn> turn = nullptr);
    bool StartSave(const QList<AMessage*>& messages, CMessageFolder* folder);
    void ReportSaveResult(std::uint32_t targetFolder);
    QList<AMessage*> CopiesForMove(const QList<AMessage*>& messages) const;
    template<typename Message, typename Record>
    void AddNotifiedMessage(phone::CA_ITEM_ID* id, const Record* record);
    template<typename Message, typename Record>
    void UpdateNotifiedMessage(phone::CA_ITEM_ID* id, const Record* record);

    bool m_active = false;
    bool m_connected = false;
    int m_folderState = NotLoaded;
    int m_messageState = NotLoaded;
    QList<AMessage*> m_unsaved;
    QList<CMessageFolder*> m_folders;
    CPhoneDevice* mp_phone = nullptr;
    CContactManager* mp_contactManager = nullptr;
    std::unique_ptr<CAsyncManager> m_asyncManager;
    CContext* mp_context = nullptr;
    AMessage* mp_messageBeingSaved = nullptr;
    std::unique_ptr<CAO_SaveMessage> m_saveThread;
    QPointer<CCommonBusyProgressDialog> mp_busyDialog;
    bool m_firstLoad = true;
    bool m_lastSaveSucceeded = true;
    bool m_saveFinished = false;
    int m_saveTotal = 0;
    int m_saveFailures = 0;
    int m_savedCount = 0;
    QList<AMessage*> m_lastSaved;
    bool m_saveFailureReported = false;
    int m_folderOperationId = 0;
    int m_messageOperationId = 0;
    /// The folders of that read: a read that cancels it reads them again.
    QList<std::uint32_t> m_messageOperationFolders;
    /// The read whose progress the view shows, and whether the view was told that it began.
    int m_progressReadId = 0;
    bool m_progressShown = false;
    bool m_importMode = false;
    bool m_mmsEnabled = true;
    std::uint32_t m_userRootId = 0;
    bool m_userRootWritable = false;
    int m_userRootIndex = -1;
    /// Set while the manager goes, so that a loader's last calls change nothing.
    bool m_closing = false;
    static constexpr int kDisposedAtOnce = 2000;
    /// Of what a read hands over, taken into the folders in one turn of the event loop.
    static constexpr qsizetype kTakenInAtOnce = 2000;
    QList<AMessage*> m_leftBehind;
    /// Folders that nothing names any more, each deleted with its messages in a turn of its own.
    QList<CMessageFolder*> m_foldersLeftBehind;
    /// Held by viewers while their folders are being read anew; the manager is their parent.
    QList<QPointer<AMessage>> m_pinnedWithoutFolder;
    /// Let go of their contacts by a new read, and not yet announced. Only compared with the
    /// messages that the manager holds, never followed: one may have gone since.
    QSet<const AMessage*> m_unlinkedMessages;
    /// For each read of messages queued or running, by its operation: the uids of the messages
    /// that the phone announced since it was started. The read may have listed their folder
    /// before they arrived, so what it hands over replaces every message of the folder but these.
    /// A read started after them lists them itself, and replaces them like the others.
    QHash<int, QSet<QByteArray>> m_announcedDuringLoads;
    /// The reads whose folders keep the messages that they bring unchanged; the others empty the
    /// folders as they start to hand their messages over.
    QSet<int> m_keepingReads;
    /// For each read queued or running, what it has handed over and the manager not yet taken in.
    QHash<int, std::shared_ptr<CMessageHandOver>> m_handOvers;
    /// The reads whose messages were taken in since the list was last asked to sort.
    QSet<int> m_unsortedReads;
    /// For each read that has begun to hand its messages over, the folders it reads anew.
    QHash<int, QList<std::uint32_t>> m_rereadFolders;
    QTimer m_disposal;
};
