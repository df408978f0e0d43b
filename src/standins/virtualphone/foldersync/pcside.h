#pragma once

#include "virtualphone/foldersync/folderside.h"

#include <mutex>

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
    phone::Code noRoom() const override { return phone::ESARV_NOT_ENOUGH_MEMORY; }
    phone::Code proceed() const override { return phone::SARV_OK; }

private:
    explicit PcSide(QString root);

    QString pathOf(const QStringList& parts) const;
    /// Whether the folder that holds `parts` lies inside the root by no link.
    bool isReachable(const QStringList& parts) const;

    /// The folder that holds `parts`, opened from the root one level at a time, no link followed;
    /// kept for the files that follow in it.
    int folderOf(const QStringList& parts) const;
    platform::FileDescriptor openFolder(const QStringList& folder) const;

    QString m_root;
    mutable std::mutex m_openLock;
    /// The folder that the last file read lay in, and its names.
    mutable platform::FileDescriptor m_openFolder;
    mutable QStringList m_openFolderParts;
};

} // namespace virtualphone::foldersync
