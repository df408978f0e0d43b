/*
 * Keeps a stream's bytes in one QByteArray and leaves the position to a ByteCursor, which is
 * handed that array with each call that needs it. Through IStreamMemory the same object lets a
 * caller reserve room, fill it in place or view the unread part. streamContent works on any
 * IStream, using its size, seek and read alone.
 */
#include "platform/storage/memorystream.h"

#include "platform/storage/bytecursor.h"
#include "platform/storage/streammemory.h"

#include <limits>

namespace platform {

namespace {

class MemoryStream final : public Component<IStream, IStreamMemory>
{
public:
    explicit MemoryStream(const QByteArray& content)
        : m_bytes(content)
    {}

    StorageStatus read(void* buffer, std::uint32_t count, std::uint32_t* done) override
    {
        return m_cursor.read(m_bytes, buffer, count, done);
    }

    StorageStatus write(const void* data, std::uint32_t count, std::uint32_t* done) override
    {
        return m_cursor.write(m_bytes, data, count, done);
    }

    StorageStatus seek(std::int64_t offset, SeekOrigin origin, std::uint64_t* position) override
    {
        return m_cursor.seek(m_bytes, offset, origin, position);
    }

    StorageStatus setSize(std::uint64_t size) override { return m_cursor.setSize(m_bytes, size); }

    StorageStatus size(std::uint64_t& size) override
    {
        size = std::uint64_t(m_bytes.size());
        return 0;
    }

    // Writes go straight into the byte array, so commit has nothing to publish, and revert
    // succeeds without undoing anything.
    StorageStatus commit(std::uint32_t) override { return 0; }
    StorageStatus revert() override { return 0; }

    StorageStatus reserve(std::uint64_t size) override { return m_cursor.reserve(m_bytes, size); }

    StorageStatus writeInPlace(std::uint32_t most, const std::function<std::uint32_t(char*)>& fill,
                               std::uint32_t* done) override
    {
        return m_cursor.writeInPlace(m_bytes, most, fill, done);
    }

    StorageStatus unread(QByteArrayView& bytes) override
    {
        bytes = m_cursor.unread(m_bytes);
        return 0;
    }

private:
    QByteArray m_bytes;
    ByteCursor m_cursor{std::numeric_limits<std::uint64_t>::max(), STG_E_INSUFFICIENTMEMORY};
};

} // namespace

ComponentPtr<IStream> createMemoryStream(const QByteArray& content)
{
    return ComponentPtr<IStream>(new MemoryStream(content));
}

QByteArray streamContent(IStream* stream)
{
    std::uint64_t size = 0;
    // The read below takes a 32-bit count, so a stream of 4 GiB or more gives an empty result
    // before any seek, as do a null stream and a failing size call.
    if (!stream || stream->size(size) != 0 || size > std::numeric_limits<std::uint32_t>::max())
        return {};
    stream->seek(0, SeekOrigin::Start);
    QByteArray bytes(qsizetype(size), Qt::Uninitialized);
    std::uint32_t got = 0;
    stream->read(bytes.data(), std::uint32_t(size), &got);
    // The array starts uninitialized, so it is cut to what was read: if 60 of 100 bytes came, the
    // last 40 would be garbage.
    bytes.resize(got);
    stream->seek(0, SeekOrigin::Start);
    return bytes;
}

} // namespace platform
