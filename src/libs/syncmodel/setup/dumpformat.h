#pragma once

// The vocabulary of every setup dump: line formatters that lay out a label padded to 20
// characters, " : ", the value and optional notes in brackets, and the tables that name the
// numeric settings. Tables answer by value.

#include "syncmodel/bytes/bytestream.h"

#include "platform/export.h"

#include <QString>

#include <cstdint>

namespace syncmodel {

KAVREL_EXPORT QString DumpLineHex8(const QString& label, std::uint32_t value,
                                   const QString& note = {}, bool noLineEnd = false);
/// "0x%04lX": at least four digits; a negative 16-bit value widened with its sign gives eight.
KAVREL_EXPORT QString DumpLineHex4(const QString& label, std::uint32_t value,
                                   const QString& note = {}, bool noLineEnd = false);
KAVREL_EXPORT QString DumpLineLong(const QString& label, std::int32_t value,
                                   const QString& note = {}, bool noLineEnd = false);
KAVREL_EXPORT QString DumpLineText(const QString& label, const QString& text,
                                   bool noLineEnd = false);
KAVREL_EXPORT QString DumpLineHex4Notes(const QString& label, std::uint32_t value,
                                        const QString& firstNote, const QString& secondNote,
                                        bool noLineEnd = false);
KAVREL_EXPORT QString DumpLineTextNote(const QString& label, const QString& text,
                                       const QString& note, bool noLineEnd = false);
KAVREL_EXPORT QString DumpLineBytes(const QString& label, const CByteStream& bytes,
                                    bool noLineEnd = false);
KAVREL_EXPORT QString DumpLineDataRequired(std::int32_t flag, int type);

KAVREL_EXPORT QString AutoIntervalUnitText(std::int16_t unit);
KAVREL_EXPORT QString AutoHowText(std::int16_t how);
KAVREL_EXPORT QString WorkHoursEntriesText(std::int16_t entries);
KAVREL_EXPORT QString WriteModeText(std::int16_t mode);
KAVREL_EXPORT QString ConflictModeText(std::uint16_t mode);
KAVREL_EXPORT QString DataTypeKey(int type);
KAVREL_EXPORT QString DataTypeName(int type);
KAVREL_EXPORT QString CharsetText(std::int32_t codePage);
KAVREL_EXPORT QString SetupVersionText(std::uint32_t version);
KAVREL_EXPORT QString NoNamesText(std::uint32_t value = 0);

KAVREL_EXPORT QString EditFlagsText(std::int16_t flags);
KAVREL_EXPORT QString ContactFieldsText(std::uint32_t fields);
KAVREL_EXPORT QString DataOptionsText(std::uint16_t options);
KAVREL_EXPORT QString ColourMaskText(std::uint32_t mask);
KAVREL_EXPORT QString VersitFlagsText(std::uint32_t flags);
KAVREL_EXPORT QString FilterFlagsText(std::uint16_t flags);
KAVREL_EXPORT QString RunFlags2Text(std::uint32_t flags);
KAVREL_EXPORT QString RunFlagsText(std::uint16_t flags);
KAVREL_EXPORT QString LockFlagsText(std::uint32_t flags);
KAVREL_EXPORT QString NamePartsText(std::uint16_t parts);
KAVREL_EXPORT QString ProgressReportingText(std::uint16_t flags);
KAVREL_EXPORT QString FolderMaskText(std::uint32_t mask);
KAVREL_EXPORT QString ExtendedDataTypesText(std::uint32_t types);
/// Bits 0 to 7 only.
KAVREL_EXPORT QString DataTypesText(std::uint32_t mask);

KAVREL_EXPORT QString SynchModeText(std::uint16_t mode);
KAVREL_EXPORT QString TimeSpanText(std::int16_t count, std::int16_t unit);
KAVREL_EXPORT QString ShadowLagText(std::int16_t days, std::int16_t minutes);
KAVREL_EXPORT QString WorkDaysText(const std::int16_t (&flags)[7]);
/// "yyyymmddThhmmss[Z]" as day/month/year hours:minutes:seconds; empty for an empty field.
KAVREL_EXPORT QString VDateTimeText(const QString& date);

/// Names of the set bits of `value`, lowest first, joined by `separator`; a bit without a name
/// gives "Unknown". `names[i]` names bit i; an empty entry has no name.
KAVREL_EXPORT QString BitNamesText(std::uint32_t value, const char* const* names, int count,
                                   const QString& separator);

} // namespace syncmodel
