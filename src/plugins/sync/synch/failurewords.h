#pragma once

// What a failing result code means to the user: what happened to an application's data or to the
// settings file, and what the user can do about it. The code itself stays in the log entry.

#include <cstdint>

namespace synch {

/// The language texts that tell a failure: what happened ("access to its data was denied") and
/// what to do ("Check that you may read and change ...").
struct FailureWords
{
    int happened;
    int remedy;
};

/// The words for an application's failing result code; a code that is none of the known ones is
/// told as a failure of the application's own.
FailureWords failureWordsOf(std::int32_t code);

/// The words for a failure to save the settings file, which holds the synchronisation data.
FailureWords fileFailureWordsOf(std::int32_t code);

} // namespace synch
