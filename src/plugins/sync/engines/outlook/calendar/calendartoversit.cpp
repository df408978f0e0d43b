/*
 * Turns an Outlook appointment into the properties of a calendar entry, and a series' entry into
 * that of one changed occurrence. `LocalToVersitCalendar` reads the item's values, converts start
 * and end to the PC's clock and appends one property after another; the recurrence comes last,
 * because it may shift the times already added. `ConvertToExceptionEntry` expects an entry that
 * holds the series' values: it drops the rule and writes over them what the exception record
 * changes. Both read the pattern through `COutlookRepeatWrapper` and the zone through `itemZone`.
 */
#include "calendartoversit.h"

#include "sync/engines/outlook/common/entryuid.h"
#include "sync/engines/outlook/common/eventimportance.h"
#include "sync/engines/outlook/common/outlookdate.h"
#include "sync/engines/outlook/common/sensitivity.h"
#include "sync/engines/outlook/common/writevalues.h"
#include "sync/engines/outlook/properties/calendarpropertyset.h"
#include "sync/engines/outlook/recurrence/outlookrepeatwrapper.h"
#include "sync/engines/outlook/recurrence/outlooktimezonewrapper.h"

#include "mapi/helper/mapihelper.h"
#include "mapi/helper/proptags.h"
#include "mapi/helper/tablerows.h"

#include "syncmodel/datetime/isodate.h"
#include "syncmodel/datetime/timezoneinfo.h"
#include "syncmodel/text/formattext.h"
#include "syncmodel/vobject/alarmkind.h"
#include "syncmodel/vobject/entry.h"
#include "syncmodel/vobject/parameters.h"
#include "syncmodel/vobject/repeat.h"
#include "syncmodel/vobject/seriesfit.h"
#include "syncmodel/vobject/unreadable.h"
#include "syncmodel/vobject/valuetext.h"

