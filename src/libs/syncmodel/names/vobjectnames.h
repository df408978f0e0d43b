#pragma once

// The dictionary between property and parameter masks and the names of vCalendar 1.0, vCard 2.1,
// vNote, vMemo, e-mail header and iCalendar properties. Identifiers are stable: masks made of
// them are stored in the SyncML settings.

#include "platform/export.h"

#include <QString>

#include <cstdint>

namespace syncmodel {

/// The calendar extensions that a phone may declare: the entry type of an agenda entry, and the
/// to-do list of a to-do.
inline constexpr char16_t kAgendaEntryTypeExtension[] = u"X-VELOAGENDAENTRYTYPE";
inline constexpr char16_t kToDoListExtension[] = u"X-VELO-TODOLIST";

/// What `GetPropertyIdByName` answers for every name beginning with "X-".
inline constexpr std::uint32_t kExtensionProperty = 0xFFFFFFFF;

KAVREL_EXPORT QString GetPropertyNameById(std::uint32_t identifier, std::int16_t dataType);
KAVREL_EXPORT std::uint32_t GetPropertyIdByName(const QString& name, std::int16_t dataType);
KAVREL_EXPORT QString GetParameterNameById(std::uint32_t parameter, std::uint32_t property,
                                           std::int16_t dataType);
KAVREL_EXPORT std::uint32_t GetParameterIdByName(const QString& name, std::uint32_t property,
                                                 std::int16_t dataType);
/// Joined by ", " in comma style, else by ";".
KAVREL_EXPORT QString GetParameterNamesFromMask(std::uint32_t mask, std::uint32_t property,
                                                std::int16_t dataType, bool commaStyle);
KAVREL_EXPORT std::uint32_t GetParameterMaskFromNames(const QString& text, std::uint32_t property,
                                                      std::int16_t dataType, bool commaStyle);

} // namespace syncmodel
