#pragma once

// An iCalendar 2.0 calendar taken whole into the form that a phone keeps: each event and to-do a
// vCalendar 1.0 entry, each journal a text; or, when something in it cannot be kept, the reason
// and no items at all.

#include "syncmodel/vobject/entry.h"

#include "platform/export.h"

#include <QByteArrayView>
#include <QString>

#include <memory>
#include <vector>

namespace syncmodel {

/// What a component of the calendar becomes on a phone.
enum class ImportedKind { Appointment, AllDayEvent, Anniversary, Todo, Journal };

struct KAVREL_EXPORT CImportedItem
{
    ImportedKind kind = ImportedKind::Appointment;
    /// vCalendar 1.0 properties. The times of an appointment or a to-do are in UTC ("…Z"); those
    /// of an all-day event or an anniversary are local dates at 00:00:00, DTEND naming the day
    /// after the last, as a phone keeps it. A changed occurrence is an appointment of its own, and
    /// its master's EXDATE leaves the occurrence out. A journal has SUMMARY, DESCRIPTION and
    /// LAST-MODIFIED.
    std::unique_ptr<CEntry> entry;
};

struct KAVREL_EXPORT CCalendarImport
{
    std::vector<CImportedItem> items;
    /// Empty when every component was taken; otherwise what cannot be, and `items` is empty.
    QString refusal;
};

/// Whether the text is an iCalendar calendar: a VCALENDAR whose VERSION is 2.0.
KAVREL_EXPORT bool IsICalendarText(QByteArrayView text);

/// Every event, to-do and journal of the calendar, with its zones, alarms, rules, exception
/// dates and changed occurrences applied.
KAVREL_EXPORT CCalendarImport ImportICalendar(const QByteArray& text);

/// An event or to-do as the vCalendar 1.0 text that a phone's converter reads: its entry type
/// marked, its texts quoted-printable UTF-8 with lines that end in a line feed. Empty for a
/// journal.
KAVREL_EXPORT QByteArray PhoneCalendarText(const CImportedItem& item);

} // namespace syncmodel
