#pragma once

// Streams for the record tests: in memory, and one that fails from its n-th write on.

#include "platform/storage/memorystream.h"
#include "platform/storage/stream.h"

#include <QByteArray>

namespace syncmodel::test {

/// The bytes of a stream, from its start.
QByteArray contentOf(platform::IStream* stream);

/// A memory stream whose writes fail with STG_E_MEDIUMFULL from the n-th on (counting from 1).
class FailingStream : public platform::Component<platform::IStream>
{
public:
    explicit FailingStream(int failingWrite);

    platform::StorageStatus read(void* buffer, std::uint32_t count, std::uint32_t* done) override;
    platform::StorageStatus write(const void* data, std::uint32_t count,
                                  std::uint32_t* done) override;
    platform::StorageStatus seek(std::int64_t offset, platform::SeekOrigin origin,
                                 std::uint64_t* position) override;
    platform::StorageStatus setSize(std::uint64_t size) override;
    platform::StorageStatus size(std::uint64_t& size) override;
    platform::StorageStatus commit(std::uint32_t flags) override;
    platform::StorageStatus revert() override;

    int writes() const { return m_writes; }

private:
    platform::ComponentPtr<platform::IStream> m_inner;
    int m_failingWrite;
    int m_writes = 0;
};

} // namespace syncmodel::test
