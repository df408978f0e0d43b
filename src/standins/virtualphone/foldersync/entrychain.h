#pragma once

#include "phone/api/foldersync.h"
#include "virtualphone/foldersync/folderside.h"

#include <deque>
#include <string>

namespace virtualphone::foldersync {

/// The record of a file or folder that a listener is asked about, with the records of the
/// folders that hold it.
class EntryChain
{
public:
    explicit EntryChain(const SideEntry& entry);
    Q_DISABLE_COPY_MOVE(EntryChain)

    const phone::FolderSyncEntry* entry() const { return &m_entries.back(); }

private:
    std::deque<std::u16string> m_texts;
    std::deque<phone::FolderSyncEntry> m_entries;
};

/// The layer's form of a relative path: "\Photos\a.jpg".
std::u16string relativePath(const QStringList& parts);

} // namespace virtualphone::foldersync