namespace outlook {

namespace {

using namespace mapi;
using syncmodel::CDateTime;
using syncmodel::CvProperty;

constexpr std::int32_t kTentative = 1;
// The alarm's time is the first part of the value; the three separators leave the parts after it
// empty.
const QString kAlarmTail = u";;;"_qs;

bool isAllDayType(std::int16_t dataType)
{
    return dataType == kClassEvent || dataType == kClassAnniversary;
}

/// An all-day item's end is the start of the day after: one day earlier, never before the
/// start.
CDateTime endForType(const CDateTime& end, const CDateTime& start, std::int16_t dataType)
{
    if (!isAllDayType(dataType))
        return end;
    // An event stored from 5 May to 6 May ends on 5 May. One stored from 5 May to 5 May would end
    // on 4 May, so it is held at its start.
    const CDateTime earlier = end.AddDays(-1);
    return earlier < start ? start : earlier;
}

/// A stored start or end on the PC's clock: an all-day item's as the day that it holds.
HRESULT storedLocal(const CalendarContext& context, const CDateTime& utc, std::int16_t dataType,
                    CDateTime& local)
{
    if (isAllDayType(dataType))
        return StoredDayOnPcClock(*context.zones, utc, local);
    return context.zones->UtcToLocal(utc, local, nullptr);
}

QString alarmAt(const CDateTime& start, std::int32_t delta)
{
    // The delta counts minutes before the start: 15 with a start at 09:00 gives 08:45.
    return start.AddMinutes(-delta).Format() + kAlarmTail;
}

/// The item's zone: its stored structure, or the zone named by its description or the
/// machine's.
bool itemZone(const CalendarContext& context, const SPropValue* structure,
              const SPropValue* description, IMAPIProp* item, COutlookTimeZoneWrapper& zone)
{
    // The structure has to be both present and readable; when either fails, the zone is looked up
    // by name. A false result means that `zone` was filled from neither.
    syncmodel::CByteStream bytes;
    if (context.helper->GetBinaryValue(structure, bytes) == S_OK
        && zone.SetBlob(bytes.bytes()) == S_OK)
        return true;
    QString name;
    if (context.helper->GetStringProperty(
            description, item,
            context.properties->Tag(kCalTimeZoneDescription, context.helper->IsUnicode()), name)
        != S_OK)
        name = context.zones->GetCurrentZoneName();
    return zone.SetFromTimeZoneInfo(context.zones->FindTimeZone(name, false)) == S_OK;
}

void appendProperty(syncmodel::CEntry& entry, const QString& name, const QString& value)
{
    // This always adds and never replaces, so a second call with the same name gives the entry two
    // such properties. The entry takes over ownership.
    entry.GetData()->AddProperty(std::make_unique<CvProperty>(name, QString(), value));
}

/// The local date of a series' last occurrence, as the mark of one that goes as its first
/// occurrence gives it: the open end for a pattern that never ends, empty where none takes place.
QString seriesLastDay(const COutlookRepeatWrapper& wrapper, const CDateTime& start)
{
    // An endless pattern has no last occurrence to ask for, so this is settled first.
    if (!wrapper.HasEnd())
        return QString::fromLatin1(syncmodel::kOpenEndDate);
    const CDateTime last = wrapper.LastOccurrence(start);
    return last.IsValid() ? last.GetDate().Format() : QString();
}

/// A series whose days the phone's rule cannot say goes as the first of its occurrences that
/// takes place, marked with the warning, when there is one, so that the run names it, and with
/// the day of its last occurrence.
void holdFirstOccurrence(syncmodel::CEntry& entry, const COutlookRepeatWrapper& wrapper,
                         const CDateTime& start, const QString& warning)
{
    // The distance is 0 when the start itself takes place; from Monday 09:00 to a first occurrence
    // on Wednesday 09:00 it is 172800 seconds. The entry's times must already be there, as they
    // were built from `start`.
    syncmodel::ShiftEntryTimes(entry, wrapper.FirstOccurrence(start).SecondsSince(start));
    if (!warning.isEmpty())
        syncmodel::MarkNotRepeated(entry, warning, seriesLastDay(wrapper, start));
}

/// A pattern's day on the machine's clock: the occurrence on the pattern's `day`, kept on the
/// clock of the item's zone, at the series' time of day on the machine's clock, `start`'s.
CDateTime machineDay(const COutlookRepeatWrapper& wrapper, const COutlookTimeZoneWrapper& zone,
                     const CDateTime& day, const CDateTime& start)
{
    // Day and time of day are added up in minutes on the zone's clock, and only the sum is
    // converted, because the time of day decides which day it is on the machine's clock.
    std::uint32_t minutes = 0;
    CDateTime occurrence;
    if (COutlookRepeatWrapper::DateToMinutes(day.GetDate(), minutes) != S_OK
        || COutlookRepeatWrapper::MinutesToDate(minutes + wrapper.StartTimeOffset, occurrence,
                                                &zone)
               != S_OK)
        return CDateTime::Invalid();
    // Only the day is taken from the occurrence. A series at 09:00 in Tokyo, begun in summer,
    // starts at 20:00 in New York; its occurrence of 10 December falls on 9 December at 19:00
    // there, and the result is 9 December at 20:00, the time that the rule repeats.
    return occurrence.GetDate().AddSeconds(start.SecondsSince(start.GetDate()));
}

/// A pattern kept on the clock of the item's zone, where its user set the appointment in
/// another zone than the machine's, repeats on the machine's clock in the rule: the rule's days
/// follow the start's day there, and its end and each day that it leaves out become the day of
/// that occurrence there. A zone whose day is the machine's changes nothing.
void followMachineClock(const COutlookRepeatWrapper& wrapper, const COutlookTimeZoneWrapper& zone,
                        const CDateTime& start, syncmodel::CvRepeat& repeat)
{
    // Converted without a zone, the start stays on the pattern's own clock, so that its day can be
    // set against that of `start` on the machine's clock. When this fails, the rule is left as the
    // wrapper gave it.
    CDateTime zoneStart;
    if (COutlookRepeatWrapper::MinutesToDate(wrapper.StartDate + wrapper.StartTimeOffset, zoneStart)
        != S_OK)
        return;
    repeat.FollowStartDay(zoneStart, start);
    CDateTime end;
    if (!repeat.endDate.isEmpty() && wrapper.EndDate != 0
        && COutlookRepeatWrapper::MinutesToDate(wrapper.EndDate, end) == S_OK) {
        // An end that cannot be converted leaves the rule's former end in place.
        if (const CDateTime last = machineDay(wrapper, zone, end, start); last.IsValid())
            repeat.endDate = last.Format();
    }
    // The list is built anew from the pattern's deleted days, since the former dates are on the
    // zone's clock and would name other days here. A day that cannot be converted is left out.
    repeat.exceptionDates.clear();
    for (const CDateTime& day : wrapper.DeletedInstanceDates) {
        if (const CDateTime left = machineDay(wrapper, zone, day, start); left.IsValid())
            repeat.exceptionDates << left.Format();
    }
}

} // namespace

// Properties are appended as they are read, so a failure at the start or the end leaves an entry
// that is already partly filled. A missing subject, place, reminder or the like only leaves its
// property out.
HRESULT LocalToVersitCalendar(IMessage* message, syncmodel::CEntry* entry, std::int16_t dataType,
                              const CalendarContext& context)
{
    if (!message || !entry || !context.helper || !context.properties || !context.zones)
        return E_FAIL;
    CMapiHelper& helper = *context.helper;
    const CCalendarPropertySet& set = *context.properties;
    const bool unicode = helper.IsUnicode();
    // All values are fetched at once in the order of the property set's tags, which is why the
    // `kCal` constants serve as indexes below.
    const ItemValues values(helper, message, set.Tags(unicode));
    if (values.result() < 0)
        return values.result();

    SetUidFromEntryId(helper, values.at(kCalEntryId), *entry);

    FILETIME startTime{};
    // Read ahead of the zone, because the daylight rule is built for the date of the start.
    // Without a start the zone's properties are still added, and the conversion fails further
    // down.
    const bool hasStart = helper.GetSysTimeValue(values.at(kCalStartWhole), startTime) == S_OK;
    COutlookTimeZoneWrapper zone;
    const bool zoned = itemZone(context, values.at(kCalTimeZoneStruct),
                                values.at(kCalTimeZoneDescription), message, zone);
    if (zoned) {
        QString text;
        if (zone.FormatBias(text) == S_OK)
            appendProperty(*entry, u"TZ"_qs, text);
        if (zone.BuildDaylight(text, hasStart ? dateOf(startTime) : CDateTime::Invalid()) >= 0)
            appendProperty(*entry, u"DAYLIGHT"_qs, text);
    }

    QString subject;
    if (helper.GetStringProperty(values.at(kCalSubject), message, set.Tag(kCalSubject, unicode),
                                 subject)
        == S_OK)
        appendProperty(*entry, u"SUMMARY"_qs, subject);

    FILETIME endTime{};
    CDateTime start;
    CDateTime end;
    // The UTC time is converted here once, and `start` then serves the end, the alarm and the
    // recurrence, so an item without a valid start cannot go on.
    if (!hasStart || storedLocal(context, dateOf(startTime), dataType, start) < 0
        || !start.IsValid())
        return E_FAIL;
    appendProperty(*entry, u"DTSTART"_qs,
                   syncmodel::FormatExchangeDateTime(start, dateOf(startTime), true));
    if (helper.GetSysTimeValue(values.at(kCalEndWhole), endTime) != S_OK
        || storedLocal(context, dateOf(endTime), dataType, end) < 0 || !end.IsValid())
        return E_FAIL;
    const CDateTime shownEnd = endForType(end, start, dataType);
    // An end moved back by a day no longer matches the stored UTC time, so it is written as clock
    // time alone. An end that did not move is written with its UTC time, as the start is.
    appendProperty(*entry, u"DTEND"_qs,
                   shownEnd == end ? syncmodel::FormatExchangeDateTime(end, dateOf(endTime), true)
                                   : shownEnd.Format());

    // One variable serves several values in turn; each use stands behind a successful read of its
    // own, so no earlier number gets through.
    std::int32_t number = 0;
    // Only the tentative state is told apart; free, busy and out of office all become confirmed.
    if (helper.GetLongValue(values.at(kCalBusyStatus), number) == S_OK)
        appendProperty(*entry, u"STATUS"_qs,
                       number == kTentative ? u"TENTATIVE"_qs : u"CONFIRMED"_qs);
    if (helper.GetLongValue(values.at(kCalSensitivity), number) == S_OK)
        appendProperty(*entry, u"CLASS"_qs, ClassOfSensitivity(number));
    if (helper.GetLongValue(values.at(kCalImportance), number) == S_OK) {
        if (const QString priority = EventPriorityOf(number); !priority.isEmpty())
            appendProperty(*entry, u"PRIORITY"_qs, priority);
    }
    bool reminder = false;
    // Both the flag and the minutes must be there: without the minutes the alarm would have no
    // time.
    if (helper.GetBooleanValue(values.at(kCalReminderSet), reminder) == S_OK && reminder
        && helper.GetLongValue(values.at(kCalReminderDelta), number) == S_OK) {
        appendProperty(*entry, u"AALARM"_qs, alarmAt(start, number));
        // A reminder that plays no sound shows its window alone.
        bool sounds = false;
        // A missing sound flag counts as no sound. The mark comes after the alarm has been added,
        // as it is set on the properties that hold it.
        if (helper.GetBooleanValue(values.at(kCalReminderPlaySound), sounds) != S_OK || !sounds)
            syncmodel::MarkAsDisplayAlarm(*entry->GetData());
    }
    QString text;
    if (helper.GetStringProperty(values.at(kCalLocation), message, set.Tag(kCalLocation, unicode),
                                 text)
            == S_OK
        && !text.isEmpty())
        appendProperty(*entry, u"LOCATION"_qs, text);
    // A body of nothing but blanks gives no description, whereas the subject above is added even
    // when it is empty.
    if (helper.GetStringProperty(values.at(kCalBody), message, set.Tag(kCalBody, unicode), text)
            == S_OK
        && syncmodel::HasVisibleText(text))
        appendProperty(*entry, u"DESCRIPTION"_qs, text);

    bool recurring = false;
    syncmodel::CByteStream blob;
    // This result is what the method returns from here on. A pattern that is missing or cannot be
    // read adds no rule and does not change it.
    const HRESULT result = helper.GetBooleanValue(values.at(kCalRecurring), recurring);
    if (recurring
        && helper.GetBinaryProperty(values.at(kCalAppointmentRecur), message,
                                    set.Tag(kCalAppointmentRecur, unicode), blob)
               == S_OK) {
        COutlookRepeatWrapper wrapper(context.outlookVersion);
        // The kind of item and the start are set before the pattern is read and turned into a
        // rule.
        wrapper.SetDataType(dataType);
        wrapper.SetStartDate(start);
        syncmodel::CvRepeat repeat;
        if (wrapper.ReadBlob(blob.bytes()) < 0)
            return result;
        // The pattern was read, but no rule can be made of it. The wrapper still knows its days,
        // so the entry becomes a single appointment instead of being lost.
        if (wrapper.LocalToVersitRepeat(repeat) < 0) {
            holdFirstOccurrence(
                *entry, wrapper, start,
                context.seriesNotRepeatedText.isEmpty()
                    ? QString()
                    : syncmodel::FormatText(context.seriesNotRepeatedText, {subject}));
            return result;
        }
        // Without a zone there is no second clock to convert from, and the rule keeps the
        // pattern's own days.
        if (zoned)
            followMachineClock(wrapper, zone, start, repeat);
        QString rule;
        QString exceptions;
        repeat.Format(rule, &exceptions, false);
        // Left-out days mean something only beside a rule, so they are added only when there is
        // one.
        if (!rule.isEmpty()) {
            appendProperty(*entry, u"RRULE"_qs, rule);
            if (!exceptions.isEmpty())
                appendProperty(*entry, u"EXDATE"_qs, exceptions);
        }
    }
    return result;
}

namespace {

/// The last property of that name with ordinal 1.
CvProperty* lastOfName(syncmodel::CEntry& entry, const QString& name)
{
    // The search runs to the end and keeps the latest match; null means that there is none. The
    // entry still owns the property.
    CvProperty* found = nullptr;
    for (int index = 0; index < entry.GetData()->GetCount(); ++index) {
        CvProperty* property = entry.GetData()->GetAt(index);
        if (property->GetName() == name && syncmodel::GetPositionIndex(*property) == 1)
            found = property;
    }
    return found;
}

template<typename Condition>
void removeWhere(syncmodel::CEntry& entry, Condition condition)
{
    syncmodel::CvPropertyArray& properties = entry.GetData()->Properties();
    // Counting down keeps the indexes right: removing number 3 moves only those after it, which
    // have been looked at already.
    for (int index = properties.GetSize() - 1; index >= 0; --index) {
        if (condition(*properties.GetAt(index)))
            properties.RemoveAt(index);
    }
    // The properties were changed directly in their array, so the hash has to be brought up to
    // date here.
    entry.GetData()->UpdateHash();
}

void removeAll(syncmodel::CEntry& entry, const QString& name)
{
    removeWhere(entry, [&name](const CvProperty& property) { return property.GetName() == name; });
}

/// The value, added as a new property when there is none.
void setValue(syncmodel::CEntry& entry, CvProperty* property, const QString& name,
              const QString& value)
{
    if (property)
        property->SetValue(value);
    else
        appendProperty(entry, name, value);
}

/// The body of the exception's embedded message, when an attachment of the occurrence has one.
std::optional<QString> exceptionBody(IMessage* item, const CRepeatException& record,
                                     const CalendarContext& context)
{
    // The two empty answers differ. No value means that no embedded message was found or opened,
    // and the caller keeps the series' description; an empty text means that the message has no
    // visible body, and the description goes.
    CMapiHelper& helper = *context.helper;
    context.properties->SetExceptionTimeTags();
    Held<IMAPITable> table;
    if (guarded([&] {
            return item->GetAttachmentTable(UnicodeFlag(helper.IsUnicode()), table.out());
        }) < 0
        || !table)
        return std::nullopt;
    const TagList<3> columns{3, {PR_ATTACH_METHOD, PR_EXCEPTION_STARTTIME, PR_ATTACH_NUM}};
    guarded([&] { return table->SetColumns(columns.get(), 0); });
    std::optional<ULONG> number;
    // The values stand in the order of the columns above: method, start, number. MAPI puts an
    // error tag in place of a value that a row lacks, so each tag is checked before its value
    // counts. The first row with the record's start wins.
    readRows(helper, table.get(), [&](const SRowSet& rows) {
        for (ULONG row = 0; row < rows.cRows && !number; ++row) {
            const SPropValue* values = rows.aRow[row].lpProps;
            // A FILETIME is two 32-bit halves; a high half of 1 and a low half of 5 make
            // 4294967301.
            const std::uint64_t start = (std::uint64_t(values[1].Value.ft.dwHighDateTime) << 32)
                                        | values[1].Value.ft.dwLowDateTime;
            if (values[0].ulPropTag == PR_ATTACH_METHOD
                && ULONG(values[0].Value.l) == ATTACH_EMBEDDED_MSG
                && values[1].ulPropTag == PR_EXCEPTION_STARTTIME && start == record.StartInstant
                && values[2].ulPropTag == PR_ATTACH_NUM)
                number = ULONG(values[2].Value.l);
        }
        return !number;
    });
    if (!number)
        return std::nullopt;
    Held<IAttach> attachment;
    Held<platform::IComponent> object;
    if (guarded([&] {
            return item->OpenAttach(*number, nullptr, MAPI_BEST_ACCESS, attachment.out());
        }) < 0
        || guarded([&] {
               return attachment->OpenProperty(PR_ATTACH_DATA_OBJ, IMessage::kInterfaceId, 0, 0,
                                               object.out());
           }) < 0
        || !object)
        return std::nullopt;
    auto* embedded = static_cast<IMessage*>(object->queryInterface(IMessage::kInterfaceId));
    QString body;
    // The Unicode body is tried first, and the 8-bit one only when that shows no visible text.
    for (ULONG tag : {StringPropTag(true, PR_BODY), StringPropTag(false, PR_BODY)}) {
        // A tag array in memory is its count followed by the tags, so two numbers are enough for
        // one tag.
        ULONG tags[] = {1, tag};
        ULONG count = 0;
        SPropValue* values = nullptr;
        guarded([&] {
            return embedded->GetProps(reinterpret_cast<SPropTagArray*>(tags),
                                      UnicodeFlag(PROP_TYPE(tag) == PT_UNICODE), &count, &values);
        });
        if (count == 1)
            helper.GetStringProperty(values, embedded, tag, body);
        // GetProps allocates a new array in each round, so it is freed before the next one and
        // before the return.
        helper.FreeBuffer(values);
        if (syncmodel::HasVisibleText(body))
            return body;
    }
    return QString();
}

} // namespace

HRESULT ConvertToExceptionEntry(IMessage* message, syncmodel::CEntry* entry, const QString& key,
                                std::int16_t dataType, const CalendarContext& context)
{
    if (!message || !entry || !context.helper || !context.properties || !context.zones
        || key.isEmpty())
        return E_FAIL;
    CMapiHelper& helper = *context.helper;
    const CCalendarPropertySet& set = *context.properties;
    const bool unicode = helper.IsUnicode();
    // Here the values follow this short list, so they are read by 0 to 3 and not by the `kCal`
    // constants.
    const ItemValues values(
        helper, message,
        {set.Tag(kCalAppointmentRecur, unicode), set.Tag(kCalReminderDelta, unicode),
         set.Tag(kCalTimeZoneStruct, unicode), set.Tag(kCalTimeZoneDescription, unicode)});
    if (values.result() < 0)
        return values.result();
    syncmodel::CByteStream blob;
    if (helper.GetBinaryProperty(values.at(0), message, set.Tag(kCalAppointmentRecur, unicode),
                                 blob)
            != S_OK
        || blob.IsEmpty())
        return E_FAIL;

    // These point into the entry and may be null. While they are in use, only the rule and its
    // left-out days are removed.
    CvProperty* summary = lastOfName(*entry, u"SUMMARY"_qs);
    CvProperty* start = lastOfName(*entry, u"DTSTART"_qs);
    CvProperty* end = lastOfName(*entry, u"DTEND"_qs);
    CvProperty* status = lastOfName(*entry, u"STATUS"_qs);
    CvProperty* alarm = lastOfName(*entry, u"AALARM"_qs);
    CvProperty* location = lastOfName(*entry, u"LOCATION"_qs);
    CvProperty* description = lastOfName(*entry, u"DESCRIPTION"_qs);
    removeAll(*entry, u"RRULE"_qs);
    removeAll(*entry, u"EXDATE"_qs);

    COutlookRepeatWrapper wrapper(context.outlookVersion);
    wrapper.SetDataType(dataType);
    CRepeatException record;
    // Without an exception under this key the entry keeps the series' values, but its rule is
    // already gone.
    if (wrapper.ReadBlob(blob.bytes()) < 0 || !wrapper.GetException(key, record))
        return S_OK;
    COutlookTimeZoneWrapper zone;
    itemZone(context, values.at(2), values.at(3), message, zone);

    CDateTime newStart;
    CDateTime newEnd;
    // The record holds minutes on the clock of the item's zone; passing the zone brings them to
    // the PC's clock, where the series' times are too.
    COutlookRepeatWrapper::MinutesToDate(record.StartDateTime, newStart, &zone);
    COutlookRepeatWrapper::MinutesToDate(record.EndDateTime, newEnd, &zone);
    setValue(*entry, start, u"DTSTART"_qs, newStart.Format());
    setValue(*entry, end, u"DTEND"_qs, endForType(newEnd, newStart, dataType).Format());

    std::int32_t delta = 0;
    // The record's minutes count only when it overrides them; otherwise the series' apply, and
    // with neither the alarm is at the start.
    if (record.OverrideFlags & Override::ReminderDelta)
        delta = record.ReminderDelta;
    else
        helper.GetLongValue(values.at(1), delta);
    const bool reminderOverridden = record.OverrideFlags & Override::Reminder;
    // The series' display twin moves with its alarm.
    CvProperty* displayTwin = syncmodel::DisplayTwinOf(*entry->GetData());
    // An alarm without an override keeps its distance: with 15 minutes, an occurrence moved from
    // 09:00 to 14:00 rings at 13:45. A reminder switched off for this day gets an empty value,
    // which the last step removes.
    if (alarm)
        alarm->SetValue(reminderOverridden && !record.ReminderSet ? QString()
                                                                  : alarmAt(newStart, delta));
    else if (reminderOverridden && record.ReminderSet)
        appendProperty(*entry, u"AALARM"_qs, alarmAt(newStart, delta));
    // The twin takes over an empty value as well, so both go together in the last step.
    if (displayTwin && alarm)
        displayTwin->SetValue(alarm->GetValue());
    if (status && (record.OverrideFlags & Override::BusyStatus))
        status->SetValue(record.BusyStatus == kTentative ? u"TENTATIVE"_qs : u"CONFIRMED"_qs);
    // A pattern of a writer before the wide texts holds the 8-bit text alone, which stands for
    // the wide one there.
    const auto overridden = [&](CvProperty* property, const QString& name, const QString& wide,
                                const QString& narrow) {
        // When both texts are empty, the override cleared the field. The empty value then replaces
        // the series' text and is removed at the end, so the occurrence does not show the series'
        // place.
        if (property)
            property->SetValue(wide.isEmpty() ? narrow : wide);
        else
            appendProperty(*entry, name, unicode && !wide.isEmpty() ? wide : narrow);
    };
    if (record.OverrideFlags & Override::Subject)
        overridden(summary, u"SUMMARY"_qs, record.WideCharSubject, record.Subject);
    if (record.OverrideFlags & Override::Location)
        overridden(location, u"LOCATION"_qs, record.WideCharLocation, record.Location);
    if (record.OverrideFlags & Override::ExceptionalBody) {
        if (const std::optional<QString> body = exceptionBody(message, record, context))
            setValue(*entry, description, u"DESCRIPTION"_qs, *body);
    }

    // This has to come last: an empty value is how the steps above mark a property for removal,
    // and the pointers that they use could point to one removed here.
    removeWhere(*entry, [](const CvProperty& property) { return property.GetValue().isEmpty(); });
    return S_OK;
}

} // namespace outlook
