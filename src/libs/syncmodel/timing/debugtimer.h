#pragma once

#include "syncmodel/timing/funcinfo.h"

#include "platform/export.h"

#include <QString>

#include <cstdint>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace syncmodel {

/// Exclusive wall-clock time of nested steps: the innermost step open is charged. Each program
/// owns one for its run, which times its steps from the thread that runs the sync. Another
/// thread of the program may time a step of its own meanwhile, as a look at the settings does
/// while a run holds them: each call is whole before the next begins, a leave ends the innermost
/// step of the thread that leaves, and the step is charged among the run's.
class KAVREL_EXPORT CDebugTimer
{
public:
    /// Milliseconds of a monotonic clock.
    using TickSource = std::function<std::uint32_t()>;

    CDebugTimer();
    explicit CDebugTimer(TickSource ticks);
    CDebugTimer(const CDebugTimer&) = delete;
    CDebugTimer& operator=(const CDebugTimer&) = delete;

    void Reset();
    /// Enters (component, function), or with `enter` false leaves the innermost step and goes on
    /// charging the one that called it. Empty names leave. Answers 0.
    int Switch(const QString& component, const QString& function, bool enter);
    int Leave() { return Switch({}, {}, false); }
    int LeaveAndEnter(const QString& component, const QString& function, bool enter);
    /// Closes every open step and writes the report: true when nothing was timed.
    bool GetReport(QString& html);

    /// For a caller that no other thread times beside.
    const CFuncArray& GetStatistics() const { return m_statistics; }
    int GetDepth() const;

private:
    int switchStep(const QString& component, const QString& function, bool enter,
                   std::thread::id owner);
    /// Ends the innermost step that `owner` entered, if any; the names become those of the
    /// innermost step still open.
    void pop(std::thread::id owner, QString& component, QString& function);
    CFuncInfo* entryOf(const QString& component, const QString& function);

    mutable std::mutex m_lock;

    TickSource m_ticks;
    CFuncInfo* m_current = nullptr;
    CFuncArray m_statistics;
    std::uint32_t m_lastTick = 0;
    CFuncArray m_stack;
    /// The thread that entered each step of the stack, in its order.
    std::vector<std::thread::id> m_owners;
};

} // namespace syncmodel
