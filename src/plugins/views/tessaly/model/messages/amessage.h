#pragma once

#include "tessaly/model/messages/contactinfo.h"

#include <QDateTime>
#include <QList>
#include <QObject>
#include <QPixmap>
#include <QUuid>
#include <QWidget>

#include <cstdint>

class CContact;
class CContactManager;
class CContext;
class CMessageFolder;

namespace phone {
struct CA_DATA_MSG;
struct CA_ITEM_ID;
struct CA_MMS_DATA;
} // namespace phone

/// What every message of the view shares: identity, sender and recipients, dates, its place on
/// the phone and its flags. A message never talks to the phone: its requests are signals that its
/// folder relays to the message manager. Messages live on the GUI thread.
class AMessage : public QObject
{
    Q_OBJECT
    Q_MOC_INCLUDE("tessaly/model/folders/messagefolder.h")

public:
    /// `GetType`.
    enum Kind { KindMultimedia = 0, KindBusinessCard = 1, KindText = 2 };
    /// The lists of recipients; `ListBoth` where a list of both is allowed.
    enum RecipientList { ListBoth = 0, ListTo = 1, ListCc = 2 };
    /// `CopyFrom` modes.
    enum CopyMode { CopyAsNew = 0, CopyWorking = 1, CopyExact = 2 };

    AMessage();
    ~AMessage() override;

    virtual int GetType() const = 0;
    /// One line of text for lists.
    virtual QString GetPreviewText() const = 0;
    /// The text in several lines, for tool tips.
    virtual QString GetWrappedText() const = 0;
    /// A new message of the same class; with `asNew` it has an identity of its own, otherwise it
    /// is a working copy. The caller owns it.
    virtual AMessage* Clone(bool asNew) const = 0;
    /// An exact copy of a message of the same class; nothing for another class.
    virtual void CopyFrom(const AMessage* source) = 0;

    virtual bool LoadData(const phone::CA_MMS_DATA* record, std::uint32_t folderId);
    virtual bool LoadData(const phone::CA_DATA_MSG* record, std::uint32_t folderId);
    /// 0, or an error code of the view (see errors.h).
    virtual int SaveToFile(const QString& path);
    virtual int LoadFromFile(const QString& path);
    virtual void UpdateFromContent() {}
    virtual bool HasSubject() const { return false; }
    virtual QString GetSubject() const { return {}; }
    virtual void SetSubject(const QString&) {}
    /// The size of the content in bytes; for a text message its character count.
    virtual int GetSize() { return 0; }
    /// The number of text messages needed; -1 for a kind that is not sent as text.
    virtual int GetSmsPartCount() const { return -1; }
    virtual bool HasAttachments() const { return false; }
    virtual bool HasBusinessCard() const { return false; }
    /// Brings stored forms of the content up to date.
    virtual bool PrepareForSaving() { return true; }

    // Identity and copies.
    QUuid GetUuid() const { return m_id; }
    void CreateNewUuid();
    void SetUuid(const QUuid& id) { m_id = id; }
    /// A working copy made by `Clone(false)`: whoever holds it deletes it.
    bool IsCopy() const { return m_copy; }
    void SetCopy(bool copy) { m_copy = copy; }
    void CopyFrom(const AMessage* source, int mode);
    /// Id, unread flag, dates, sender and recipients.
    void CopyCommonData(const AMessage* source);

    // Flags.
    bool IsUnread() const { return m_unread; }
    void SetUnread(bool unread);
    bool IsUnsavedDraft() const { return m_unsavedDraft; }
    void SetUnsavedDraft(bool unsaved) { m_unsavedDraft = unsaved; }
    /// Held by a viewer: a folder refresh keeps it.
    bool IsPinned() const { return m_pinned; }
    void SetPinned(bool pinned) { m_pinned = pinned; }
    bool IsDraft() const;
    bool IsInInbox() const;

    // Where the message lies on the phone, in the phone's numbering of folders.
    std::uint32_t GetFolderType() const { return m_folderId; }
    void SetFolderType(std::uint32_t folderId) { m_folderId = folderId; }
    void SetTemporaryId(std::uint32_t id) { m_temporaryId = id; }
    std::uint32_t GetStatus() const { return m_status; }
    void SetStatus(std::uint32_t status) { m_status = status & 0xF; }
    std::int32_t GetMessageType() const { return m_messageType; }
    void SetMessageType(std::int32_t type) { m_messageType = type; }
    const QByteArray& GetUid() const { return m_uid; }
    void SetUid(const QByteArray& uid) { m_uid = uid; }
    /// Nothing for null bytes; otherwise the uid becomes exactly `length` bytes of them.
    void SetUidData(std::uint32_t length, const std::uint8_t* bytes);
    /// The record that names the message on the phone; its uid pointer stays valid while the
    /// message and its uid are unchanged.
    void GetItemId(phone::CA_ITEM_ID* out) const;
    /// Whether both were loaded from the phone's records of the same item, in the same place and
    /// state, and hold the same, their times at the same offset from UTC (a read after the PC's
    /// zone changed shows other times): a new read of the folder may then keep this one.
    bool IsSameReadAs(const AMessage& other) const;

