#pragma once

#include "mediagraph/basefilter.h"
#include "mediagraph/guardedcall.h"

#include <condition_variable>
#include <deque>
#include <functional>
#include <thread>

namespace mediafilters {

using namespace mediagraph;

/// One step of a pipeline: a thread of its own behind a short queue. A null item marks the end.
template<typename Item>
class Stage
{
public:
    using Handler = std::function<Status(const Item&, std::stop_token)>;

    /// Failures of the handler are reported through `filter`.
    Stage(CBaseFilter& filter, std::size_t capacity)
        : m_filter(filter)
        , m_capacity(capacity)
    {}

    void start(Handler handler)
    {
        m_accepting = true;
        m_thread = std::jthread([this, handler](std::stop_token stop) { work(handler, stop); });
    }

    /// Ends the thread and drops what is queued.
    void stop()
    {
        m_thread = {};
        close();
    }

    /// Waits for room. kFalse once the handler has answered anything but kOk.
    Status push(Item item, std::stop_token stop)
    {
        std::unique_lock lock(m_mutex);
        if (m_items.size() >= m_capacity)
            m_drained.wait(lock, stop, [this] { return isHalfEmpty(); });
        if (!m_accepting || stop.stop_requested())
            return kFalse;
        m_items.push_back(std::move(item));
        m_filled.notify_one();
        return kOk;
    }

private:
    /// The sender sleeps until then, which saves a thread switch for most items.
    bool isHalfEmpty() const { return m_items.size() <= m_capacity / 2; }

    bool pop(Item& item, std::stop_token stop)
    {
        std::unique_lock lock(m_mutex);
        if (!m_filled.wait(lock, stop, [this] { return !m_items.empty(); }))
            return false;
        item = std::move(m_items.front());
        m_items.pop_front();
        if (isHalfEmpty())
            m_drained.notify_one();
        return !stop.stop_requested();
    }

    void work(const Handler& handler, std::stop_token stop)
    {
        Status status = kOk;
        while (status == kOk) {
            Item item;
            status = pop(item, stop) ? guardedCall([&] { return handler(item, stop); }) : kFalse;
        }
        if (failed(status))
            m_filter.reportError(status);
        close();
    }

    void close()
    {
        const std::lock_guard lock(m_mutex);
        m_accepting = false;
        m_items.clear();
        m_drained.notify_one();
    }

    CBaseFilter& m_filter;
    const std::size_t m_capacity;
    std::mutex m_mutex;
    std::condition_variable_any m_filled;
    std::condition_variable_any m_drained;
    std::deque<Item> m_items;
    bool m_accepting = false;
    std::jthread m_thread;
};

} // namespace mediafilters
