#pragma once

#include "tessaly/model/messages/amessage.h"

#include <QHash>
#include <QList>
#include <QObject>
#include <QSet>
#include <QString>

#include <cstdint>
#include <functional>
#include <memory>

class CContact;
class CContext;

/// One message folder of the phone and the messages in it, which it owns. Created without parent
/// and then given to the message manager.
class CMessageFolder : public QObject
{
    Q_OBJECT

public:
    /// The view's own numbering of folders, `GetMessageFolderType`.
    enum Kind {
        KindInbox = 1,
        KindOutbox = 2,
        KindDrafts = 3,
        KindArchive = 4,
        KindSent = 5,
        KindDeletedItems = 6,
        KindTemplates = 7,
        KindUser = 101
    };
    /// The id of the folder list's "Add new folder" entry.
    static constexpr std::uint32_t kAddNewFolderId = 1000000;
    /// The id of a folder made on the PC until the phone gives it one.
    static constexpr std::uint32_t kNewFolderId = 101;

    CMessageFolder(std::uint32_t folderId, const QString& name);
    ~CMessageFolder() override;

    std::uint32_t GetId() const { return m_id; }
    int GetMessageFolderType() const { return m_kind; }
    const QString& GetName() const { return m_name; }
    void SetName(const QString& name) { m_name = name; }
    void SetContext(CContext* context) { mp_context = context; }

    /// Made on the PC and not yet on the phone.
    bool IsNew() const { return m_flags & kFlagNew; }
    void SetNew(bool isNew) { setFlag(kFlagNew, isNew); }
    bool IsHighlighted() const { return m_flags & kFlagHighlighted; }
    void SetHighlighted(bool highlighted) { setFlag(kFlagHighlighted, highlighted); }
    bool CanReceiveMessages() const { return m_canReceive; }
    void SetCanReceiveMessages(bool can) { m_canReceive = can; }
    /// Can be neither deleted nor renamed.
    bool IsProtected() const { return m_protected; }
    void SetProtected(bool isProtected) { m_protected = isProtected; }
    bool IsDeletable() const { return m_kind == KindUser && !m_protected; }
    bool IsEditableKind() const;
    bool IsAddNewFolderItem() const { return m_id == kAddNewFolderId; }

    const QList<AMessage*>& GetMessages() const { return m_messages; }
    int GetMessageCount() const { return int(m_messages.size()); }
    int GetUnreadCount() const;
    AMessage* GetMessage(int index) const;
    int IndexOfMessage(AMessage* message) const;
    AMessage* FindMessageByUid(const QByteArray& uid) const;

    /// Takes the message over; one whose uid the folder already holds is deleted instead. While
    /// the folder is read anew, a message read unchanged is deleted too, and the one it copies
    /// stays; a changed one takes the place of the message it replaces. A new message goes to the
    /// end, or while the folder is read anew after the messages that the read brought before it.
    void AddMessage(AMessage* message);
    /// Whether the insertion being announced adds a message, rather than putting a changed copy in
    /// the place of the message it replaces.
    bool IsAddingMessage() const { return m_adding; }
    /// The message is the caller's afterwards.
    bool RemoveMessage(AMessage* message);
    /// Removes the message at the index, which is then the caller's; null outside the list.
    AMessage* TakeMessageAt(int index);
    /// Removes every message that no viewer holds and whose uid is not among `keptUids`, announcing
    /// each row, after ending a new read under way; the caller deletes them. They emit nothing any
    /// more.
    QList<AMessage*> TakeUnpinnedMessages(const QSet<QByteArray>& keptUids = {});
    /// Removes those of the messages that the folder holds, announcing each row, in one pass over
    /// the folder; the caller deletes them, in the folder's order. They emit nothing any more.
    QList<AMessage*> TakeMessages(const QSet<AMessage*>& messages);
    /// A new read of the folder by `reader` starts. The folder ends as if every message that no
    /// viewer holds and whose uid is not among `keptUids` had left it now, and the read's had then
    /// been added; but those messages stay listed until the read has ended, and the read only
    /// replaces the ones that it brings changed. A read that starts while another one goes on
    /// ends the other first; the caller deletes what that returns. The kept messages move to the
    /// front now.
    QList<AMessage*> BeginReread(int reader, const QSet<QByteArray>& keptUids);
    /// The read by `reader` has handed everything over: the messages that it did not bring leave
    /// the folder, and the rest stand in the order that it gave. The caller deletes the returned
    /// messages. Nothing when another read, or none, is under way.
    QList<AMessage*> EndReread(int reader);
    /// Whether the folder lists a message of that uid that the read under way has not brought.
    bool AwaitsReread(const QByteArray& uid) const;
    void RefreshContacts();
    void UpdateContacts(int event, CContact* contact);
    void RequestDelete(const QList<AMessage*>& messages)
    {
        emit MessageRequest_Delete(this, messages);
    }
    void RequestMove(const QList<AMessage*>& messages, CMessageFolder* target)
    {
        emit MessageRequest_Move(this, messages, target);
    }

