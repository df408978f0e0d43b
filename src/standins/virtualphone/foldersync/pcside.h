#pragma once

#include "virtualphone/foldersync/folderside.h"

#include "platform/keptfolder.h"

#include <memory>
#include <mutex>
#include <optional>

#include <sys/stat.h>
#include <sys/types.h>

namespace virtualphone::foldersync {

/// A folder of the PC, named by an absolute path.
class PcSide : public FolderSide
{
public:
    /// Null for an empty or relative path, or one with "." or "..".
    static std::unique_ptr<PcSide> create(const QString& folder);

    const QString& root() const { return m_root; }

    QString diskFolder() const override;
    phone::Code check() const override;
    phone::Code list(const ListedEntry& take) const override;
    std::optional<SideEntry> describe(const QStringList& parts) const override;
    QString acceptName(const QString& name) const override;
    phone::Result<platform::FileDescriptor> openFile(const QStringList& parts) const override;
    phone::Result<std::unique_ptr<platform::StagedFile>> createFile(const QStringList& parts,
                                                                    qint64 bytes) const override;
    phone::Code removeFile(const QStringList& parts) const override;
    phone::Code makeFolder(const QStringList& parts) const override;
    phone::Code removeFolder(const QStringList& parts) const override;
    phone::Code rename(const QStringList& parts, const QString& newName) const override;
    void takeNamesChanged(platform::FileSystemFlushes& flushes) const override;
    phone::Code noRoom() const override { return phone::ESARV_NOT_ENOUGH_MEMORY; }
    phone::Code proceed() const override { return phone::SARV_OK; }

private:
    explicit PcSide(QString root);

    QString pathOf(const QStringList& parts) const;

    /// A name in the folder that holds it, opened from the root with no link followed, so that
    /// what is done to the name is done there even if a link is put in a folder's place meanwhile.
    struct Place
    {
        platform::FileDescriptor folder;
        QByteArray name;
        /// What an lstat of the name showed; nothing when there is nothing of that name.
        std::optional<struct stat> status;
    };
    /// Nothing when a name could lead out of the folder, or a folder on the way is missing.
    std::optional<Place> placeOf(const QStringList& parts) const;

    platform::FileDescriptor openFolder(const QStringList& folder) const;
    /// A name in the open folder was made, renamed or removed: `code` tells whether it was.
    phone::Code namesChangedIn(int folder, phone::Code code) const;

    QString m_root;
    mutable std::mutex m_openLock;
    /// The folder that the last file read or written lay in. A file to be written goes into it only
    /// while the same folder stands at its path, so that one renamed, removed or replaced by a link
    /// during the run is looked for anew, and what is written goes where the look found it.
    mutable platform::KeptFolder m_openFolder;
    mutable std::mutex m_namesLock;
    mutable platform::FileSystemFlushes m_namesChanged;
};

} // namespace virtualphone::foldersync
