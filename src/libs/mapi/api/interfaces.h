#pragma once

// The objects of the messaging interface: session, stores, folders, messages, attachments,
// tables, the address book and profile administration. Every object is reference-counted; what
// an operation hands out carries one reference for the caller. Memory that an operation hands
// out (values, rows, tag arrays, problem arrays, entry identifiers) is the caller's to free with
// MAPIFreeBuffer, a row set with FreeProws.
//
// A `uiParam` is a parent window for dialogs and is never used here; `progress` likewise.

#include "mapi/api/types.h"

#include "platform/component.h"
#include "platform/storage/stream.h"

namespace mapi {

class IMAPITable;
class IMessage;
class IAttach;
class IMsgStore;
class IAddrBook;

/// The properties of an object.
class IMAPIProp : public platform::IComponent
{
public:
    static constexpr platform::Guid kInterfaceId =
        platform::Guid::of("{00020303-0000-0000-C000-000000000046}");

    /// Makes the changes lasting; KEEP_OPEN_READWRITE keeps the object usable for more.
    virtual HRESULT SaveChanges(ULONG flags) = 0;
    /// The values of the tags in their order (every property with null tags). A tag of type
    /// PT_UNSPECIFIED takes the property's own type; a missing one answers PT_ERROR with
    /// MAPI_E_NOT_FOUND, and the call then MAPI_W_ERRORS_RETURNED. With MAPI_UNICODE texts come
    /// back as PT_UNICODE, else as PT_STRING8.
    virtual HRESULT GetProps(const SPropTagArray* tags, ULONG flags, ULONG* count,
                             SPropValue** values) = 0;
    /// A property as a stream (`interfaceId` platform::IStream::kInterfaceId); MAPI_CREATE and
    /// MAPI_MODIFY to write it, an embedded message as IMessage.
    virtual HRESULT OpenProperty(ULONG tag, const platform::Guid& interfaceId,
                                 ULONG interfaceOptions, ULONG flags,
                                 platform::IComponent** object) = 0;
    /// Values that cannot be set are listed in `problems` (which may be null); the others are.
    virtual HRESULT SetProps(ULONG count, const SPropValue* values,
                             SPropProblemArray** problems) = 0;
    virtual HRESULT DeleteProps(const SPropTagArray* tags, SPropProblemArray** problems) = 0;
    /// The store's tags of the named properties; with MAPI_CREATE new names get a tag,
    /// without it an unknown name gives PT_ERROR and MAPI_W_ERRORS_RETURNED.
    virtual HRESULT GetIDsFromNames(ULONG count, MAPINAMEID** names, ULONG flags,
                                    SPropTagArray** tags) = 0;
    /// What the object knows of its call that last failed with `result`: a MAPIERROR, whose
    /// texts are wide and need MAPI_UNICODE (else MAPI_E_BAD_CHARWIDTH), or null when it knows
    /// nothing of that failure. Calls of a container (GetContentsTable, OpenEntry) tell it too.
    virtual HRESULT GetLastError(HRESULT result, ULONG flags, MAPIERROR** error) = 0;

protected:
    ~IMAPIProp() = default;
};

/// Rows of a view of objects: a folder's contents or sub-folders, recipients, attachments,
/// stores, profiles.
class IMAPITable : public platform::IComponent
{
public:
    static constexpr platform::Guid kInterfaceId =
        platform::Guid::of("{00020301-0000-0000-C000-000000000046}");

    virtual HRESULT SetColumns(const SPropTagArray* tags, ULONG flags) = 0;
    /// Rows that do not pass the restriction leave the view; null lifts it. The position goes
    /// back to the start.
    virtual HRESULT Restrict(const SRestriction* restriction, ULONG flags) = 0;
    virtual HRESULT SeekRow(ULONG bookmark, std::int32_t rowCount, std::int32_t* rowsSought) = 0;
    /// Up to `rowCount` rows from the position, which moves past them; none at the end.
    virtual HRESULT QueryRows(std::int32_t rowCount, ULONG flags, SRowSet** rows) = 0;
    virtual HRESULT GetRowCount(ULONG flags, ULONG* count) = 0;

protected:
    ~IMAPITable() = default;
};

/// A folder or an address book container.
class IMAPIContainer : public IMAPIProp
{
public:
    static constexpr platform::Guid kInterfaceId =
        platform::Guid::of("{0002030B-0000-0000-C000-000000000046}");

