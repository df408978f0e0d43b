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
/// The fields in which such a phone's trips still show faults not yet mended, which no row of the
/// table may excuse: a to-do that the Organizer's user begins on a day with no due date, which
/// comes back due at 09:00 of that day. Each comes out once its fault is mended.
inline constexpr const char* kUnmendedWithoutSyncML = "VTODO.DUE";

/// The rows of the table beside the phone's own that name a phone synchronised without SyncML,
/// with the fields of its faults not yet mended, as the comparison's arguments.
inline QStringList rowsWithoutSyncML()
{
    QStringList arguments;
    for (const char* store : kWithoutSyncML)
        arguments << QString::fromLatin1(store);
    for (const QString& field : QString::fromLatin1(kUnmendedWithoutSyncML).split(u' '))
        arguments << QStringLiteral("--allow=") + field;
    return arguments;
}

} // namespace fidelity
