#pragma once

// A partnership's next run made to start afresh.

#include <QString>

namespace support {

/// The next run of the profile starts afresh, as after the user reset the partnership: it
/// compares both sides in full without the pairs of the last run. Failures fail the test.
void startAfresh(const QString& profile);

} // namespace support
