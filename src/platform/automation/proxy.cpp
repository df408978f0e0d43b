/*
 * Forwards invoke to the connection and counts two things: local references, which decide the
 * proxy's lifetime, and references sent by the other end, which are handed back in one go at the
 * end.
 */
#include "platform/automation/proxy.h"

#include "platform/automation/connection.h"

namespace platform {
Proxy::Proxy(std::shared_ptr<Connection> connection, std::uint32_t id)
    : m_connection(std::move(connection))
    , m_id(id)
{}

void Proxy::addRef()
{
    const std::lock_guard lock(m_connection->mutex());
    ++m_references;
}

void Proxy::release()
{
    std::uint32_t sent = 0;
    {
        const std::lock_guard lock(m_connection->mutex());
        if (--m_references > 0)
            return;
        // Erased under the same lock as the decrement, so no lookup in the table can find a proxy
        // whose count has reached zero.
        m_connection->m_proxies.erase(m_id);
        sent = m_sent;
    }
    m_connection->forget(m_id, sent);
    delete this;
}

void* Proxy::queryInterface(const Guid& interfaceId)
{
    if (interfaceId == IAutomation::kInterfaceId)
        return static_cast<IAutomation*>(this);
    if (interfaceId == kOwnInterface)
        return this;
    return nullptr;
}

HResult Proxy::invoke(std::int32_t member, const QList<Variant>& arguments, Variant& result)
{
    return m_connection->call(m_id, member, arguments, result);
}

void Proxy::adoptSentReference()
{
    // After two arrivals and one addRef, three releases end the proxy, and forget reports two.
    ++m_references;
    ++m_sent;
}

} // namespace platform
