#pragma once

// A partnership's records of its entries as an older version of the synchronizer kept them, for
// the runs that follow an upgrade.

#include <QString>

namespace slowrun {

/// Takes the phone's mark of each appointment's kind, which older versions left out of the
/// partnership's record of the phone's entry, out of every appointment that the partnership at
/// `settingsFile` keeps. The number of records that held one, or -1 when the file could not be
/// read or written.
int forgetTheKeptAppointmentKinds(const QString& settingsFile);

} // namespace slowrun
