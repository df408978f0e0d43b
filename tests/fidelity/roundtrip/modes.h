#pragma once

// The directions in which a user can have a partnership synchronise, as its settings' direction
// page and its Reset button set them, and what each run in that direction carries.

#include <QString>

#include <cstdint>
#include <span>

namespace roundtrip {

struct SyncMode
{
    const char16_t* name;
    /// The data types' synchronisation mode, as the direction page stores it.
    std::uint16_t direction;
    /// The data types' conflict mode that goes with it; -1 leaves the partnership's own.
    int conflicts;
    /// Whether a run in this mode carries the phone's changes to the PC, and the PC's to the
    /// phone.
    bool toPc;
    bool toPhone;
    /// Whether the phone's content is replaced by that of the PC: what the phone held before and
    /// the PC does not, goes.
    bool replacesPhone;
    /// Whether the user resets the partnership before each run, so that it compares both sides
    /// in full.
    bool afresh;
};

std::span<const SyncMode> syncModes();
/// Null for a name that is none of them.
const SyncMode* findSyncMode(const QString& name);
/// The partnership's default, both ways.
const SyncMode& twoWay();

/// Sets the partnership's direction for every data type, as the direction page does: false when
/// its settings could not be written.
bool applySyncMode(const SyncMode& mode, const QString& settingsFile);

} // namespace roundtrip
