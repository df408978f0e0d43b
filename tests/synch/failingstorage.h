#pragma once

// A storage that passes every call to a real one and fails one chosen call of those that save:
// commits, opening or creating a stream, cutting one, writing to one and removing an element,
// in its sub-storages and streams too; with `reads`, also of those that read a stream, seek in it
// or ask its size. Counting the calls of a run with nothing planted tells how many places there
// are to fail.

#include "platform/storage/storage.h"

#include <functional>
#include <memory>

namespace synchtest {

struct FaultPlan
{
    /// Saving calls made so far.
    int made = 0;
    /// The call, counted from 0, that fails; -1 for none.
    int failAt = -1;
    platform::StorageStatus code = platform::STG_E_WRITEFAULT;
    /// Whether the calls that read a stream count, and may fail, too.
    bool reads = false;
    /// Called as the planned call fails, before it answers.
    std::function<void()> onFailure;

    /// Counts the call: true for the one that is to fail.
    bool fails()
    {
        const bool failing = made++ == failAt;
        if (failing && onFailure)
            onFailure();
        return failing;
    }
    bool readFails() { return reads && fails(); }
};

/// `real` behind the plan, which it shares.
platform::ComponentPtr<platform::IStream>
failingStream(platform::ComponentPtr<platform::IStream> real, std::shared_ptr<FaultPlan> plan);

/// `real` behind the plan; the plan is shared by everything opened from it.
platform::ComponentPtr<platform::IStorage>
failingStorage(platform::ComponentPtr<platform::IStorage> real, std::shared_ptr<FaultPlan> plan);

} // namespace synchtest
