#include "journalmarker.h"

#include <cassert>
#include <system_error>
#include <utility>

namespace synch {

CJournalMarker& CJournalMarker::ofProcess()
{
    static CJournalMarker marker;
    return marker;
}

bool CJournalMarker::markAt(const void* owner, Clock::time_point due, std::function<void()> mark)
{
    const std::lock_guard guard(m_lock);
    if (!m_thread.joinable() && !startThread())
        return false;
    m_waiting.insert_or_assign(owner, Waiting{due, std::move(mark)});
    changed();
    return true;
}

void CJournalMarker::forget(const void* owner)
{
    std::unique_lock lock(m_lock);
    assert(std::this_thread::get_id() != m_thread.get_id());
    if (m_waiting.erase(owner) > 0)
        changed();
    m_changed.wait(lock, [this, owner] { return m_running != owner; });
}

bool CJournalMarker::waits(const void* owner) const
{
    const std::lock_guard guard(m_lock);
    return m_waiting.contains(owner);
}

/// Under the lock. A process that can make no thread goes on without marks between commits: the
/// commits and closings still put the journal on the disk.
bool CJournalMarker::startThread()
{
    try {
        m_thread = std::jthread([this](std::stop_token stop) { run(stop); });
        return true;
    } catch (const std::system_error&) {
        return false;
    }
}

void CJournalMarker::run(std::stop_token stop)
{
    std::unique_lock lock(m_lock);
    while (!stop.stop_requested()) {
        const auto next = firstDue();
        if (next == m_waiting.end()) {
            m_changed.wait(lock, stop, [this] { return !m_waiting.empty(); });
            continue;
        }
        // A copy: the mark may be taken back or asked for anew meanwhile.
        const Clock::time_point due = next->second.due;
        if (Clock::now() < due) {
            const std::uint64_t seen = m_changes;
            m_changed.wait_until(lock, stop, due, [this, seen] { return m_changes != seen; });
            continue;
        }
        runMark(lock, next);
    }
}

/// Under the lock: the waiting mark that is due first; the end when none waits.
CJournalMarker::WaitingMarks::iterator CJournalMarker::firstDue()
{
    auto first = m_waiting.begin();
    for (auto at = first; at != m_waiting.end(); ++at) {
        if (at->second.due < first->second.due)
            first = at;
    }
    return first;
}

/// Runs the mark at `next` without the lock, which it is called and returns with.
void CJournalMarker::runMark(std::unique_lock<std::mutex>& lock, WaitingMarks::iterator next)
{
    const void* owner = next->first;
    const std::function<void()> mark = std::move(next->second.mark);
    m_waiting.erase(next);
    m_running = owner;
    lock.unlock();
    try {
        mark();
    } catch (...) {
        // A mark that failed leaves its journal to the next one; the other files still get theirs.
    }
    lock.lock();
    m_running = nullptr;
    m_changed.notify_all();
}

/// Under the lock.
void CJournalMarker::changed()
{
    ++m_changes;
    m_changed.notify_all();
}

} // namespace synch
