#pragma once

#include "object.h"

#include "platform/storage/stream.h"

#include <QByteArray>

#include <functional>

namespace mapistandin {

/// A property opened as a stream: its bytes in memory, handed to `commit` on Commit. Holds a
/// reference to the object whose property it is.
class CPropertyStream final : public CObject<platform::IStream>
{
public:
    using CommitFunction = std::function<bool(const QByteArray& bytes)>;

    CPropertyStream(platform::IComponent* owner, QByteArray bytes, bool writable,
                    CommitFunction commit);
    ~CPropertyStream() override;

    platform::StorageStatus read(void* buffer, std::uint32_t count, std::uint32_t* done) override;
    platform::StorageStatus write(const void* data, std::uint32_t count,
                                  std::uint32_t* done) override;
    platform::StorageStatus seek(std::int64_t offset, platform::SeekOrigin origin,
                                 std::uint64_t* position) override;
    platform::StorageStatus setSize(std::uint64_t size) override;
    platform::StorageStatus size(std::uint64_t& size) override;
    platform::StorageStatus commit(std::uint32_t flags) override;
    platform::StorageStatus revert() override;

private:
    platform::IComponent* m_owner;
    platform::ComponentPtr<platform::IStream> m_bytes;
    bool m_writable;
    CommitFunction m_commit;
};

} // namespace mapistandin
