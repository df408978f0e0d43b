#pragma once

#include "phone/api/foldersync.h"
#include "virtualphone/core/family.h"
#include "virtualphone/core/listenerlist.h"
#include "virtualphone/foldersync/folderside.h"

#include <mutex>

namespace virtualphone::foldersync {

/// A folder-sync handle: the listeners of its runs.
class FolderSyncSession : public HandleObject
{
public:
    ListenerList<phone::IFolderSyncNotify*> notifiers;
    ListenerList<phone::IFolderSyncFileFilter*> folderFilters;
    ListenerList<phone::IFolderSyncFileFilter*> fileFilters;
    ListenerList<phone::IFolderSyncConflictResolver*> resolvers;
    /// Held by the run; a second one waits.
    std::mutex running;

    void close() override;
};

/// One of the two folders of a run, and the listeners asked before its files are deleted.
class FolderSyncItem : public HandleObject
{
public:
    FolderSyncItem(std::uint32_t kind, std::unique_ptr<FolderSide> side, QString serial,
                   QString folder);

    std::uint32_t kind() const { return m_kind; }
    const FolderSide& side() const { return *m_side; }
    /// The phone's serial, or empty for a PC folder.
    const QString& serial() const { return m_serial; }
    const QString& folder() const { return m_folder; }

    ListenerList<phone::IFolderSyncPreDeleteAction*> filePreDelete;
    ListenerList<phone::IFolderSyncPreDeleteAction*> folderPreDelete;

    void close() override;

private:
    const std::uint32_t m_kind;
    const std::unique_ptr<FolderSide> m_side;
    const QString m_serial;
    const QString m_folder;
};

} // namespace virtualphone::foldersync
