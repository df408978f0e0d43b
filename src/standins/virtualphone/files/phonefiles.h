#pragma once

#include "phone/phonepath.h"
#include "phone/result.h"
#include "virtualphone/core/phonelink.h"
#include "virtualphone/files/memoryusage.h"

#include "platform/diskspace.h"
#include "platform/filedescriptor.h"

#include <QFileInfo>

#include <functional>
#include <memory>
#include <optional>

#include <sys/stat.h>

namespace virtualphone {

/// Something that exists in a phone's file system.
struct Node
{
    QString name;
    QFileInfo info;                 ///< Empty for the root.
    const Memory* memory = nullptr; ///< Null for the root. Valid as long as the PhoneFiles.
    bool isMemory = false;

    bool isRoot() const { return !memory; }
    bool isFolder() const { return isRoot() || info.isDir(); }
};

/// A folder found before and held open, so that what is done in it does not look for it again by
/// its path, with what stood at its place when it was last looked at.
struct HeldFolder
{
    Node node;
    std::shared_ptr<const platform::FileDescriptor> descriptor;
    struct stat status = {};
};

/// A file or folder that the phone shows in a held folder, as one look at it found it.
struct HeldChild
{
    QString name;
    struct stat status = {};

    bool isFolder() const { return S_ISDIR(status.st_mode); }
};

struct MemoryUse
{
    qint64 free = 0;
    qint64 total = 0;
};

/// A file about to be written to the phone. The room that it takes counts as used from the start,
/// so that files written side by side cannot together hold more than the memory has; the room is
/// given back unless the file is written in the end.
class Placement
{
public:
    Placement(QString path, std::optional<MemoryUsage> usage, qint64 growth);
    /// As `name` in a held folder; `replaced` holds the permissions of the file that it replaces.
    Placement(const HeldFolder& folder, const QString& name, std::optional<mode_t> replaced,
              std::optional<MemoryUsage> usage, qint64 growth);
    Placement(Placement&& other) noexcept;
    Placement& operator=(Placement&&) = delete;
    ~Placement();

    /// Where the file is to be written.
    const QString& path() const { return m_path; }
    /// The name in its folder, as the phone has it where a file of that name but for case exists.
    QString name() const;
    /// The held folder that the file is to be written in; null for a placement by path.
    const std::shared_ptr<const platform::FileDescriptor>& folder() const { return m_folder; }
    /// The permissions of the file that it replaces; none for a new file, or one placed by path.
    std::optional<mode_t> replaced() const { return m_replaced; }
    /// The file is written, and keeps its room.
    void written() { m_written = true; }

private:
    QString m_path;
    std::shared_ptr<const platform::FileDescriptor> m_folder;
    std::optional<mode_t> m_replaced;
    std::optional<MemoryUsage> m_usage; ///< None on a memory that is as large as its disk.
    qint64 m_growth = 0;
    bool m_written = false;
};

/// A phone's files, kept in the folders of its memories. Names are matched without regard to case.
/// No path leads out of a memory: ".." names nothing, and links and special files do not exist.
class PhoneFiles
{
public:
    explicit PhoneFiles(PhoneLink::State state);

    const PhoneState& state() const { return *m_state; }

    /// Whether the phone shows a file or folder of that name that its memory's folder holds:
    /// wider than PhonePath::isValidName(), since a memory may be a folder full of the user's
    /// files.
    static bool isShownName(const QString& name);

    std::optional<Node> findFolder(const phone::PhonePath& path) const;
    phone::Result<Node> findFile(const phone::PhonePath& folder, const QString& name) const;
    /// With an empty name, `parent` itself.
    phone::Result<Node> findFolder(const phone::PhonePath& parent, const QString& name) const;
    /// The file or folder of that name, matched without regard to case, in a folder found before.
    std::optional<Node> findChild(const Node& folder, const QString& name) const;
    /// The same in a held folder: each look at a name is one, relative to the folder.
    std::optional<HeldChild> findChild(const HeldFolder& folder, const QString& name) const;
    /// The memory of that drive as the phone has it now; null when it has none.
    const Memory* memoryOn(const QString& drive) const;
    /// In the order of their names; the root's in the order of the memories. A folder whose
    /// files cannot be listed has none.
    std::vector<Node> children(const Node& folder) const;
    /// The same, but ESARV_FOLDER_NO_PERMISSION for a folder whose files cannot be listed: for a
    /// walk that copies or deletes by what it finds, which must not take such a folder for empty.
    phone::Result<std::vector<Node>> readChildren(const Node& folder) const;

    MemoryUse use(const Memory& memory) const;

    phone::Code createFolder(const phone::PhonePath& parent, const QString& name) const;
    phone::Code removeFolder(const Node& folder, bool withContents) const;
    phone::Code removeFile(const Node& file) const;
    phone::Code rename(const phone::PhonePath& parent, const Node& node,
                       const QString& newName) const;

    // The same in a held folder, at `path` on the phone: each a call relative to the folder, so
    // that what is done is done where the folder was found, never through a link or a folder put
    // in its place since. `child` is what findChild() found in it.
    phone::Code createFolder(const HeldFolder& parent, const phone::PhonePath& path,
                             const QString& name) const;
    /// Only an empty folder.
    phone::Code removeFolder(const HeldFolder& parent, const HeldChild& child) const;
    phone::Code removeFile(const HeldFolder& parent, const HeldChild& child) const;
    phone::Code rename(const HeldFolder& parent, const phone::PhonePath& path,
                       const HeldChild& child, const QString& newName) const;

    /// Where a file of `size` bytes may be stored under that name, with its room taken.
    phone::Result<Placement> placeFile(const phone::PhonePath& folder, const QString& name,
                                       qint64 size, bool overwrite) const;
    /// The same in `parent`, a folder found before at `folder`.
    phone::Result<Placement> placeFile(const Node& parent, const phone::PhonePath& folder,
                                       const QString& name, qint64 size, bool overwrite) const;
    /// The same in a held folder, for a file to be written in it (platform::StagedFile).
    phone::Result<Placement> placeFile(const HeldFolder& parent, const phone::PhonePath& folder,
                                       const QString& name, qint64 size, bool overwrite) const;

private:
    /// The child of exactly that name, if it is a file or folder that the phone shows.
    std::optional<Node> existingChild(const Node& folder, const QString& name) const;
    /// `occupied` tells whether anything has exactly that name, a link or a special file too.
    std::optional<HeldChild> findChild(const HeldFolder& folder, const QString& name,
                                       bool& occupied) const;
    /// The record of what is used of `memory`; none when the memory is as large as its disk.
    std::optional<MemoryUsage> usageOf(const Memory& memory) const;
    /// Whether `growth` bytes more fit in `folder`'s memory; on a memory of limited capacity,
    /// they are taken.
    bool hasRoom(const Node& folder, qint64 growth) const;
    /// `disk` answers the room of the folder's disk.
    bool hasRoom(const Memory& memory, qint64 growth,
                 const std::function<std::optional<platform::DiskSpace>()>& disk) const;
    phone::Code removeFolderWithContents(const Node& folder) const;

    PhoneLink::State m_state;
};

} // namespace virtualphone
