#pragma once

#include "platform/storage/bytecursor.h"
#include "platform/storage/compoundstorage.h"
#include "platform/storage/streammemory.h"

namespace platform {

/// A stream of a compound file. It writes straight into the tree of its storage.
class CompoundStream final : public Component<IStream, IStreamMemory>, public OpenElement
{
public:
    CompoundStream(ComponentPtr<CompoundStorage> parent, std::shared_ptr<StorageNode> node,
                   std::uint32_t mode);

    StorageStatus read(void* buffer, std::uint32_t count, std::uint32_t* done) override;
    StorageStatus write(const void* data, std::uint32_t count, std::uint32_t* done) override;
    StorageStatus seek(std::int64_t offset, SeekOrigin origin, std::uint64_t* position) override;
    StorageStatus setSize(std::uint64_t size) override;
    StorageStatus size(std::uint64_t& size) override;
    StorageStatus commit(std::uint32_t flags) override;
    StorageStatus revert() override;

    StorageStatus reserve(std::uint64_t size) override;
    StorageStatus writeInPlace(std::uint32_t most, const std::function<std::uint32_t(char*)>& fill,
                               std::uint32_t* done) override;
    StorageStatus unread(QByteArrayView& bytes) override;

    void markReverted() override { m_reverted = true; }

private:
    ~CompoundStream() override;

    StorageStatus usable() const;
    /// usable(), the access that reading or writing needs, and the bytes brought in from the file.
    StorageStatus readable() const;
    StorageStatus writable() const;

    ComponentPtr<CompoundStorage> m_parent;
    std::shared_ptr<StorageNode> m_node;
    ByteCursor m_cursor;
    bool m_readable;
    bool m_writable;
    bool m_reverted = false;
};

} // namespace platform
