#pragma once

#include "platform/event.h"
#include "platform/registry.h"

namespace platform {

/// Notices changes of the values of one key, not of its subkeys, made by any process.
class KAVREL_EXPORT RegistryWatcher
{
public:
    RegistryWatcher(Registry registry, const QString& key);

    /// True once the values differ from those at construction or at the last true answer. The
    /// values are read again only after something was written to the registry, so that a look
    /// without waiting is cheap.
    bool waitForChange(std::stop_token stop, Timeout timeout = kForever);

private:
    QVariantMap readValues() const;

    Registry m_registry;
    QString m_key;
    NamedEvent m_written;
    /// The count of writes when the values were last read.
    std::uint32_t m_readAt;
    QVariantMap m_values;
};

} // namespace platform