    virtual HRESULT GetContentsTable(ULONG flags, IMAPITable** table) = 0;
    virtual HRESULT GetHierarchyTable(ULONG flags, IMAPITable** table) = 0;
    /// `type` receives the object type (MAPI_FOLDER, MAPI_MESSAGE, ...).
    virtual HRESULT OpenEntry(ULONG size, const ENTRYID* entryId, const platform::Guid* interfaceId,
                              ULONG flags, ULONG* type, platform::IComponent** object) = 0;

protected:
    ~IMAPIContainer() = default;
};

class IMAPIFolder : public IMAPIContainer
{
public:
    static constexpr platform::Guid kInterfaceId =
        platform::Guid::of("{0002030C-0000-0000-C000-000000000046}");

    /// A new message, stored with its first SaveChanges.
    virtual HRESULT CreateMessage(const platform::Guid* interfaceId, ULONG flags,
                                  IMessage** message) = 0;
    /// With MESSAGE_MOVE the messages leave this folder and keep their entry identifiers.
    virtual HRESULT CopyMessages(const ENTRYLIST* messages, const platform::Guid* interfaceId,
                                 void* destination, ULONG uiParam, void* progress, ULONG flags) = 0;
    virtual HRESULT DeleteMessages(const ENTRYLIST* messages, ULONG uiParam, void* progress,
                                   ULONG flags) = 0;

protected:
    ~IMAPIFolder() = default;
};

class IMsgStore : public IMAPIProp
{
public:
    static constexpr platform::Guid kInterfaceId =
        platform::Guid::of("{00020306-0000-0000-C000-000000000046}");

    virtual HRESULT OpenEntry(ULONG size, const ENTRYID* entryId, const platform::Guid* interfaceId,
                              ULONG flags, ULONG* type, platform::IComponent** object) = 0;
    /// The folder that receives messages of the class (or of its nearest parent class).
    virtual HRESULT GetReceiveFolder(const char16_t* messageClass, ULONG flags, ULONG* size,
                                     ENTRYID** entryId, char16_t** explicitClass) = 0;

protected:
    ~IMsgStore() = default;
};

class IMessage : public IMAPIProp
{
public:
    static constexpr platform::Guid kInterfaceId =
        platform::Guid::of("{00020307-0000-0000-C000-000000000046}");

    virtual HRESULT GetAttachmentTable(ULONG flags, IMAPITable** table) = 0;
    virtual HRESULT OpenAttach(ULONG number, const platform::Guid* interfaceId, ULONG flags,
                               IAttach** attachment) = 0;
    /// A new attachment and its number, kept with the attachment's SaveChanges.
    virtual HRESULT CreateAttach(const platform::Guid* interfaceId, ULONG flags, ULONG* number,
                                 IAttach** attachment) = 0;
    virtual HRESULT DeleteAttach(ULONG number, ULONG uiParam, void* progress, ULONG flags) = 0;
    virtual HRESULT GetRecipientTable(ULONG flags, IMAPITable** table) = 0;
    /// MODRECIP_ADD adds the entries; MODRECIP_REMOVE removes the rows named by their PR_ROWID.
    virtual HRESULT ModifyRecipients(ULONG flags, const ADRLIST* recipients) = 0;
    /// Saves and sends the message: it loses MSGFLAG_UNSENT and moves into the folder of its
    /// PR_SENTMAIL_ENTRYID.
    virtual HRESULT SubmitMessage(ULONG flags) = 0;
    /// Sets MSGFLAG_READ, or clears it with CLEAR_READ_FLAG, and stores that at once.
    virtual HRESULT SetReadFlag(ULONG flags) = 0;

protected:
    ~IMessage() = default;
};

class IAttach : public IMAPIProp
{
public:
    static constexpr platform::Guid kInterfaceId =
        platform::Guid::of("{00020308-0000-0000-C000-000000000046}");

protected:
    ~IAttach() = default;
};

/// A person of an address book.
class IMailUser : public IMAPIProp
{
public:
    static constexpr platform::Guid kInterfaceId =
        platform::Guid::of("{0002030A-0000-0000-C000-000000000046}");

protected:
    ~IMailUser() = default;
};

/// A container of an address book, whose entries can be made and removed.
class IABContainer : public IMAPIContainer
{
public:
    static constexpr platform::Guid kInterfaceId =
        platform::Guid::of("{0002030D-0000-0000-C000-000000000046}");

