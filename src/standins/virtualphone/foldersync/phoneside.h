#pragma once

#include "phone/phonepath.h"
#include "virtualphone/files/phonefiles.h"
#include "virtualphone/foldersync/folderside.h"

#include <QHash>

#include <memory>
#include <mutex>

#include <sys/stat.h>
#include <sys/types.h>

namespace virtualphone::foldersync {

/// A folder on a phone, below one of its memories.
class PhoneSide : public FolderSide
{
public:
    /// The folder must name a memory and be valid; the phone must be plugged in.
    static phone::Result<std::unique_ptr<PhoneSide>> open(const QString& serial,
                                                          const QString& folder);

    const QString& serial() const { return m_link->serial(); }
    const phone::PhonePath& root() const { return m_root; }

    QString diskFolder() const override;
    phone::Code check() const override;
    phone::Code list(const ListedEntry& take) const override;
    std::optional<SideEntry> describe(const QStringList& parts) const override;
    QString acceptName(const QString& name) const override;
    phone::Result<platform::FileDescriptor> openFile(const QStringList& parts) const override;
    phone::Result<std::unique_ptr<platform::StagedFile>> createFile(const QStringList& parts,
                                                                    qint64 bytes) const override;
    void committed(platform::StagedFile& file) const override;
    phone::Code removeFile(const QStringList& parts) const override;
    phone::Code makeFolder(const QStringList& parts) const override;
    phone::Code removeFolder(const QStringList& parts) const override;
    phone::Code rename(const QStringList& parts, const QString& newName) const override;
    void takeNamesChanged(platform::FileSystemFlushes& flushes) const override;
    phone::Code noRoom() const override { return phone::ESARV_MEMORY_FULL; }
    phone::Code proceed() const override;

private:
    PhoneSide(std::shared_ptr<PhoneLink> link, phone::PhonePath root);

    /// A folder found during the run, and what stood at its place on the disk then.
    struct FoundFolder
    {
        QString path;
        QString name;
        QString drive;
        QString memoryFolder; ///< As the phone named its memory's folder then.
        bool isMemory = false;
        dev_t device = 0;
        ino_t inode = 0;
    };

    /// A folder as it stands now: what an lstat of it showed just now.
    struct SeenFolder
    {
        Node node;
        struct stat status = {};
    };

    /// The folder that the last file was looked for or written in, held open.
    struct OpenFolder
    {
        QString key;
        std::shared_ptr<const platform::FileDescriptor> descriptor;
        dev_t device = 0;
        ino_t inode = 0;
    };

    PhoneFiles files() const { return PhoneFiles(m_link->state()); }
    phone::PhonePath pathOf(const QStringList& parts) const;
    /// The folder below the root, found once and then again only while the same folder stands at
    /// its place, so that one removed, renamed or replaced during the run is looked for anew.
    std::optional<Node> folderAt(const PhoneFiles& phoneFiles, const QStringList& parts) const;
    /// The same, with what stands at its place now; never the phone's root.
    std::optional<SeenFolder> seenFolderAt(const PhoneFiles& phoneFiles,
                                           const QStringList& parts) const;
    /// The same, held open: a file's path is then walked once, by the look at its folder, and
    /// what is done in the folder is done where that look found it, never through a link or a
    /// folder put in its place since.
    std::optional<HeldFolder> heldFolderAt(const PhoneFiles& phoneFiles,
                                           const QStringList& parts) const;
    /// A name in the folder that holds it, held open, and what the phone shows of that name there.
    struct HeldPlace
    {
        HeldFolder folder;
        phone::PhonePath path; ///< The folder's.
        std::optional<HeldChild> child;
    };
    /// Nothing when the folder that holds `parts` is not found.
    std::optional<HeldPlace> heldPlaceOf(const PhoneFiles& phoneFiles,
                                         const QStringList& parts) const;
    std::optional<Node> findFolderAt(const PhoneFiles& phoneFiles, const QStringList& parts) const;
    /// A name in the held folder was made, renamed or removed: `code` tells whether it was.
    phone::Code namesChangedIn(const HeldFolder& folder, phone::Code code) const;
    std::optional<SeenFolder> stillThere(const PhoneFiles& phoneFiles,
                                         const FoundFolder& found) const;
    std::optional<SeenFolder> remember(const QString& key, const Node& folder) const;
    /// With what an lstat of the folder showed.
    void remember(const QString& key, const Node& folder, const struct stat& status) const;
    /// The folder of `key` as it was seen, open: the one held when it is that folder still.
    std::shared_ptr<const platform::FileDescriptor> openFolder(const QString& key,
                                                               const SeenFolder& folder) const;

    std::shared_ptr<PhoneLink> m_link;
    phone::PhonePath m_root;
    mutable std::mutex m_foundLock;
    /// By the keys of their parts.
    mutable QHash<QString, FoundFolder> m_found;
    mutable OpenFolder m_open;
    mutable std::mutex m_namesLock;
    mutable platform::FileSystemFlushes m_namesChanged;
};

} // namespace virtualphone::foldersync
