#pragma once

#include "phone/api/foldersync.h"
#include "virtualphone/foldersync/pairtable.h"

#include <deque>
#include <string>

namespace virtualphone::foldersync {

/// The record of a file or folder that a listener is asked about, as one side has it, with the
/// records of the folders that hold it. Pointed at pair after pair, it makes the folders' records
/// again only when the folder changes: a run asks about entries folder by folder.
class EntryChain
{
public:
    explicit EntryChain(const PairTable& pairs)
        : m_pairs(pairs)
    {}
    EntryChain(const PairTable& pairs, PairIndex pair, Where where)
        : m_pairs(pairs)
    {
        point(pair, where);
    }
    Q_DISABLE_COPY_MOVE(EntryChain)

    /// The record of the pair on that side, valid until the chain is pointed at another.
    const phone::FolderSyncEntry* point(PairIndex pair, Where where);
    const phone::FolderSyncEntry* entry() const { return &m_leaf; }

private:
    void holdFolder(PairIndex folder, Where where);

    const PairTable& m_pairs;
    /// The folder whose records are held, and the side whose names they have.
    PairIndex m_folder = kNoPair;
    Where m_side = Where::Source;
    bool m_holdsFolder = false;
    std::deque<std::u16string> m_texts;
    /// The synchronised folder's record, then one for each folder down to m_folder.
    std::deque<phone::FolderSyncEntry> m_folders;
    /// The folder text of what m_folder holds.
    const char16_t* m_inside = nullptr;
    std::u16string m_name;
    phone::FolderSyncEntry m_leaf;
};

/// The layer's form of a relative path: "\Photos\a.jpg".
std::u16string relativePath(const QStringList& parts);

} // namespace virtualphone::foldersync
