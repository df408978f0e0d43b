#pragma once

#include "platform/storage/storageerror.h"
#include "platform/storage/stream.h"

#include <QByteArray>
#include <QByteArrayView>

#include <cstdint>
#include <functional>

namespace platform {

/// A position in bytes held elsewhere, with the reads and writes of a stream over them. Growth
/// beyond `limit` bytes fails with `tooLarge`.
class ByteCursor
{
public:
    ByteCursor(std::uint64_t limit, StorageStatus tooLarge)
        : m_limit(limit)
        , m_tooLarge(tooLarge)
    {}

    StorageStatus read(const QByteArray& bytes, void* buffer, std::uint32_t count,
                       std::uint32_t* done);
    StorageStatus write(QByteArray& bytes, const void* data, std::uint32_t count,
                        std::uint32_t* done);
    /// `IStreamMemory::writeInPlace` over `bytes`.
    StorageStatus writeInPlace(QByteArray& bytes, std::uint32_t most,
                               const std::function<std::uint32_t(char*)>& fill,
                               std::uint32_t* done);
    StorageStatus seek(const QByteArray& bytes, std::int64_t offset, SeekOrigin origin,
                       std::uint64_t* position);
    StorageStatus setSize(QByteArray& bytes, std::uint64_t size) const;
    /// Room for `bytes` to grow to `size` without moving. The room at least doubles, as a write's
    /// growth does, so that many reservations a little larger each do not move the bytes each time.
    StorageStatus reserve(QByteArray& bytes, std::uint64_t size) const;
    /// The bytes from the position to the end.
    QByteArrayView unread(const QByteArray& bytes) const;

    void rewind() { m_position = 0; }

private:
    std::uint64_t m_position = 0;
    std::uint64_t m_limit;
    StorageStatus m_tooLarge;
};

} // namespace platform
