#include "phone/daconnectionmapper.h"

#include "phone/api/conversions.h"

namespace phone {
namespace {

CAHandle openContacts(const QString& serial) noexcept
{
    std::uint32_t media = kMediaAny;
    CAHandle handle = nullptr;
    try {
        const Code code = DAOpenCA(wide(serial), &media, CA_TARGET_CONTACTS & kTargetMask, &handle);
        return code == SARV_OK ? handle : nullptr;
    } catch (...) {
        return nullptr;
    }
}

void closeConnection(CAHandle handle) noexcept
{
    try {
        DACloseCA(handle);
    } catch (...) {
        // The handle is given up whatever the library made of it.
    }
}

} // namespace

CDAConnectionMapper& CDAConnectionMapper::instance()
{
    static CDAConnectionMapper mapper;
    return mapper;
}

CDAConnectionMapper::~CDAConnectionMapper()
{
    ReleaseAll();
}

void CDAConnectionMapper::ReleaseAll()
{
    const std::lock_guard lock(m_mutex);
    for (const auto& [key, handle] : m_connections)
        closeConnection(handle);
    m_connections.clear();
}

CAHandle CDAConnectionMapper::GetConnection(const QString& serial)
{
    const std::pair key(serial, std::this_thread::get_id());
    const std::lock_guard lock(m_mutex);
    if (const auto found = m_connections.find(key); found != m_connections.end())
        return found->second;
    const CAHandle handle = openContacts(serial);
    if (handle)
        m_connections.emplace(key, handle);
    return handle;
}

void CDAConnectionMapper::ReleaseConnection(const QString& serial)
{
    const std::lock_guard lock(m_mutex);
    if (const auto node = m_connections.extract({serial, std::this_thread::get_id()}))
        closeConnection(node.mapped());
}

} // namespace phone
