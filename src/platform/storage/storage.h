#pragma once

#include "platform/component.h"
#include "platform/result.h"
#include "platform/storage/storageerror.h"
#include "platform/storage/stream.h"

#include <QString>

#include <cstdint>
#include <vector>

namespace platform {

// The modes of opening and creating storages and streams; combine one of each group.
constexpr std::uint32_t STGM_READ = 0x0;
constexpr std::uint32_t STGM_WRITE = 0x1;
constexpr std::uint32_t STGM_READWRITE = 0x2;
constexpr std::uint32_t STGM_SHARE_DENY_NONE = 0x40;
constexpr std::uint32_t STGM_SHARE_DENY_READ = 0x30;
constexpr std::uint32_t STGM_SHARE_DENY_WRITE = 0x20;
constexpr std::uint32_t STGM_SHARE_EXCLUSIVE = 0x10;
/// Replaces an element or file of the same name instead of failing.
constexpr std::uint32_t STGM_CREATE = 0x1000;
/// Changes reach the parent, or for the root the file, only at commit.
constexpr std::uint32_t STGM_TRANSACTED = 0x10000;
constexpr std::uint32_t STGM_DIRECT = 0x0;

constexpr std::uint32_t STGTY_STORAGE = 1;
constexpr std::uint32_t STGTY_STREAM = 2;

/// One element of a storage.
struct StorageElement
{
    QString name;
    std::uint32_t type = 0; ///< STGTY_STORAGE or STGTY_STREAM
    std::uint64_t size = 0; ///< of a stream; 0 for a storage
};

/// A folder of named streams and storages inside a compound file.
///
/// Names have 1 to 31 UTF-16 units, none of them '/', '\\', ':' or '!', and are told apart
/// ignoring letter case. Sub-elements are opened with STGM_SHARE_EXCLUSIVE: an element that is
/// open already gives STG_E_ACCESSDENIED, as does renaming or destroying one. An object opened
/// from a storage keeps that storage alive. One thread uses the objects of one file at a time.
///
/// A transacted storage (STGM_TRANSACTED) works on its own copy: `commit` publishes it to its
/// parent, or for the root writes the file atomically; `revert` and a release without commit
/// discard it, and the objects opened below it then answer STG_E_REVERTED. Direct storages and all
/// streams write into the nearest transacted storage above them.
class IStorage : public IComponent
{
public:
    static constexpr Guid kInterfaceId = Guid::of("{31186264-2765-46A6-AEAC-4117CEF1483E}");

    template<typename Value>
    using Opened = Result<ComponentPtr<Value>, StorageStatus>;

    /// A new empty stream; an element of that name gives STG_E_FILEALREADYEXISTS unless `mode`
    /// has STGM_CREATE, which replaces it.
    virtual Opened<IStream> createStream(const QString& name, std::uint32_t mode) = 0;
    /// STG_E_FILENOTFOUND when there is no stream of that name.
    virtual Opened<IStream> openStream(const QString& name, std::uint32_t mode) = 0;
    virtual Opened<IStorage> createStorage(const QString& name, std::uint32_t mode) = 0;
    virtual Opened<IStorage> openStorage(const QString& name, std::uint32_t mode) = 0;

    /// Removes an element with all it holds; STG_E_FILENOTFOUND when there is none.
    virtual StorageStatus destroyElement(const QString& name) = 0;
    /// STG_E_ACCESSDENIED when `newName` is taken.
    virtual StorageStatus renameElement(const QString& oldName, const QString& newName) = 0;
    /// The elements, ordered by the length of their names, then by their names in upper case.
    virtual Result<std::vector<StorageElement>, StorageStatus> elements() = 0;

    /// Names the class of the objects whose data this storage holds, as the file keeps it beside
    /// the storage's name; a readers' check of what kind of file it is.
    virtual StorageStatus setClass(const Guid& classId) = 0;

    /// Takes STGC_ flags, which all commit alike. STG_E_MEDIUMFULL leaves the file as it was and
    /// this storage's changes pending.
    virtual StorageStatus commit(std::uint32_t flags = STGC_DEFAULT) = 0;
    virtual StorageStatus revert() = 0;

protected:
    ~IStorage() = default;
};

} // namespace platform