    /// A new entry from a template of the container; stored with its SaveChanges.
    virtual HRESULT CreateEntry(ULONG templateSize, const ENTRYID* templateId, ULONG flags,
                                IMAPIProp** entry) = 0;
    virtual HRESULT DeleteEntries(const ENTRYLIST* entries, ULONG flags) = 0;

protected:
    ~IABContainer() = default;
};

class IAddrBook : public IMAPIProp
{
public:
    static constexpr platform::Guid kInterfaceId =
        platform::Guid::of("{00020309-0000-0000-C000-000000000046}");

    virtual HRESULT OpenEntry(ULONG size, const ENTRYID* entryId, const platform::Guid* interfaceId,
                              ULONG flags, ULONG* type, platform::IComponent** object) = 0;
    /// An entry identifier that holds the address itself.
    virtual HRESULT CreateOneOff(const char16_t* name, const char16_t* addressType,
                                 const char16_t* address, ULONG flags, ULONG* size,
                                 ENTRYID** entryId) = 0;
    /// Replaces each entry's values by the resolved recipient's; MAPI_E_NOT_FOUND when one
    /// cannot be resolved, MAPI_E_AMBIGUOUS_RECIP when it names several. Texts are wide with
    /// MAPI_UNICODE, else 8-bit.
    virtual HRESULT ResolveName(ULONG uiParam, ULONG flags, const char16_t* title,
                                ADRLIST* recipients) = 0;
    /// The personal address book's container.
    virtual HRESULT GetPAB(ULONG* size, ENTRYID** entryId) = 0;

protected:
    ~IAddrBook() = default;
};

class IMAPISession : public platform::IComponent
{
public:
    static constexpr platform::Guid kInterfaceId =
        platform::Guid::of("{00020300-0000-0000-C000-000000000046}");

    /// PR_ENTRYID, PR_DISPLAY_NAME and PR_DEFAULT_STORE of each store of the profile.
    virtual HRESULT GetMsgStoresTable(ULONG flags, IMAPITable** table) = 0;
    virtual HRESULT OpenMsgStore(ULONG uiParam, ULONG size, const ENTRYID* entryId,
                                 const platform::Guid* interfaceId, ULONG flags,
                                 IMsgStore** store) = 0;
    /// An entry of any store of the session.
    virtual HRESULT OpenEntry(ULONG size, const ENTRYID* entryId, const platform::Guid* interfaceId,
                              ULONG flags, ULONG* type, platform::IComponent** object) = 0;
    /// `same` receives 1 when the two identifiers name one object.
    virtual HRESULT CompareEntryIDs(ULONG size1, const ENTRYID* entryId1, ULONG size2,
                                    const ENTRYID* entryId2, ULONG flags, ULONG* same) = 0;
    virtual HRESULT OpenAddressBook(ULONG uiParam, const platform::Guid* interfaceId, ULONG flags,
                                    IAddrBook** book) = 0;
    /// Ends the session; the object answers MAPI_E_NOT_READY afterwards.
    virtual HRESULT Logoff(ULONG uiParam, ULONG flags, ULONG reserved) = 0;

protected:
    ~IMAPISession() = default;
};

/// The profiles of the user.
class IProfAdmin : public platform::IComponent
{
public:
    static constexpr platform::Guid kInterfaceId =
        platform::Guid::of("{0002031C-0000-0000-C000-000000000046}");

    /// PR_DISPLAY_NAME and PR_DEFAULT_PROFILE of each profile.
    virtual HRESULT GetProfileTable(ULONG flags, IMAPITable** table) = 0;

protected:
    ~IProfAdmin() = default;
};

} // namespace mapi