    // Sender.
    const CContactInfo& GetSender() const { return m_sender; }
    void SetSender(const QString& address);
    void SetSender(const CContactInfo& sender);
    void ClearSender() { m_sender = CContactInfo(); }
    QString GetSenderName() const { return m_sender.GetName(); }
    QPixmap GetSenderThumbnail() const { return m_sender.GetThumbnail(); }

    // Recipients.
    void ClearRecipients(int list);
    void AddRecipient(int list, const QString& address);
    /// Unless `resolved`, looks the contact up first. Nothing for an empty address.
    void AddRecipient(int list, const CContactInfo& recipient, bool resolved);
    void SetRecipientNumber(int list, const QString& address, int index);
    QList<CContactInfo> GetRecipients(int list) const;
    QString GetRecipientsString(int list) const;
    QString GetRecipientsMultiLine(int list) const;
    QPixmap GetRecipientThumbnail(int list) const;

    // Dates.
    QDateTime GetDateCreated() const { return m_dateCreated; }
    QDateTime GetDateModified() const { return m_dateModified; }
    /// The message's own time, received or sent: the one shown and printed.
    QDateTime GetDateReceived() const { return m_dateReceived; }
    void SetDateReceived(const QDateTime& date) { m_dateReceived = date; }
    QString GetDateTimeString() const;

    int GetSizeInKilobytes();

    // A file on the PC that belongs to the message, removed with it.
    void SetTempFilePath(const QString& path) { m_tempFilePath = path; }
    const QString& GetTempFilePath() const { return m_tempFilePath; }
    void SetContext(CContext* context) { mp_context = context; }
    CContext* GetContext() const { return mp_context; }
    void DeleteTempFile();

    // Links to the phone's contacts.
    void RefreshContacts();
    void UpdateContacts(int event, CContact* contact);
    /// The same without `Changed_Content`, which the caller emits when this is true.
    bool ApplyContactsEvent(int event, CContact* contact);
    /// Links every record to its contact among these, the contacts of the message's manager, for
    /// a caller that goes through many messages. Without `Changed_Content`: true when one changed.
    bool LinkContacts(CContactManager* contacts);

    // Requests, each emitting its signal, which the message's folder relays.
    void RequestSave(QWidget* parent);
    void RequestSend(QWidget* parent);
    void RequestReplace(AMessage* newMessage);
    void RequestDelete();
    void RequestMove(CMessageFolder* target);

    /// The folder that holds the message and relays its requests and changes, or null. Set by the
    /// folder: a connection of each of the seven signals, for each of tens of thousands of
    /// messages, took longer than the rest of taking them in.
    void SetRelayFolder(CMessageFolder* folder) { mp_relayFolder = folder; }
    /// Emits `Changed_Content`, for the message's folder too.
    void NotifyContentChanged();

signals:
    void Request_Save(AMessage* ap_msg, QWidget* ap_Parent);
    void Request_Send(AMessage* ap_msg, QWidget* ap_Parent);
    void Request_Replace(AMessage* ap_msgOld, AMessage* ap_msgNew);
    void Request_Delete(AMessage* ap_msg);
    void Request_Move(AMessage* ap_msg, CMessageFolder* ap_folder);
    void Changed_Unread(AMessage* ap_msg);
    void Changed_Content(AMessage* ap_msg);
    void Save_Failed(AMessage* ap_msg);

public slots:
    void SaveFailed() { emit Save_Failed(this); }

protected:
    /// The records of the sender and every recipient, for passes over all of them.
    QList<CContactInfo*> AllContactRecords();
    /// Fills the members that both kinds of record carry; false for a null record.
    bool LoadCommonData(std::uint32_t info, const void* date, std::uint32_t folderId);

private:
    QList<CContactInfo>* RecipientList(int list);
    const QList<CContactInfo>* RecipientList(int list) const;
    /// Keeps what the record says, to tell a new read of the same item whether it changed.
    template<typename Record>
    void RememberRecord(const Record& record);
    /// Emits through `emit`, then tells the folder through `relay` unless the signals are blocked
    /// or a receiver deleted the message or took it from its folder.
    template<typename Emit, typename Relay>
    void emitAndRelay(const Emit& emitSignal, const Relay& relay);
    /// Calls `apply` on the records of `AllContactRecords`; true when one call was.
    template<typename Apply>
    bool applyToContactRecords(const Apply& apply);

    QUuid m_id;
    bool m_copy = false;
    bool m_unread = false;
    bool m_unsavedDraft = false;
    CContactInfo m_sender;
    QList<CContactInfo> m_to;
    QList<CContactInfo> m_cc;
    QDateTime m_dateCreated;
    QDateTime m_dateModified;
    QDateTime m_dateReceived;
    QString m_tempFilePath;
    CContext* mp_context = nullptr;
    std::uint32_t m_temporaryId = 0;
    std::uint32_t m_folderId;
    QByteArray m_uid;
    std::uint32_t m_status;
    std::int32_t m_messageType = 0;
    bool m_pinned = false;
    /// What the last record loaded said, as one number; set only while `m_loadedFromRecord`.
    std::size_t m_recordHash = 0;
    bool m_loadedFromRecord = false;
    CMessageFolder* mp_relayFolder = nullptr;
};
