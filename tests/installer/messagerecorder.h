/*
 * Collects posted messages under a mutex so that a test can wait for one by its id or read them
 * all.
 */
#pragma once

#include "installer/services/windowmessages.h"

#include "support/wait.h"

#include <mutex>
#include <optional>
#include <vector>

namespace installertest {

/// Keeps what the installer services post, from whichever thread.
class Recorder : public installer::IMessageTarget
{
public:
    void PostMessage(installer::WindowMessage message) override
    {
        std::lock_guard guard(m_mutex);
        m_messages.push_back(std::move(message));
    }

    std::optional<installer::WindowMessage> waitFor(std::uint32_t id)
    {
        std::optional<installer::WindowMessage> found;
        // The lock is taken anew on each check and released in between; holding it throughout
        // would block PostMessage and the message could never arrive.
        const bool seen = support::waitUntil([&] {
            std::lock_guard guard(m_mutex);
            for (const installer::WindowMessage& message : m_messages) {
                // The loop runs on after a match, so the latest message with this id is returned.
                if (message.id == id)
                    found = message;
            }
            return found.has_value();
        });
        return seen ? found : std::nullopt;
    }

    std::vector<installer::WindowMessage> messages()
    {
        std::lock_guard guard(m_mutex);
        return m_messages;
    }

    void clear()
    {
        std::lock_guard guard(m_mutex);
        m_messages.clear();
    }

private:
    std::mutex m_mutex;
    std::vector<installer::WindowMessage> m_messages;
};

} // namespace installertest
