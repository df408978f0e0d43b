#pragma once

/// What the table of fields names a phone that the PC synchronises without SyncML by, for the
/// comparisons of the fidelity tests and of sync-roundtrip's leg of an edit in the middle.
namespace fidelity {

/// The rows of the table that name such a phone, beside the phone's own.
inline constexpr const char* kWithoutSyncML[] = {"Phone synchronised without SyncML",
                                                 "Phone without SyncML",
                                                 "Phone with a calendar server only"};
/// The row of the table that names such a phone together with Lotus Notes, which asks for
/// day-long events as their occurrences.
inline constexpr const char* kNotesWithoutSyncML =
    "Lotus Notes with a phone synchronised without SyncML";
/// What such a phone keeps otherwise than the table's rules can say, as its rows tell in words: a
/// meeting half an hour long on its calendar server, with its alarm at the start at the latest, a
/// series on the days that it leaves out, a to-do's alarm at its time rather than from a start, a
/// done to-do's due date as the time it was done.
inline constexpr const char* kKeptInWordsWithoutSyncML = "DTEND VALARM occurrences VTODO.DUE";

} // namespace fidelity
