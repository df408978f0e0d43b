#pragma once

// The small texts of Organizer records: dates, unique ids, the title and description that share
// one field, the packed anniversary word and its zodiac sign.

#include "organizer/orgapi.h"

#include "syncmodel/datetime/datetime.h"

#include <QString>

#include <cstdint>
#include <optional>

namespace org50 {

/// "%04d%02d%02dT%02d%02d%02d", or "%04d%02d%02dT000000" in the date-only form; empty for the
/// empty date.
QString FormatOrgDate(const organizer::OrgDate& date, bool dateOnly = false);
/// Year, month and day from the first eight characters, the time from the six after a "T".
/// An empty text gives the empty date; a text of fewer than eight characters, or one whose first
/// eight are not digits, gives nothing, so that it changes no stored date.
std::optional<organizer::OrgDate> ParseOrgDate(const QString& text);

/// An appointment's start and end as the engines hand instants to each other.
struct OrgTimesText
{
    QString start;
    QString end;
};
/// Each time as the PC's clock shows it, whose first pass it names where the clock shows that time
/// twice as its summer time ends; there, in UTC, a second pass that the times on the clock alone
/// call for: the end's where its first would come before the start, 01:30 to 01:00 in New York
/// on the night the clock goes back ending at 06:00 UTC; the start's where only that pass keeps
/// the appointment as long as its two times say, 01:30 to 02:00 being half an hour from 06:30 UTC.
OrgTimesText FormatAppointmentTimes(const organizer::OrgDate& start, const organizer::OrgDate& end);

/// The date-time of a date value; the empty date gives the null value.
syncmodel::CDateTime OrgDateToDateTime(const organizer::OrgDate& date);
organizer::OrgDate DateTimeToOrgDate(const syncmodel::CDateTime& time);

/// "%010lu%010lu" of the two numbers; the second is written as 0 in the Notes group mode.
QString FormatUniqueId(const organizer::OrgUniqueId& id, bool notesMode);
/// The first and the next ten characters as numbers; a missing half is 0.
organizer::OrgUniqueId ParseUniqueId(const QString& text);

/// The title, a blank and the description in square brackets.
QString JoinTitleAndDescription(const QString& title, const QString& description);
void SplitTitleAndDescription(const QString& text, QString& title, QString& description);

/// Bits 28–31 month, 20–27 day, 16 set when the anniversary does not repeat, 0–15 year.
std::uint32_t PackAnniversaryDate(int month, int day, bool repeats, int year);
std::int16_t ZodiacSign(int month, int day);

} // namespace org50
