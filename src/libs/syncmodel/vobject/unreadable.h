#pragma once

#include "platform/export.h"

#include <QString>

#include <cstdint>

namespace syncmodel {

class CEntry;

/// The property by which an engine names an item of its store that it could not convert: the
/// record holds the item's UID and this property alone, whose value says which item it is where
/// the engine can tell. The synchronizer keeps such an item as it was on both sides and names it
/// as a warning; without the record it would take the item for deleted.
inline constexpr char16_t kUnreadableProperty[] = u"X-VOSSA-UNREADABLE";

/// A record of that data type's object for the item of `uid` that could not be read.
KAVREL_EXPORT void MakeUnreadableEntry(CEntry& entry, const QString& uid,
                                       const QString& description);

/// Whether the entry is such a record; the property then leaves it and `description` holds its
/// value.
KAVREL_EXPORT bool TakeUnreadableMark(CEntry& entry, QString& description);

/// The property by which an engine names a series that goes to the other side as one of its
/// occurrences, since that side cannot repeat it: its value is the warning that tells the user
/// so. The synchronizer takes it off as it reads the record and gives the warning in the run in
/// which the record goes across, new or changed; a run that leaves it as it was says nothing.
inline constexpr char16_t kNotRepeatedProperty[] = u"X-VOSSA-NOT-REPEATED";

/// Adds the mark with the warning to a record that an engine read; `lastDay`, where the engine
/// knows it, is the local date of the series' last occurrence, "45001231T235959" for none.
KAVREL_EXPORT void MarkNotRepeated(CEntry& entry, const QString& warning,
                                   const QString& lastDay = {});

/// Whether the record bears the mark; it then leaves the record and `warning` holds its value,
/// `lastDay` the series' last day, empty where the engine did not give it.
KAVREL_EXPORT bool TakeNotRepeatedMark(CEntry& entry, QString& warning, QString* lastDay = nullptr);

} // namespace syncmodel
