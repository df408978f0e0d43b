#pragma once

#include <QString>

namespace syncmodel {
class CSynchSetup;
}

namespace quenlo2 {

/// The summary of a partnership that other programs read: its last run, and for each PC
/// application the categories it synchronises with their windows, modes and options, as XML.
QString TaskSummaryOf(const syncmodel::CSynchSetup& setup);

} // namespace quenlo2
