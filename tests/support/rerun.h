#pragma once

#include "support/process.h"

#include <QString>

namespace support {

/// The current test's name as a filter of GoogleTest takes it, for a run of it in another process.
QString currentTestName();

/// Whether such a run passed the one test: a run that skipped or filtered it away checked nothing.
bool passedItsOneTest(const Finished& run);

} // namespace support
