#pragma once

namespace flickwell {

/// Opens the suite's help at a topic number. Without a help book nothing happens.
void showHelp(int topic);

} // namespace flickwell
