#pragma once

// The one gateway of a program to the messaging library: it binds the library at run time, logs
// on to a profile, opens the stores and folders it is told, keeps the folder it works in, and
// reads and writes items, properties, recipients and attachments there.
//
// Results: 0 success; 1 nothing done (already so, nothing found, empty input); MAPI_E_NOT_READY
// not initialised or not logged on (every operation that works on the session starts with that
// test); E_ACCESSDENIED the object to work on is missing; E_INVALIDARG a null argument or an
// empty identifier; E_FAIL the object has the wrong type; DISP_E_EXCEPTION a library call threw
// and what was held is released; anything else the library's own answer. No exception leaves.

#include "mapi/api/entrypoints.h"
#include "mapi/helper/heaparray.h"
#include "mapi/helper/lastfailure.h"
#include "mapi/helper/mapifolder.h"
#include "mapi/helper/profilerecords.h"

#include "syncmodel/bytes/bytestream.h"
#include "syncmodel/datetime/datetime.h"
#include "syncmodel/vobject/ownedarray.h"

#include "platform/library.h"

#include <QString>
#include <QStringList>

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

namespace syncmodel {
class CvPropertyArray;
}

namespace mapi {

/// The whole value of a property through its stream, as a store hands out one too large for
/// GetProps; no session is needed. The answer of the open or the read.
HRESULT ReadPropertyStream(IMAPIProp& item, ULONG tag, QByteArray& bytes);
/// Replaces the whole value of a property through its stream, creating it when missing, as a
/// value too large for SetProps is written. The answer of the open, the write or the commit.
HRESULT WritePropertyStream(IMAPIProp& item, ULONG tag, const QByteArray& bytes);

/// Entry identifiers, owned.
using CByteStreamPtrArray = syncmodel::COwnedArray<syncmodel::CByteStream>;

class CMapiHelper
{
public:
    static constexpr std::uint32_t kMapiModeAbsent = 0xFFFFFFFF;

    /// "MapiMode" 0 to 10 pauses that many half seconds after logging off and always releases
    /// the session; any other value (a missing setting is kMapiModeAbsent) does neither.
    explicit CMapiHelper(std::uint32_t mapiMode = kMapiModeAbsent);
    CMapiHelper(const CMapiHelper&) = delete;
    CMapiHelper& operator=(const CMapiHelper&) = delete;
    virtual ~CMapiHelper();

    // Binding and session.

    /// Loads the library and binds its entry points: E_HANDLE without the library,
    /// E_NOINTERFACE when one is missing, else MAPIInitialize's answer. 1 when initialised.
    HRESULT Initialise();
    HRESULT UnInitialise();
    /// `profile` and `password` may be null (empty texts are passed). The password is handed
    /// on and not kept.
    HRESULT Logon(const char16_t* profile, const char16_t* password, bool withMail, bool logonUI);
    /// Closes the stores and the address book and ends the session; `release` also releases the
    /// session object, as the "MapiMode" setting may ask always.
    HRESULT Logoff(bool release);
    bool IsInitialised() const { return m_bInitialised; }
    bool IsLoggedOn() const { return m_bInitialised && m_bLoggedOn; }
    void SetUnicode(bool unicode) { m_bUnicode = unicode; }
    bool IsUnicode() const { return m_bUnicode; }
    bool IsImapFolder() const;

    // Stores and folders.

    /// The entry identifiers of the profile's stores: 0, E_NOINTERFACE when there is none, 1
    /// when the store table cannot be had.
    HRESULT GetMessageStoreEntryIDs(std::unique_ptr<CByteStreamPtrArray>& list);
    /// Opens the store and the folder unless they are open, and makes the folder current. A
    /// folder keeps the kind it was first opened with.
    HRESULT OpenFolder(syncmodel::CByteStream storeID, syncmodel::CByteStream folderID,
                       std::uint16_t kind);
    /// Keeps the current folder when it serves a kind of `mask`, else makes the first such
    /// opened folder current (E_FAIL and none current when there is none).
    HRESULT SelectDefaultFolder(std::uint16_t mask);
    HRESULT GetCurrentFolderKind(std::uint16_t& kind) const;
    HRESULT GetFolderKind(const syncmodel::CByteStream& folderID, std::uint16_t& kind) const;
    HRESULT CloseMessageStores();
    const CMapiMessageStoreArray& GetMessageStores() const { return m_Stores; }

