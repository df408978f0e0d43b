/*
 * Passes progress calls on to the client's automation object under the same member numbers and
 * returns its answers; a negative code becomes an exception, other codes count as success.
 */
#include "quenlo2/automation/progressclient.h"

#include <stdexcept>

namespace quenlo2 {

using platform::Variant;

CProgressClient::CProgressClient(platform::ComponentPtr<platform::IAutomation> sink)
    : m_sink(std::move(sink))
{}

Variant CProgressClient::Relay(ProgressMember member, const QList<Variant>& arguments)
{
    Variant result;
    const platform::HResult answer = m_sink->invoke(std::int32_t(member), arguments, result);
    if (answer < 0)
        throw std::runtime_error("the client's progress sink failed");
    return result;
}

} // namespace quenlo2
