#pragma once

#include "platform/namedlock.h"
#include "platform/storage/compoundfilewriting.h"
#include "platform/storage/storage.h"
#include "platform/storage/storagenode.h"

#include <memory>
#include <vector>

namespace platform {

class CompoundStorage;

/// An object opened below a storage, which that storage turns invalid when it reverts.
class OpenElement
{
public:
    virtual void markReverted() = 0;

protected:
    ~OpenElement() = default;
};

/// The file behind a root storage, and its lock for as long as the root lives.
struct RootFile
{
    QString path;
    std::unique_ptr<NamedLock> lock;
    /// The tree as the file holds it, for reverting a transacted root.
    std::shared_ptr<StorageNode> committed;
    /// The root's last write: a commit that changed no byte of the file writes nothing.
    WrittenCompoundFile written;
};

/// A storage of a compound file: the root, or one opened inside another.
class CompoundStorage final : public Component<IStorage>, public OpenElement
{
public:
    /// The root, over `tree`; `file` is written at commit.
    static ComponentPtr<IStorage> makeRoot(std::unique_ptr<RootFile> file,
                                           std::shared_ptr<StorageNode> tree, std::uint32_t mode,
                                           bool modified);

    Opened<IStream> createStream(const QString& name, std::uint32_t mode) override;
    Opened<IStream> openStream(const QString& name, std::uint32_t mode) override;
    Opened<IStorage> createStorage(const QString& name, std::uint32_t mode) override;
    Opened<IStorage> openStorage(const QString& name, std::uint32_t mode) override;
    StorageStatus destroyElement(const QString& name) override;
    StorageStatus renameElement(const QString& oldName, const QString& newName) override;
    Result<std::vector<StorageElement>, StorageStatus> elements() override;
    StorageStatus setClass(const Guid& classId) override;
    StorageStatus commit(std::uint32_t flags) override;
    StorageStatus revert() override;

    void markReverted() override;

    /// For the objects opened below it.
    StorageStatus usable() const { return m_reverted ? STG_E_REVERTED : 0; }
    void markModified() { m_owner->m_modified = true; }
    void forget(OpenElement* element);

private:
    CompoundStorage(ComponentPtr<CompoundStorage> parent, std::shared_ptr<StorageNode> placed,
                    std::uint32_t mode);
    ~CompoundStorage() override;

    StorageStatus checkChange(const QString& name) const;
    Opened<IStream> makeStream(const std::shared_ptr<StorageNode>& node, std::uint32_t mode);
    Opened<IStorage> makeStorage(const std::shared_ptr<StorageNode>& node, std::uint32_t mode);
    Result<std::shared_ptr<StorageNode>, StorageStatus>
    newElement(const QString& name, std::uint32_t mode, StorageNode::Kind kind);
    Result<std::shared_ptr<StorageNode>, StorageStatus>
    existingElement(const QString& name, std::uint32_t mode, StorageNode::Kind kind);
    StorageStatus writeFile();
    void revertChildren();

    ComponentPtr<CompoundStorage> m_parent;
    std::unique_ptr<RootFile> m_file;
    /// Where this storage lies in its parent's tree; null for the root.
    std::shared_ptr<StorageNode> m_placed;
    /// What it works on: its own copy when transacted, else the placed node.
    std::shared_ptr<StorageNode> m_node;
    bool m_transacted = false;
    bool m_writable = false;
    bool m_reverted = false;
    bool m_modified = false;
    CompoundStorage* m_owner = nullptr;
    std::vector<OpenElement*> m_openElements;
};

} // namespace platform
