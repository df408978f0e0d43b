#pragma once

#include "platform/automation/automation.h"

#include <memory>

namespace platform {

class Connection;

/// An object of the other end of a connection. Its references are counted under the connection's
/// lock, so that one that arrives again while the last one goes finds either it or none.
class Proxy final : public IAutomation
{
public:
    /// Answers the proxy itself, so that one handed back to its own connection is recognised.
    static constexpr Guid kOwnInterface = Guid::of("{5B0E9C62-2F4A-4D8E-A7C3-91D26E0F4B17}");

    Proxy(std::shared_ptr<Connection> connection, std::uint32_t id);

    void addRef() override;
    void release() override;
    void* queryInterface(const Guid& interfaceId) override;

    HResult invoke(std::int32_t member, const QList<Variant>& arguments, Variant& result) override;

    const Connection* connection() const { return m_connection.get(); }
    std::uint32_t id() const { return m_id; }

    /// Under the connection's lock: one more reference, which the other end counted as sent.
    void adoptSentReference();

private:
    ~Proxy() = default;

    std::shared_ptr<Connection> m_connection;
    std::uint32_t m_id;
    std::uint32_t m_references = 0;
    /// How many references the other end has sent for this proxy, and keeps counted.
    std::uint32_t m_sent = 0;
};

} // namespace platform
