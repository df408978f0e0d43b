#pragma once

// The leg of a round trip that a user walks every day: the first store filled as its user fills
// it, a run of a partnership with the middle store, the middle store's user changing one field of
// every item (a contact's note, an event's or a to-do's description, the text of an Organizer
// notepad page, of an Outlook note or of a phone's note), and a second run of the same
// partnership. The output folder gets each side as the leg found it: filled.* (the first
// store as its user filled it), middle.* (the middle store after the first run), changed.*
// (after its user's edit), edited.* (the first store after the second run) and settled.* (the
// middle store after it), with result1.txt to result3.txt.
//
// The middle store after the first run must hold every field of the first store that the table of
// fields lets both hold, where the phone synchronises over SyncML; the first store must hold every
// field that it held, unchanged but the edited one, which holds the middle store's value; the
// middle store must hold what its user left in it, nothing doubled; and a third run, with nothing
// changed, must write neither side.

#include "roundtrip.h"

#include <QString>

namespace roundtrip {

/// The text that the middle store's user gives the field that they change.
QString editedText();

/// Fails the running test with what went wrong; the output files are written as far as the
/// leg came.
void editInTheMiddle(const RoundTripPath& path, const QString& input, const QString& outputFolder,
                     const TripOptions& options);

} // namespace roundtrip
