/*
 * Checks a calendar entry against a table of rules and returns the translated message of the first
 * one it breaks. The entry, the device flag and the current time are bundled into one value that
 * the rule functions read, so the result depends on nothing else but the translation. The order of
 * the table decides which message wins when several rules are broken.
 */
#include "almery/editor/entryvalidation.h"

#include "almery/model/calendaritem.h"

#include <QCoreApplication>

namespace almery {
namespace {

constexpr int kBirthdayAlarmDays = 31;
// Keeps the kind of recurrence and drops the higher bits: 0x104 becomes 4, Yearly.
constexpr std::uint32_t kRecurrenceTypeMask = 0xFF;

enum Recurrence : std::uint32_t { Daily = 1, Weekly = 2, Monthly = 3, Yearly = 4 };

// Refers to the entry without copying it, so it must not outlive the call that made it.
struct Check
{
    const CCalendarItem& entry;
    bool limitedDevice;
    QDateTime now;

    bool hasAlarm() const { return entry.alarmState() != CCalendarItem::AlarmNotSet; }
    int type() const { return entry.type(); }
    std::uint32_t recurrence() const { return entry.recurrence() & kRecurrenceTypeMask; }
    QDate alarmDate() const { return entry.alarmDateTime().date(); }
    QDate startDate() const { return entry.startDateTime().date(); }
    /// The calendar days that the entry touches.
    qint64 days() const { return startDate().daysTo(entry.endDateTime().date()) + 1; }
    bool birthdayAlarmChecked() const
    {
        return hasAlarm() && type() == CCalendarItem::Birthday && limitedDevice;
    }
};

struct Rule
{
    bool (*breaks)(const Check&);
    const char* message;
    const char* comment;
};

// Expands to two initialisers, the message and its translator comment. The text must be a literal,
// since it is joined to the prefix when compiling.
#define ALMERY_ERROR(text) QT_TRANSLATE_NOOP("Error message", text), "Error message: " text

// The first rule also protects the later ones: once the end is not before the start, days() is at
// least 1.
const Rule kRules[] = {
    {[](const Check& c) { return c.entry.endDateTime() < c.entry.startDateTime(); },
     ALMERY_ERROR("Entry ends earlier than it starts.")},
    {[](const Check& c) {
         // Compares dates alone, so an alarm at 9:00 on the first day of a Memo passes although
         // the Memo starts at midnight.
         return c.hasAlarm() && c.type() == CCalendarItem::Memo && c.alarmDate() > c.startDate();
     },
     ALMERY_ERROR("Alarm is set for later than the entry starts.")},
    {[](const Check& c) {
         // Timed entries compare the full date and time; an alarm exactly at the start passes.
         return c.hasAlarm() && c.type() != CCalendarItem::Birthday
                && c.type() != CCalendarItem::Memo
                && c.entry.alarmDateTime() > c.entry.startDateTime();
     },
     ALMERY_ERROR("Alarm is set for later than the entry starts.")},
    {[](const Check& c) {
         return c.hasAlarm() && c.type() != CCalendarItem::Birthday
                && c.entry.alarmDateTime() < c.now;
     },
     ALMERY_ERROR("Alarm date and time have already passed.")},
    {[](const Check& c) { return c.birthdayAlarmChecked() && c.alarmDate() > c.startDate(); },
     ALMERY_ERROR("Alarm is set for later than the entry starts.")},
    {[](const Check& c) {
         // For a start on 1 June the earliest alarm date is 1 May; 30 April is refused.
         return c.birthdayAlarmChecked()
                && c.alarmDate() < c.startDate().addDays(-kBirthdayAlarmDays);
     },
     ALMERY_ERROR("You need to set the alarm date and time closer to the entry start date.")},
    {[](const Check& c) {
         // An end of recurrence on the start date itself is refused too; an unset one means no
         // check.
         return c.recurrence() != 0 && c.entry.recurrenceEndDate().isValid()
                && c.entry.recurrenceEndDate().date() <= c.startDate();
     },
     QT_TRANSLATE_NOOP("Error message", "Recurrence end date must be later than entry start date."),
     "Error Message: Recurrence end date must be later than entry start date."},
    {[](const Check& c) { return c.recurrence() == Daily && c.days() > 1; },
     ALMERY_ERROR("Multi-day entries cannot repeat daily.")},
    {[](const Check& c) { return c.recurrence() == Weekly && c.days() > 7; },
     ALMERY_ERROR("Multi-day entries that last longer than a week cannot repeat weekly.")},
    {[](const Check& c) { return c.recurrence() == Monthly && c.days() > 28; },
     ALMERY_ERROR("Multi-day entries that last longer than 28 days cannot repeat monthly.")},
    {[](const Check& c) { return c.recurrence() == Yearly && c.days() > 365; },
     ALMERY_ERROR("Multi-day entries that last longer than 365 days cannot repeat yearly.")},
};

#undef ALMERY_ERROR

} // namespace

QString validationError(const CCalendarItem& entry, bool limitedDevice, const QDateTime& now)
{
    const Check check{entry, limitedDevice, now};
    for (const Rule& rule : kRules) {
        if (rule.breaks(check))
            return QCoreApplication::translate("Error message", rule.message, rule.comment);
    }
    return {};
}

} // namespace almery
