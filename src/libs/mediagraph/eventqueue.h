#pragma once

#include "mediagraph/status.h"
#include "platform/export.h"

#include <chrono>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <optional>
#include <stop_token>
#include <string>

namespace mediagraph {

enum class EventCode {
    Complete = 0x1,     ///< Every renderer has ended.
    UserAbort = 0x2,    ///< A filter asks for the graph to be stopped.
    ErrorAbort = 0x3,   ///< The parameter is the failure, or kDiskFullParameter.
    StateChange = 0x32, ///< The parameter is the new State.
    Notice = 0x8000     ///< The text is worth a line in the log.
};

constexpr std::int32_t kDiskFullParameter = 112;

struct Event
{
    EventCode code;
    std::int32_t parameter = 0;
    std::string text = {};
};

/// The events of one graph, in order, for one reader.
class KAVREL_EXPORT EventQueue
{
public:
    void post(Event event);
    /// Drops the unread events of one code.
    void withdraw(EventCode code);

    /// Nothing when no event came in time or `stop` ended the wait.
    std::optional<Event> GetEvent(std::chrono::milliseconds timeout, std::stop_token stop = {});

private:
    std::mutex m_mutex;
    std::condition_variable_any m_posted;
    std::deque<Event> m_events;
};

} // namespace mediagraph