    // Memory.

    HRESULT AllocateBuffer(void** block, ULONG size);
    HRESULT FreeBuffer(void* block);
    HRESULT FreeRows(SRowSet** rows);
    void FreeHeap();
    HRESULT AllocateMore(ULONG size, void* parent, void** block);
    bool CanAllocate() const { return m_pAllocateBuffer != nullptr; }
    bool CanLink() const { return m_pAllocateMore != nullptr; }
    bool CanFree() const { return m_pFreeBuffer != nullptr; }

    // Property values. A set stores the tag first and answers E_FAIL for a tag of another type;
    // a get answers E_INVALIDARG for null, 1 for a missing value (PT_ERROR MAPI_E_NOT_FOUND)
    // or another type, the value's error code for another PT_ERROR.

    HRESULT SetLongValue(SPropValue* value, ULONG tag, std::int32_t number);
    HRESULT GetLongValue(const SPropValue* value, std::int32_t& number);
    HRESULT SetBooleanValue(SPropValue* value, ULONG tag, bool flag);
    HRESULT GetBooleanValue(const SPropValue* value, bool& flag);
    HRESULT SetDoubleValue(SPropValue* value, ULONG tag, double number);
    HRESULT GetDoubleValue(const SPropValue* value, double& number);
    HRESULT SetSysTimeValue(SPropValue* value, ULONG tag, FILETIME time);
    HRESULT GetSysTimeValue(const SPropValue* value, FILETIME& time);
    /// The text goes into the own arena: in the system code page for PT_STRING8, wide for
    /// PT_UNICODE (in a block linked to `parent` when given).
    HRESULT SetStringValue(SPropValue* value, ULONG tag, const QString& text,
                           void* parent = nullptr);
    HRESULT GetStringValue(const SPropValue* value, QString& text);
    HRESULT SetMultiStringValue(SPropValue* value, ULONG tag, const QStringList& texts);
    HRESULT GetMultiStringValue(const SPropValue* value, QStringList& texts);
    HRESULT SetMultiLongValue(SPropValue* value, ULONG tag,
                              const std::vector<std::int32_t>& numbers);
    HRESULT SetBinaryValue(SPropValue* value, ULONG tag, const syncmodel::CByteStream& bytes);
    /// E_FAIL, not 1, for a value of another type.
    HRESULT GetBinaryValue(const SPropValue* value, syncmodel::CByteStream& bytes);

    // Values too large for GetProps are read through a stream of the item.

    HRESULT GetStringProperty(const SPropValue* value, IMAPIProp* item, ULONG tag, QString& text);
    HRESULT GetBinaryProperty(const SPropValue* value, IMAPIProp* item, ULONG tag,
                              syncmodel::CByteStream& bytes);
    HRESULT ReadStreamString(IMAPIProp* item, ULONG tag, QString& text);
    HRESULT ReadStreamBinary(IMAPIProp* item, ULONG tag, syncmodel::CByteStream& bytes);
    /// Writes the wide text, or without one the 8-bit text; with neither the property is left
    /// empty.
    HRESULT WriteStreamProperty(IMAPIProp* item, ULONG tag, const char16_t* wideText,
                                const char* narrowText);
    HRESULT SetStringProperty(IMAPIProp* item, ULONG tag, const QString& text);

    // Properties of an open item. The caller frees `values` with FreeBuffer.

