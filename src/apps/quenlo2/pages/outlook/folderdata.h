#pragma once

#include "syncmodel/bytes/bytestream.h"

#include <QString>

#include <cstdint>
#include <vector>

namespace quenlo2 {

/// One entry of the folder browser's tree: a message store (parent index −1) or a folder. A
/// store's folder entry identifier is that of the top of its personal folders.
class CFolderData
{
public:
    syncmodel::CByteStream m_StoreEntryID;
    syncmodel::CByteStream m_FolderEntryID;
    /// Copied with the entry; the pages never fill it.
    syncmodel::CByteStream m_SpareEntryID;
    QString m_strDisplayName;
    /// Upper-cased ("IPF.APPOINTMENT"); empty for a store.
    QString m_strContainerClass;
    std::int32_t m_nParentIndex = -1;
    /// Filled by the dialog that asked for the choice.
    QString m_strPath;
};

/// The entries that one folder browser showed; an entry's index is its identity in the tree.
class CFolderDataArray
{
public:
    int GetSize() const { return int(m_entries.size()); }
    /// The new entry's index.
    int Add(const CFolderData& entry);
    const CFolderData& GetAt(int index) const { return m_entries.at(std::size_t(index)); }
    void RemoveAll() { m_entries.clear(); }

    /// The display names from the store down to the entry, joined by backslashes: "Personal
    /// Folders\Contacts\Family". Empty for an index outside the list.
    QString GetFolderPath(int index) const;

private:
    std::vector<CFolderData> m_entries;
};

} // namespace quenlo2
