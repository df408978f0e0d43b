#pragma once

#include "phone/api/foldersync.h"
#include "virtualphone/foldersync/folderside.h"

#include <deque>
#include <string>

namespace virtualphone::foldersync {

/// The record of a file or folder that a listener is asked about, with the records of the
/// folders that hold it. Pointed at entry after entry, it makes the folders' records again only
/// when the folder changes: a run asks about entries folder by folder.
class EntryChain
{
public:
    EntryChain() = default;
    explicit EntryChain(const SideEntry& entry) { point(entry); }
    Q_DISABLE_COPY_MOVE(EntryChain)

    /// The record of `entry`, valid until the chain is pointed at another.
    const phone::FolderSyncEntry* point(const SideEntry& entry);
    const phone::FolderSyncEntry* entry() const { return &m_leaf; }

private:
    void holdFolder(const QStringList& folder);

    /// The names of the folder whose records are held.
    QStringList m_folder;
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
