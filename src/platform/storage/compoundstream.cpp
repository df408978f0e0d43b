#include "platform/storage/compoundstream.h"

namespace platform {

namespace {

/// The largest stream that a version 3 file can describe.
constexpr std::uint64_t kLargestStream = 0xFFFFFFFFu;

constexpr std::uint32_t kAccess = 0x3;

} // namespace

CompoundStream::CompoundStream(ComponentPtr<CompoundStorage> parent,
                               std::shared_ptr<StorageNode> node, std::uint32_t mode)
    : m_parent(std::move(parent))
    , m_node(std::move(node))
    , m_cursor(kLargestStream, STG_E_DOCFILETOOLARGE)
    , m_readable((mode & kAccess) != STGM_WRITE)
    , m_writable((mode & kAccess) != STGM_READ)
{
    m_node->open = true;
}

CompoundStream::~CompoundStream()
{
    m_node->open = false;
    m_parent->forget(this);
}

StorageStatus CompoundStream::usable() const
{
    return m_reverted ? STG_E_REVERTED : m_parent->usable();
}

StorageStatus CompoundStream::readable() const
{
    if (const StorageStatus status = usable())
        return status;
    if (!m_readable)
        return STG_E_ACCESSDENIED;
    return m_node->readBytes();
}

StorageStatus CompoundStream::writable() const
{
    if (const StorageStatus status = usable())
        return status;
    if (!m_writable)
        return STG_E_ACCESSDENIED;
    return m_node->readBytes();
}

StorageStatus CompoundStream::read(void* buffer, std::uint32_t count, std::uint32_t* done)
{
    if (done)
        *done = 0;
    if (const StorageStatus status = readable())
        return status;
    return m_cursor.read(m_node->data, buffer, count, done);
}

StorageStatus CompoundStream::write(const void* data, std::uint32_t count, std::uint32_t* done)
{
    if (done)
        *done = 0;
    if (const StorageStatus status = writable())
        return status;
    const StorageStatus status = m_cursor.write(m_node->data, data, count, done);
    if (status == 0 && count > 0)
        m_parent->markModified();
    return status;
}

StorageStatus CompoundStream::reserve(std::uint64_t size)
{
    if (const StorageStatus status = writable())
        return status;
    return m_cursor.reserve(m_node->data, size);
}

StorageStatus CompoundStream::writeInPlace(std::uint32_t most,
                                           const std::function<std::uint32_t(char*)>& fill,
                                           std::uint32_t* done)
{
    if (done)
        *done = 0;
    if (const StorageStatus status = writable())
        return status;
    std::uint32_t made = 0;
    const StorageStatus status = m_cursor.writeInPlace(m_node->data, most, fill, &made);
    if (status == 0 && made > 0)
        m_parent->markModified();
    if (done)
        *done = made;
    return status;
}

StorageStatus CompoundStream::unread(QByteArrayView& bytes)
{
    bytes = {};
    if (const StorageStatus status = readable())
        return status;
    bytes = m_cursor.unread(m_node->data);
    return 0;
}

StorageStatus CompoundStream::seek(std::int64_t offset, SeekOrigin origin, std::uint64_t* position)
{
    if (const StorageStatus status = usable())
        return status;
    if (const StorageStatus status = m_node->readBytes())
        return status;
    return m_cursor.seek(m_node->data, offset, origin, position);
}

StorageStatus CompoundStream::setSize(std::uint64_t size)
{
    if (const StorageStatus status = usable())
        return status;
    if (!m_writable)
        return STG_E_ACCESSDENIED;
    if (size == m_node->streamSize())
        return 0;
    if (const StorageStatus status = m_node->readBytes())
        return status;
    const StorageStatus status = m_cursor.setSize(m_node->data, size);
    if (status == 0)
        m_parent->markModified();
    return status;
}

StorageStatus CompoundStream::size(std::uint64_t& size)
{
    if (const StorageStatus status = usable())
        return status;
    size = m_node->streamSize();
    return 0;
}

StorageStatus CompoundStream::commit(std::uint32_t)
{
    return usable();
}

StorageStatus CompoundStream::revert()
{
    return usable();
}

} // namespace platform
