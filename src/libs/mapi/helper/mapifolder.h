#pragma once

#include "mapi/api/interfaces.h"

#include "syncmodel/bytes/bytestream.h"
#include "syncmodel/vobject/ownedarray.h"

#include <cstdint>

namespace mapi {

/// The data types a folder serves: the mask of the engine's folder settings.
namespace FolderKind {
inline constexpr std::uint16_t Appointments = 0x001;
inline constexpr std::uint16_t Events = 0x002;
inline constexpr std::uint16_t Anniversaries = 0x004;
inline constexpr std::uint16_t Todos = 0x008;
inline constexpr std::uint16_t Contacts = 0x010;
inline constexpr std::uint16_t Notes = 0x020;
inline constexpr std::uint16_t Inbox = 0x040;
inline constexpr std::uint16_t Outbox = 0x080;
inline constexpr std::uint16_t Drafts = 0x100;
inline constexpr std::uint16_t SentItems = 0x200;
inline constexpr std::uint16_t DeletedItems = 0x400;
inline constexpr std::uint16_t Calendar = Appointments | Events | Anniversaries;
} // namespace FolderKind

/// One opened folder of a store. Releases its interface when deleted.
class CMapiFolder
{
public:
    CMapiFolder() = default;
    CMapiFolder(const CMapiFolder&) = delete;
    CMapiFolder& operator=(const CMapiFolder&) = delete;
    virtual ~CMapiFolder() = default;

    bool m_bUnicode = false;
    /// The container class holds "IMAP".
    bool m_bImap = false;
    std::uint16_t m_nKind = 0;
    syncmodel::CByteStream m_EntryID;
    platform::ComponentPtr<IMAPIFolder> m_pFolder;
};

class CMapiFolderArray : public syncmodel::COwnedArray<CMapiFolder>
{
public:
    /// The folder with that identifier, byte for byte, or null.
    CMapiFolder* FindByEntryID(const syncmodel::CByteStream& id) const;
    /// The first folder whose kind shares a bit with `mask`, or null.
    CMapiFolder* FindByKind(std::uint16_t mask) const;
};

/// One opened store and its opened folders. Releases its interface when deleted.
class CMapiMessageStore
{
public:
    CMapiMessageStore() = default;
    CMapiMessageStore(const CMapiMessageStore&) = delete;
    CMapiMessageStore& operator=(const CMapiMessageStore&) = delete;
    virtual ~CMapiMessageStore() = default;

    syncmodel::CByteStream m_EntryID;
    platform::ComponentPtr<IMsgStore> m_pStore;
    /// The store reports STORE_UNICODE_OK.
    bool m_bUnicode = false;
    CMapiFolderArray m_Folders;
};

class CMapiMessageStoreArray : public syncmodel::COwnedArray<CMapiMessageStore>
{
public:
    CMapiMessageStore* FindByEntryID(const syncmodel::CByteStream& id) const;
    /// The first folder with that identifier over the stores in order, or null.
    CMapiFolder* FindFolderByEntryID(const syncmodel::CByteStream& id) const;
    /// The first folder serving a kind of `mask`, stores and folders in the order opened.
    CMapiFolder* FindFolderByKind(std::uint16_t mask) const;
};

} // namespace mapi
