#include "propertystream.h"

#include "platform/storage/memorystream.h"

namespace mapistandin {

CPropertyStream::CPropertyStream(platform::IComponent* owner, QByteArray bytes, bool writable,
                                 CommitFunction commit)
    : m_owner(owner)
    , m_bytes(platform::createMemoryStream(bytes))
    , m_writable(writable)
    , m_commit(std::move(commit))
{
    m_owner->addRef();
}

CPropertyStream::~CPropertyStream()
{
    m_owner->release();
}

platform::StorageStatus CPropertyStream::read(void* buffer, std::uint32_t count,
                                              std::uint32_t* done)
{
    return m_bytes->read(buffer, count, done);
}

platform::StorageStatus CPropertyStream::write(const void* data, std::uint32_t count,
                                               std::uint32_t* done)
{
    if (!m_writable)
        return platform::STG_E_ACCESSDENIED;
    return m_bytes->write(data, count, done);
}

platform::StorageStatus CPropertyStream::seek(std::int64_t offset, platform::SeekOrigin origin,
                                              std::uint64_t* position)
{
    return m_bytes->seek(offset, origin, position);
}

platform::StorageStatus CPropertyStream::setSize(std::uint64_t size)
{
    if (!m_writable)
        return platform::STG_E_ACCESSDENIED;
    return m_bytes->setSize(size);
}

platform::StorageStatus CPropertyStream::size(std::uint64_t& size)
{
    return m_bytes->size(size);
}

platform::StorageStatus CPropertyStream::commit(std::uint32_t)
{
    if (!m_writable)
        return platform::STG_E_ACCESSDENIED;
    std::uint64_t position = 0;
    m_bytes->seek(0, platform::SeekOrigin::Current, &position);
    const QByteArray bytes = platform::streamContent(m_bytes.get());
    m_bytes->seek(std::int64_t(position), platform::SeekOrigin::Start, nullptr);
    return m_commit(bytes) ? platform::StorageStatus(0) : platform::STG_E_MEDIUMFULL;
}

platform::StorageStatus CPropertyStream::revert()
{
    return platform::StorageStatus(0);
}

} // namespace mapistandin
