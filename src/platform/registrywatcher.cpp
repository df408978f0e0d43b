#include "platform/registrywatcher.h"

#include "platform/deadline.h"
#include "platform/registrystore.h"

namespace platform {

RegistryWatcher::RegistryWatcher(Registry registry, const QString& key)
    : m_registry(registry)
    , m_key(key)
    , m_written(kRegistryWrittenEvent)
    , m_readAt(m_written.generation())
    , m_values(readValues())
{}

bool RegistryWatcher::waitForChange(std::stop_token stop, Timeout timeout)
{
    const QDeadlineTimer deadline = deadlineAfter(timeout);
    for (;;) {
        const std::uint32_t seen = m_written.generation();
        if (seen != m_readAt) {
            m_readAt = seen;
            const QVariantMap before = std::exchange(m_values, readValues());
            if (m_values != before)
                return true;
        }
        if (!m_written.waitForNewGeneration(seen, timeLeft(deadline), stop))
            return false;
    }
}

QVariantMap RegistryWatcher::readValues() const
{
    QVariantMap values;
    for (const QString& name : m_registry.valueNames(m_key))
        values.insert(name, m_registry.value(m_key, name));
    return values;
}

} // namespace platform
