#pragma once

// What the browsing of a profile answers: its stores, the sub-folders of a folder, and the
// default store with its default folders. Byte arrays hold names in UTF-8 and container classes
// in the system code page. The caller owns what it is given.

#include "syncmodel/bytes/bytestream.h"
#include "syncmodel/vobject/ownedarray.h"

#include <cstdint>

namespace mapi {

/// One message store of the profile.
class CMapiMsgStoreTree
{
public:
    virtual ~CMapiMsgStoreTree() = default;

    bool m_bIsDefault = false;
    /// The top of the store's personal folders has sub-folders.
    bool m_bHasFolders = false;
    syncmodel::CByteStream m_StoreEntryID;
    /// The top of the personal folders; empty when the store has none.
    syncmodel::CByteStream m_RootEntryID;
    syncmodel::CByteStream m_DisplayName;
};

/// One folder of a store.
class CMapiFolderTree
{
public:
    virtual ~CMapiFolderTree() = default;

    bool m_bHasSubfolders = false;
    std::uint16_t m_nKind = 0;
    syncmodel::CByteStream m_StoreEntryID;
    syncmodel::CByteStream m_EntryID;
    syncmodel::CByteStream m_DisplayName;
    syncmodel::CByteStream m_ContainerClass;
};

/// One default folder of the default store, with its kind (FolderKind, mapifolder.h).
class CMapiDefaultFolder
{
public:
    virtual ~CMapiDefaultFolder() = default;

    syncmodel::CByteStream m_EntryID;
    /// Store name, the folders below the top of the personal folders and the folder's own name,
    /// joined by single backslashes.
    syncmodel::CByteStream m_Path;
    syncmodel::CByteStream m_ContainerClass;
    std::uint16_t m_nKind = 0;
};

class CMapiDefaultFolderArray : public syncmodel::COwnedArray<CMapiDefaultFolder>
{
public:
    /// The first default folder whose kind shares a bit with `kind`, or null.
    CMapiDefaultFolder* FindDefaultFolder(std::uint16_t kind) const;
};

/// The default store of the profile.
class CMapiProfileDefaults
{
public:
    virtual ~CMapiProfileDefaults() = default;

    syncmodel::CByteStream m_StoreEntryID;
    syncmodel::CByteStream m_DisplayName;
    CMapiDefaultFolderArray m_DefaultFolders;
};

using CMapiProfileHierarchy = syncmodel::COwnedArray<CMapiMsgStoreTree>;
using CMapiFolderTreeArray = syncmodel::COwnedArray<CMapiFolderTree>;

} // namespace mapi
