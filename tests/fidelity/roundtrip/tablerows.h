#pragma once

#include <QString>
#include <QStringList>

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

/// The rows of the table beside the phone's own that name a phone synchronised without SyncML,
/// as the comparison's arguments.
inline QStringList rowsWithoutSyncML()
{
    QStringList arguments;
    for (const char* store : kWithoutSyncML)
        arguments << QString::fromLatin1(store);
    return arguments;
}

} // namespace fidelity
