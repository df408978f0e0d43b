#pragma once

#include "phone/phonepath.h"
#include "phone/result.h"
#include "virtualphone/core/phonelink.h"

#include <QFileInfo>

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

/// A phone's files, kept in the folders of its memories. Names are matched without regard to case.
/// No path leads out of a memory: ".." names nothing, and links and special files do not exist.
class PhoneFiles
{
public:
    explicit PhoneFiles(PhoneLink::State state);

    const PhoneState& state() const { return *m_state; }

    std::optional<Node> findFolder(const phone::PhonePath& path) const;
    phone::Result<Node> findFile(const phone::PhonePath& folder, const QString& name) const;
    /// With an empty name, `parent` itself.
    phone::Result<Node> findFolder(const phone::PhonePath& parent, const QString& name) const;
    /// In the order of their names; the root's in the order of the memories.
    std::vector<Node> children(const Node& folder) const;

    MemoryUse use(const Memory& memory) const;

    phone::Code createFolder(const phone::PhonePath& parent, const QString& name) const;
    phone::Code removeFolder(const Node& folder, bool withContents) const;
    phone::Code removeFile(const Node& file) const;
    phone::Code rename(const phone::PhonePath& parent, const Node& node,
                       const QString& newName) const;

    /// The PC path at which a file of `size` bytes may be stored under that name. The room it
    /// takes counts as used from now on, so that placing many files measures the memory once.
    phone::Result<QString> placeFile(const phone::PhonePath& folder, const QString& name,
                                     qint64 size, bool overwrite) const;
    /// The file at the PC path that placeFile() gave is written.
    void placed(const QString& path) const;

private:
    std::optional<Node> findChild(const Node& folder, const QString& name) const;
    /// The child of exactly that name, if it is a file or folder that the phone shows.
    std::optional<Node> existingChild(const Node& folder, const QString& name) const;

    PhoneLink::State m_state;
};

} // namespace virtualphone