    /// The name that a folder of this id and name shows.
    static QString NameOf(std::uint32_t folderId, const QString& name);
    static int KindOf(std::uint32_t folderId);

signals:
    void FolderChanged(CMessageFolder* ap_folder);
    void MessageChanged(AMessage* ap_msg);
    void BeginMessageInserting(CMessageFolder* ap_folder, int a_iIndex);
    void EndMessageInserting(CMessageFolder* ap_folder);
    void BeginMessageRemoving(CMessageFolder* ap_folder, int a_iIndex);
    void EndMessageRemoving(CMessageFolder* ap_folder);
    /// The folder's messages are put in another order; none comes or goes.
    void BeginMessageReordering(CMessageFolder* ap_folder);
    void EndMessageReordering(CMessageFolder* ap_folder);
    void Request_Delete(CMessageFolder* ap_folder);
    void MessageRequest_Save(CMessageFolder* ap_folder, AMessage* ap_msg);
    void MessageRequest_Send(CMessageFolder* ap_folder, AMessage* ap_msg);
    void MessageRequest_Delete(CMessageFolder* ap_folderFrom, QList<AMessage*> a_list);
    void MessageRequest_Replace(CMessageFolder* ap_folder, AMessage* ap_msgOld,
                                AMessage* ap_msgNew);
    void MessageRequest_Move(CMessageFolder* ap_folderFrom, QList<AMessage*> a_list,
                             CMessageFolder* ap_folderTo);

private slots:
    // Called by the messages that the folder holds.
    void MessageRequest_Save(AMessage* ap_msg);
    void MessageRequest_Send(AMessage* ap_msg);
    void MessageRequest_Replace(AMessage* ap_msgOld, AMessage* ap_msgNew);
    void MessageRequest_Delete(AMessage* ap_msg);
    void MessageRequest_Move(AMessage* ap_msg, CMessageFolder* ap_folder);
    void MessageChanged_Unread(AMessage* ap_msg);
    void MessageChanged_Content(AMessage* ap_msg);

private:
    static constexpr std::uint32_t kFlagNew = 1;
    static constexpr std::uint32_t kFlagHighlighted = 2;

    /// What a new read of the folder has brought so far.
    struct Reread
    {
        int reader = 0;
        /// The messages listed before, which the read has not brought yet.
        QSet<AMessage*> stale;
        /// The folder's messages in the order that emptying it and adding the read's would give.
        QList<AMessage*> order;
        /// Messages whose place a changed copy took; to be deleted by the caller.
        QList<AMessage*> replaced;
        /// Whether the folder's first messages are `order`, which then needs no listing again.
        /// Holds as long as the read brings the messages listed before in the order they stand.
        bool inPlace = true;
    };

    void setFlag(std::uint32_t flag, bool on);
    void adopt(AMessage* message);
    void insertAt(int index, AMessage* message);
    /// While the folder is read anew, takes the message in place of the listed one of its uid,
    /// or lets that one stay; false when the listed one is not the read's to replace.
    bool takeRereadCopy(AMessage* listed, AMessage* copy);
    void forgetInReread(AMessage* message);
    /// Lists the messages in `order`, which holds the same ones, announced as one change.
    void reorder(const QList<AMessage*>& order);
    friend class AMessage;
    QList<AMessage*> takeMessagesIf(const std::function<bool(const AMessage*)>& take);

    std::uint32_t m_flags = 0;
    QString m_name;
    std::uint32_t m_id;
    int m_kind;
    QList<AMessage*> m_messages;
    /// The messages by uid, so that adding many stays linear.
    QHash<QByteArray, AMessage*> m_byUid;
    /// The position of each message, so that finding the rows of many changed messages stays
    /// linear. Made anew on the first question after a message left.
    mutable QHash<const AMessage*, int> m_positions;
    mutable bool m_positionsKnown = true;
    CContext* mp_context = nullptr;
    bool m_canReceive = false;
    bool m_protected = false;
    bool m_adding = false;
    std::unique_ptr<Reread> m_reread;
};
