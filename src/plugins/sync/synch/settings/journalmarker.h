#pragma once

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <map>
#include <mutex>
#include <stop_token>
#include <thread>

namespace synch {

/// The one thread of the process that puts the journals of its open settings files on the disk
/// once a record has waited there long enough, also when no write or commit follows it, as while
/// a run waits for a slow phone. A session opens and closes its settings file many times: the
/// thread is made when the first mark is asked for, serves every file, and stays until the
/// process ends, so that no opening makes or ends a thread.
class CJournalMarker
{
public:
    using Clock = std::chrono::steady_clock;

    /// The marker of the process.
    static CJournalMarker& ofProcess();

    CJournalMarker() = default;
    /// Waits for a mark that runs; those still waiting do not run.
    ~CJournalMarker() = default;
    CJournalMarker(const CJournalMarker&) = delete;
    CJournalMarker& operator=(const CJournalMarker&) = delete;

    /// Runs `mark` on the marker's thread once `due` has come, in place of a mark that `owner`
    /// asked for before and that has not begun. It runs with no lock of the marker held, so that
    /// it may ask for the next one. False when no thread could be made for it: it does not run.
    bool markAt(const void* owner, Clock::time_point due, std::function<void()> mark);
    /// Takes back the mark that `owner` asked for. Once this returns none of its marks runs: one
    /// that was running has returned. Not to be called from a mark, nor while holding what a mark
    /// waits for.
    void forget(const void* owner);
    /// Whether a mark of `owner` waits to run.
    bool waits(const void* owner) const;

private:
    struct Waiting
    {
        Clock::time_point due;
        std::function<void()> mark;
    };
    using WaitingMarks = std::map<const void*, Waiting>;

    bool startThread();
    void run(std::stop_token stop);
    WaitingMarks::iterator firstDue();
    void runMark(std::unique_lock<std::mutex>& lock, WaitingMarks::iterator next);
    void changed();

    mutable std::mutex m_lock;
    /// Told when a mark is asked for or taken back, and when one has run.
    std::condition_variable_any m_changed;
    /// Counts each mark asked for or taken back, so that a wait for the first due ends when they
    /// change.
    std::uint64_t m_changes = 0;
    WaitingMarks m_waiting;
    /// The owner whose mark runs now, without the lock.
    const void* m_running = nullptr;
    /// Last, so that it is stopped and joined before the rest goes.
    std::jthread m_thread;
};

} // namespace synch