    HRESULT GetEntryProperties(IMAPIProp* item, const SPropTagArray* tags, ULONG& count,
                               SPropValue*& values);
    /// What the last failed GetEntryProperties met: the call and its answer. Empty until one
    /// failed.
    const QString& GetLastErrorText() const { return m_LastError; }
    /// What the store told of the folder listing that failed last: the folder or message file
    /// and why; none where it told nothing, or the last listing went well.
    const std::optional<MapiFailure>& GetListingFailure() const { return m_ListingFailure; }
    HRESULT SetEntryProperties(IMAPIProp* item, const SPropValue* values, ULONG count,
                               SPropProblemArray** problems);
    HRESULT DeleteEntryProperties(IMAPIProp* item, const SPropTagArray* tags,
                                  SPropProblemArray** problems);
    /// The tags of the names, created when new. The caller frees `tags` with FreeBuffer.
    HRESULT GetIDsFromNames(IMAPIProp* item, ULONG count, MAPINAMEID** names, SPropTagArray*& tags);
    HRESULT SaveChanges(IMAPIProp* item, bool keepOpen);
    HRESULT GetMessageClass(IMAPIProp* item, QString& messageClass);
    /// Sent clears MSGFLAG_UNSENT; not sent sets MSGFLAG_UNSENT and MSGFLAG_UNMODIFIED.
    HRESULT SetSentState(IMessage* message, bool sent);
    /// Only in the Outbox folder; E_FAIL elsewhere.
    HRESULT SubmitMessage(IMessage* message);

    // Items of the current folder.

    HRESULT OpenEntry(const syncmodel::CByteStream& entryID,
                      platform::ComponentPtr<IMessage>& message);
    /// A new message of the class; an "IPM.Note" of the Outbox is filed to go to Sent Items.
    HRESULT CreateMessage(platform::ComponentPtr<IMessage>& message, const QString& messageClass);
    HRESULT DeleteFolderMessage(const syncmodel::CByteStream& entryID);
    HRESULT GetFolderEntryID(syncmodel::CByteStream& entryID);
    /// The messages of the current folder, by class prefix when given: those modified at or
    /// after `changedSince` (all without it) are changed, the others unchanged and also listed
    /// as read or unread. A message delivered before `notBefore` is left out. The lists are
    /// created at their first element and belong to the caller.
    HRESULT GetAllEntryIDsFromFolder(std::unique_ptr<CByteStreamPtrArray>& changed,
                                     std::unique_ptr<CByteStreamPtrArray>& unchanged,
                                     const QString* classPrefix,
                                     const syncmodel::CDateTime* changedSince,
                                     const syncmodel::CDateTime* notBefore,
                                     CByteStreamPtrArray* read, CByteStreamPtrArray* unread);
    /// Gives every calendar item of the current folder without the recurring mark the mark
    /// false.
    HRESULT RepairMessages(const QString* messageClass);

    // Items of any opened store.

    HRESULT GetParentFolderEntryID(const syncmodel::CByteStream& entryID,
                                   syncmodel::CByteStream& parentID);
    HRESULT DeleteMessage(const syncmodel::CByteStream& entryID);
    HRESULT MoveMessage(const syncmodel::CByteStream& entryID,
                        const syncmodel::CByteStream& sourceFolderID,
                        const syncmodel::CByteStream& destinationFolderID);
    /// 0 when the two name one object, 1 when not.
    HRESULT CompareEntryIDs(const syncmodel::CByteStream& id1, const syncmodel::CByteStream& id2);

    // Addresses and recipients.

    HRESULT CreateOneOffEmailEntryID(const QString& name, const QString& address,
                                     const QString& addressType, syncmodel::CByteStream& entryID,
                                     bool unicode);
    /// The primary SMTP address of a name or address of the address book; `smtpAddress` is
    /// written only when one was found.
    HRESULT ResolveSMTPAddress(const QString* nameOrAddress, QString& smtpAddress);
    /// The recipients of one type, "name <address>" each, joined with "; ".
    HRESULT GetRecipients(IMessage* message, ULONG recipientType, QString& text);
    HRESULT GetReportText(IMessage* message, QString& text);
    /// Adds the recipients of a ";"-separated list; those that cannot be made entries are left
    /// out.
    HRESULT SetSpecificRecipients(IMessage* message, ULONG recipientType, const QString& list);
    HRESULT RemoveRecipients(IMessage* message, ULONG recipientType);

