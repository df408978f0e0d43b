#pragma once

// Memory streams for the codec's tests: filled from bytes, read back whole.

#include "platform/storage/memorystream.h"

#include <QByteArray>

#include <memory>

namespace vobjecttest {

inline platform::ComponentPtr<platform::IStream> streamOf(const QByteArray& bytes = {})
{
    return platform::createMemoryStream(bytes);
}

/// A stream in memory that offers no more than `IStream`, as one kept anywhere else would, so
/// that the codec reads and writes it through buffers of its own.
class PlainStream final : public platform::Component<platform::IStream>
{
public:
    explicit PlainStream(const QByteArray& bytes)
        : m_inner(platform::createMemoryStream(bytes))
    {}

    platform::StorageStatus read(void* buffer, std::uint32_t count, std::uint32_t* done) override
    {
        return m_inner->read(buffer, count, done);
    }
    platform::StorageStatus write(const void* data, std::uint32_t count,
                                  std::uint32_t* done) override
    {
        return m_inner->write(data, count, done);
    }
    platform::StorageStatus seek(std::int64_t offset, platform::SeekOrigin origin,
                                 std::uint64_t* position) override
    {
        return m_inner->seek(offset, origin, position);
    }
    platform::StorageStatus setSize(std::uint64_t size) override { return m_inner->setSize(size); }
    platform::StorageStatus size(std::uint64_t& size) override { return m_inner->size(size); }
    platform::StorageStatus commit(std::uint32_t flags) override { return m_inner->commit(flags); }
    platform::StorageStatus revert() override { return m_inner->revert(); }

private:
    platform::ComponentPtr<platform::IStream> m_inner;
};

inline platform::ComponentPtr<platform::IStream> plainStreamOf(const QByteArray& bytes = {})
{
    return platform::ComponentPtr<platform::IStream>(new PlainStream(bytes));
}

/// Both kinds: one that the codec works on in place, and one that it reads and writes through.
using StreamMaker = platform::ComponentPtr<platform::IStream> (*)(const QByteArray&);
inline constexpr StreamMaker kEveryKindOfStream[] = {streamOf, plainStreamOf};

inline QByteArray bytesOf(platform::IStream* stream)
{
    std::uint64_t size = 0;
    stream->size(size);
    stream->seek(0, platform::SeekOrigin::Start);
    QByteArray bytes(qsizetype(size), Qt::Uninitialized);
    std::uint32_t got = 0;
    stream->read(bytes.data(), std::uint32_t(size), &got);
    bytes.resize(got);
    stream->seek(0, platform::SeekOrigin::Start);
    return bytes;
}

} // namespace vobjecttest
