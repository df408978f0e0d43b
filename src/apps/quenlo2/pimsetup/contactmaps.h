#pragma once

#include <cstdint>
#include <span>

namespace syncmodel {
class CMapSetup;
}

namespace quenlo2 {

/// Which way one side's property meets the common property.
enum class MapDirection : std::uint8_t {
    kNone,
    /// The side's property is read into the common property.
    kIn,
    /// Read in, and written back from the common property.
    kBoth,
    /// Only written from the common property: a value that the side is given so that it names
    /// what it has no place for, and never gives back.
    kOut,
};

/// One line of a contact map: a phone property and a PC property that meet in a common property.
/// A property is "NAME;PARAMETERS"; a cell may list several, separated by ", ", which stand
/// for that many entries in that order. An empty cell adds nothing on its side.
struct ContactMapRow
{
    const char* phone;
    MapDirection phoneDirection;
    const char* common;
    MapDirection pcDirection;
    const char* pc;
};

/// Replaces the contact maps with the rows, in their order: each row adds its phone entries,
/// then its PC entries. The maps of other data types are left alone. False, with nothing added,
/// when the contact maps cannot be reset.
bool WriteContactMaps(syncmodel::CMapSetup& maps, std::span<const ContactMapRow> rows);

} // namespace quenlo2
