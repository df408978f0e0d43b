#pragma once

#include "virtualphone/content/items.h"
#include "virtualphone/core/phonelink.h"

namespace virtualphone {

/// Tells a handle's listeners what any process changes in one kind of item, and that the phone is
/// gone. Its thread starts with the first listener.
class Notifier
{
public:
    Notifier(std::shared_ptr<PhoneLink> link, Kind kind);
    ~Notifier();

    /// Carries out the action of a registering function.
    phone::Code apply(std::uint32_t action, phone::ICANotify* listener);
    /// No listener runs afterwards, except the one that calls this.
    void stop();

private:
    class LogReader;

    const std::shared_ptr<LogReader> m_reader;
    std::mutex m_mutex;
    std::unique_ptr<ChangeWatcher> m_watcher;
};

} // namespace virtualphone
