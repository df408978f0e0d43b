#pragma once

// One task of Synch.Control with the virtual phone's sync agent, run to its close-down as the
// sync application runs it.

#include "smlserver/support/transportbase.h"

#include "syncapi/progress3.h"

#include "support/wait.h"

#include <QString>

#include <chrono>
#include <cstdint>
#include <vector>

namespace smlservertest {

/// The results carried by the task's finished and close-down messages.
struct TaskResults
{
    /// Both kinds, in the order they came.
    std::vector<std::int64_t> inOrder;
    std::vector<std::int64_t> finished;
    std::vector<std::int64_t> closedDown;

    /// The finished results, then the close-down ones.
    std::vector<std::int64_t> finishedThenClosedDown() const
    {
        std::vector<std::int64_t> results = finished;
        results.insert(results.end(), closedDown.begin(), closedDown.end());
        return results;
    }
};

/// Begins the profile's task through a new Synch.Control and waits for its close-down, at most
/// `patience`. A control that cannot be made, a task that does not begin or one that does not
/// close down in time fails the test. Neither `sink` nor `transport` gains a reference. A task
/// that the phone started (`userStarted` false) sends no package 0 and waits for the phone.
TaskResults runTask(const QString& profile, TransportBase& transport, IProgress3* sink,
                    std::chrono::milliseconds patience = support::kPatience,
                    bool userStarted = true);

} // namespace smlservertest
