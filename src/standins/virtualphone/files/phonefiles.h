#pragma once

#include "phone/phonepath.h"
#include "phone/result.h"
#include "virtualphone/core/phonelink.h"
#include "virtualphone/files/memoryusage.h"

#include <QFileInfo>

#include <optional>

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
    Placement(Placement&& other) noexcept;
    Placement& operator=(Placement&&) = delete;
    ~Placement();

    /// Where the file is to be written.
    const QString& path() const { return m_path; }
    /// The file is written, and keeps its room.
    void written() { m_written = true; }

private:
    QString m_path;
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

    /// Where a file of `size` bytes may be stored under that name, with its room taken.
    phone::Result<Placement> placeFile(const phone::PhonePath& folder, const QString& name,
                                       qint64 size, bool overwrite) const;
    /// The same in `parent`, a folder found before at `folder`.
    phone::Result<Placement> placeFile(const Node& parent, const phone::PhonePath& folder,
                                       const QString& name, qint64 size, bool overwrite) const;

private:
    /// The child of exactly that name, if it is a file or folder that the phone shows.
    std::optional<Node> existingChild(const Node& folder, const QString& name) const;
    /// The record of what is used of `memory`; none when the memory is as large as its disk.
    std::optional<MemoryUsage> usageOf(const Memory& memory) const;
    /// Whether `growth` bytes more fit in `folder`'s memory; on a memory of limited capacity,
    /// they are taken.
    bool hasRoom(const Node& folder, qint64 growth) const;
    phone::Code removeFolderWithContents(const Node& folder) const;

    PhoneLink::State m_state;
};

} // namespace virtualphone