    // Attachments, as ATTACH properties.

    HRESULT GetAttachmentsSize(IMessage* message, ULONG& size);
    HRESULT ReadAttachments(IMessage* message, syncmodel::CvPropertyArray* properties);
    /// Each ATTACH property replaces the attachment of its name, adds one, or without bytes
    /// removes it. The caller saves the message.
    HRESULT WriteAttachments(IMessage* message, const syncmodel::CvPropertyArray* properties);

    // The contact picture.

    HRESULT FindContactPicture(IMAPITable* attachments, ULONG& number);
    HRESULT GetPictureB64(IMessage* contact, QString& base64);
    /// `hasPictureTag` is the contact's mapped has-picture property. The caller saves.
    HRESULT SetPictureB64(IMessage* contact, const QString& base64, ULONG hasPictureTag);

    // Browsing a profile.

    /// The profiles of the user and the index of the default one (-1 when none); also without
    /// a session.
    HRESULT GetProfiles(QStringList& profiles, int& defaultIndex);
    HRESULT GetMessageStores(std::unique_ptr<CMapiProfileHierarchy>& hierarchy);
    HRESULT GetSubFolders(const syncmodel::CByteStream& storeID,
                          const syncmodel::CByteStream& folderID, CMapiFolderTreeArray& folders);
    HRESULT GetProfileDefaults(std::unique_ptr<CMapiProfileDefaults>& defaults);

    // What the browsing needs of the binding.

    IMAPISession* GetSession() const { return m_pSession; }
    MAPIADMINPROFILES_FUNCTION* GetAdminProfilesFunction() const { return m_pAdminProfiles; }
    CHeapArray& GetHeap() { return m_Heap; }

private:
    HRESULT bindEntryPoints();
    void clearEntryPoints();
    void pause() const;
    void waitForProfileDialogs() const;
    CMapiFolder* openFolderInStore(CMapiMessageStore& store, const syncmodel::CByteStream& folderID,
                                   std::uint16_t kind, HRESULT& result);
    HRESULT openMessageStore(const syncmodel::CByteStream& storeID, CMapiMessageStore*& store);
    IMAPIFolder* currentFolderInterface() const;
    HRESULT openAddressBook();
    void adoptFolderUnicode();
    /// Keeps what `folder` tells of its listing that failed with `result`.
    void takeListingFailure(IMAPIFolder& folder, HRESULT result);

    MAPIALLOCATEBUFFER_FUNCTION* m_pAllocateBuffer = nullptr;
    MAPIALLOCATEMORE_FUNCTION* m_pAllocateMore = nullptr;
    MAPIFREEBUFFER_FUNCTION* m_pFreeBuffer = nullptr;
    CHeapArray m_Heap;
    bool m_bLoggedOn = false;
    bool m_bInitialised = false;
    bool m_bUnicode = false;
    std::optional<platform::Library> m_Library;
    IMAPISession* m_pSession = nullptr;
    platform::ComponentPtr<IAddrBook> m_pAddressBook;
    MAPILOGONEX_FUNCTION* m_pLogonEx = nullptr;
    MAPIINIT_FUNCTION* m_pInitialize = nullptr;
    MAPIUNINIT_FUNCTION* m_pUninitialize = nullptr;
    MAPIADMINPROFILES_FUNCTION* m_pAdminProfiles = nullptr;
    ULRELEASE_FUNCTION* m_pRelease = nullptr;
    FREEPROWS_FUNCTION* m_pFreeRows = nullptr;
    FREEPADRLIST_FUNCTION* m_pFreeAdrList = nullptr;
    CMapiFolder* m_pCurrentFolder = nullptr;
    CMapiMessageStoreArray m_Stores;
    std::uint32_t m_nPauseMilliseconds = 0;
    bool m_bReleaseSession = false;
    QString m_LastError;
    std::optional<MapiFailure> m_ListingFailure;
};

} // namespace mapi
