#include "teststreams.h"

namespace syncmodel::test {

QByteArray contentOf(platform::IStream* stream)
{
    std::uint64_t size = 0;
    std::uint64_t position = 0;
    stream->seek(0, platform::SeekOrigin::Current, &position);
    stream->size(size);
    QByteArray bytes(qsizetype(size), '\0');
    stream->seek(0, platform::SeekOrigin::Start);
    std::uint32_t done = 0;
    stream->read(bytes.data(), std::uint32_t(size), &done);
    stream->seek(std::int64_t(position), platform::SeekOrigin::Start);
    return bytes;
}

FailingStream::FailingStream(int failingWrite)
    : m_inner(platform::createMemoryStream())
    , m_failingWrite(failingWrite)
{}

platform::StorageStatus FailingStream::read(void* buffer, std::uint32_t count, std::uint32_t* done)
{
    return m_inner->read(buffer, count, done);
}

platform::StorageStatus FailingStream::write(const void* data, std::uint32_t count,
                                             std::uint32_t* done)
{
    if (++m_writes >= m_failingWrite) {
        if (done)
            *done = 0;
        return platform::STG_E_MEDIUMFULL;
    }
    return m_inner->write(data, count, done);
}

platform::StorageStatus FailingStream::seek(std::int64_t offset, platform::SeekOrigin origin,
                                            std::uint64_t* position)
{
    return m_inner->seek(offset, origin, position);
}

platform::StorageStatus FailingStream::setSize(std::uint64_t size)
{
    return m_inner->setSize(size);
}

platform::StorageStatus FailingStream::size(std::uint64_t& size)
{
    return m_inner->size(size);
}

platform::StorageStatus FailingStream::commit(std::uint32_t flags)
{
    return m_inner->commit(flags);
}

platform::StorageStatus FailingStream::revert()
{
    return m_inner->revert();
}

} // namespace syncmodel::test
