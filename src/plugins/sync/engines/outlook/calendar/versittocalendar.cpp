#include "versittocalendar.h"

#include "sync/engines/outlook/common/outlookdate.h"
#include "sync/engines/outlook/common/writevalues.h"
#include "sync/engines/outlook/properties/calendarpropertyset.h"
#include "sync/engines/outlook/recurrence/outlookrepeatwrapper.h"
#include "sync/engines/outlook/recurrence/outlooktimezonewrapper.h"

#include "mapi/helper/mapihelper.h"
#include "mapi/helper/proptags.h"
#include "mapi/helper/tablerows.h"

#include "syncmodel/datetime/isodate.h"
#include "syncmodel/datetime/timezoneinfo.h"
#include "syncmodel/text/textconversion.h"
#include "syncmodel/vobject/aalarm.h"
#include "syncmodel/vobject/entry.h"
#include "syncmodel/vobject/parameters.h"
#include "syncmodel/vobject/repeat.h"

#include <QHash>

#include <cmath>

namespace outlook {

namespace {

using namespace mapi;
using syncmodel::CDateTime;
using syncmodel::CvProperty;
using syncmodel::CvRepeat;

constexpr std::int32_t kDefaultReminderMinutes = 15;
constexpr std::int32_t kSingleIcon = 0x400;
constexpr std::int32_t kRecurringIcon = 0x401;
constexpr std::int32_t kRecurringSideEffects = 0x171;
constexpr std::int32_t kTentative = 1;
constexpr std::int32_t kPrivate = 2;
constexpr std::int16_t kFirstRtfVersion = 1;
constexpr std::int16_t kLastRtfVersion = 4;

bool isAllDay(std::int16_t dataType)
{
    return dataType == kClassEvent || dataType == kClassAnniversary;
}

std::int32_t roundedMinutes(std::int64_t seconds)
{
    return std::int32_t(std::trunc(double(seconds) / 60.0 + 0.5));
}

/// The busy status of a STATUS text.
std::int32_t busyOf(const QString& status, std::int16_t dataType)
{
    if (status == u"TENTATIVE")
        return kTentative;
    return dataType == kClassAnniversary ? 0 : 2;
}

/// The pattern's vCalendar rule kind as PidLidRecurrenceType.
std::optional<std::int32_t> recurrenceTypeOf(std::int16_t kind)
{
    switch (kind) {
    case CvRepeat::kDaily:
        return 1;
    case CvRepeat::kWeekly:
        return 2;
    case CvRepeat::kMonthlyByPosition:
    case CvRepeat::kMonthlyByDay:
        return 3;
    case CvRepeat::kYearlyByMonth:
    case CvRepeat::kYearlyByDay:
        return 4;
    }
    return std::nullopt;
}

/// The state of one item while an entry is written onto it.
struct ItemState
{
    CDateTime start;
    CDateTime end;
    bool recurs = false;
    bool timesChanged = false;
    const syncmodel::CTimeZoneInfo* zone = nullptr;
};

void writePattern(COutlookRepeatWrapper& wrapper, ValueList& values, ItemState& item,
                  const CCalendarPropertySet& set, bool unicode, const CDateTime& patternStart)
{
    QByteArray blob;
    if (wrapper.WriteBlob(blob) != S_OK
        || !values.setBinary(set.Tag(kCalAppointmentRecur, unicode), blob))
        return;
    item.recurs = true;
    wrapper.SetStartDate(patternStart);
    CvRepeat rule;
    if (wrapper.LocalToVersitRepeat(rule) < 0)
        return;
    const std::optional<std::int32_t> type = recurrenceTypeOf(rule.frequency);
    if (!type || !values.setLong(set.Tag(kCalRecurrenceType, unicode), *type)
        || !values.setBoolean(set.Tag(kCalRecurring, unicode), true)
        || !values.setLong(set.Tag(kCalSideEffects, unicode), kRecurringSideEffects)
        || !values.setLong(PR_ICON_INDEX, kRecurringIcon))
        return;
    if (patternStart.IsValid())
        values.setTime(set.Tag(kCalClipStart, unicode), patternStart.GetDate());
    CDateTime clipEnd;
    if (!rule.endDate.isEmpty())
        clipEnd = parsedDate(rule.endDate);
    else if (rule.count > 0 && patternStart.IsValid())
        clipEnd = parsedDate(rule.GetEndDate(patternStart.GetDate().Format()));
    else
        clipEnd = CDateTime(4500, 8, 31, 23, 59, 0);
    if (clipEnd.IsValid())
        values.setTime(set.Tag(kCalClipEnd, unicode), clipEnd);
}

void writeSingle(ValueList& values, const CCalendarPropertySet& set, bool unicode)
{
    values.setBoolean(set.Tag(kCalRecurring, unicode), false);
    values.setLong(set.Tag(kCalRecurrenceType, unicode), 0);
    values.setLong(PR_ICON_INDEX, kSingleIcon);
}

} // namespace

HRESULT VersitToLocalCalendar(IMessage* message, syncmodel::CEntry* entry, std::int16_t dataType,
                              bool isNew, bool withRecurrence, const CalendarContext& context)
{
    if (!message || !entry || !context.helper || !context.properties || !context.zones)
        return E_FAIL;
    CMapiHelper& helper = *context.helper;
    syncmodel::CTimeZoneInfoHelper& zones = *context.zones;
    const CCalendarPropertySet& set = *context.properties;
    const bool unicode = helper.IsUnicode();
    const auto tag = [&](CalendarProperty property) { return set.Tag(property, unicode); };
    Scanned scanned(*entry, {u"SUMMARY", u"DTSTART", u"DTEND", u"STATUS", u"CLASS", u"AALARM",
                             u"LOCATION", u"DESCRIPTION", u"RRULE", u"EXDATE", u"TZ", u"DAYLIGHT"});
    if (!withRecurrence) {
        scanned = Scanned(*entry, {u"SUMMARY", u"DTSTART", u"DTEND", u"STATUS", u"CLASS", u"AALARM",
                                   u"LOCATION", u"DESCRIPTION", u"TZ", u"DAYLIGHT"});
    }

    ItemState item;
    COutlookRepeatWrapper wrapper(context.outlookVersion);
    {
        const ItemValues stored(helper, message,
                                {tag(kCalStartWhole), tag(kCalEndWhole), tag(kCalRecurring),
                                 tag(kCalAppointmentRecur), tag(kCalTimeZoneStruct)});
        FILETIME time{};
        if (stored.isRead()) {
            CDateTime local;
            if (helper.GetSysTimeValue(stored.at(0), time) == S_OK
                && zones.UtcToLocal(dateOf(time), local, nullptr) >= 0 && local.IsValid())
                item.start = local;
            if (helper.GetSysTimeValue(stored.at(1), time) == S_OK
                && zones.UtcToLocal(dateOf(time), local, nullptr) >= 0 && local.IsValid())
                item.end = local;
            bool recurring = false;
            syncmodel::CByteStream blob;
            if (item.start.IsValid() && helper.GetBooleanValue(stored.at(2), recurring) == S_OK
                && recurring) {
                item.recurs = true;
                helper.GetBinaryProperty(stored.at(3), message, tag(kCalAppointmentRecur), blob);
                wrapper.SetDataType(dataType);
                wrapper.SetStartDate(item.start);
                wrapper.ReadBlob(blob.bytes());
            }
            syncmodel::CByteStream structure;
            COutlookTimeZoneWrapper zone;
            if (!isNew && helper.GetBinaryValue(stored.at(4), structure) == S_OK
                && zone.SetBlob(structure.bytes()) == S_OK) {
                QString tz;
                QString daylight;
                zone.FormatBias(tz);
                zone.BuildDaylight(daylight, item.start);
                item.zone = zones.FindZone(tz, daylight);
            }
        }
    }

    ValueList values(helper);
    bool datesUsable = true;
    bool statusDone = false;
    if (isNew) {
        if (scanned.has(u"DTSTART"_qs) && !scanned.has(u"DTEND"_qs))
            scanned.alias(u"DTEND"_qs, u"DTSTART"_qs);
        else if (!scanned.has(u"DTSTART"_qs) && !scanned.has(u"DTEND"_qs))
            datesUsable = false;
        if (scanned.value(u"STATUS"_qs).isEmpty()) {
            values.setLong(tag(kCalBusyStatus), dataType == 0 ? 2 : 0);
            statusDone = true;
        }
        values.setLong(tag(kCalAddressLong), 0);
        values.setLong(tag(kCalStateFlags), 0);
        COutlookTimeZoneWrapper zone;
        if (scanned.has(u"TZ"_qs) && scanned.has(u"DAYLIGHT"_qs)) {
            const syncmodel::CTimeZoneInfo* found =
                zones.FindZone(scanned.value(u"TZ"_qs), scanned.value(u"DAYLIGHT"_qs));
            QByteArray blob;
            if (found && zone.SetFromTimeZoneInfo(found) == S_OK && zone.GetBlob(blob) == S_OK) {
                values.setText(tag(kCalTimeZoneDescription), found->displayName);
                values.setBinary(tag(kCalTimeZoneStruct), blob);
                item.zone = found;
            }
        }
        const QString current = zones.GetCurrentZoneName();
        if (!item.zone && !current.isEmpty()) {
            values.setText(tag(kCalTimeZoneDescription), current);
            QByteArray blob;
            if (zone.SetFromTimeZoneInfo(zones.FindTimeZone(current, false)) == S_OK
                && zone.GetBlob(blob) == S_OK)
                values.setBinary(tag(kCalTimeZoneStruct), blob);
        }
    }

    if (scanned.has(u"SUMMARY"_qs)) {
        const QString summary = scanned.value(u"SUMMARY"_qs);
        if (summary.isEmpty())
            values.remove(tag(kCalSubject));
        else
            values.setText(tag(kCalSubject), QString(summary).replace(u"\r\n"_qs, u" "_qs));
    }
    if (scanned.has(u"DESCRIPTION"_qs)) {
        QString body = scanned.value(u"DESCRIPTION"_qs);
        if (body.isEmpty()) {
            values.remove(tag(kCalBody));
        } else {
            syncmodel::ReplaceLineSeparators(body);
            if (helper.SetStringProperty(message, tag(kCalBody), body) >= 0
                && context.outlookVersion >= kFirstRtfVersion
                && context.outlookVersion <= kLastRtfVersion)
                values.setBoolean(PR_RTF_IN_SYNC, false);
        }
    }

    const auto takeDate = [&](const QString& name, bool isEnd, std::initializer_list<ULONG> tags,
                              CDateTime& known) {
        if (!scanned.has(name))
            return;
        const QString text = scanned.value(name);
        CDateTime date = text.isEmpty() ? CDateTime(4501, 1, 1) : parsedDate(text);
        if (isAllDay(dataType) && date.IsValid())
            date = isEnd ? date.GetDate().AddDays(1) : date.GetDate();
        if (!IsValidOutlookDate(date)) {
            datesUsable = false;
            return;
        }
        CDateTime utc;
        if (zones.LocalToUtc(date, utc, nullptr) < 0)
            return;
        bool set = false;
        for (ULONG each : tags)
            set |= values.setTime(each, utc);
        if (set && date != known) {
            known = date;
            item.timesChanged = true;
        }
    };
    takeDate(u"DTSTART"_qs, false,
             {tag(kCalStartWhole), tag(kCalReminderTime), tag(kCalCommonStart)}, item.start);
    takeDate(u"DTEND"_qs, true, {tag(kCalEndWhole), tag(kCalCommonEnd)}, item.end);
    if (!datesUsable) {
        helper.FreeHeap();
        return S_FALSE;
    }

    values.setBoolean(tag(kCalSubType), isAllDay(dataType));
    if (item.start.IsValid() && item.end.IsValid())
        values.setLong(tag(kCalDuration), roundedMinutes(item.end.SecondsSince(item.start)));

    bool reminderOn = false;
    CDateTime alarmTime;
    if (scanned.has(u"AALARM"_qs)) {
        const QString alarm = scanned.value(u"AALARM"_qs);
        if (alarm.isEmpty()) {
            values.setBoolean(tag(kCalReminderSet), false);
        } else {
            const syncmodel::CvAAlarm parts(&alarm);
            alarmTime = parsedDate(parts.runTime);
            CDateTime utc;
            if (IsValidOutlookDate(alarmTime) && IsValidOutlookDate(item.start)) {
                if (alarmTime > item.start)
                    alarmTime = item.start;
                if (values.setLong(tag(kCalReminderDelta),
                                   roundedMinutes(item.start.SecondsSince(alarmTime)))
                    && zones.LocalToUtc(alarmTime, utc, nullptr) >= 0) {
                    values.setTime(tag(kCalReminderSignalTime), utc);
                    reminderOn = values.setBoolean(tag(kCalReminderSet), true);
                }
            }
        }
    } else if (isNew && IsValidOutlookDate(item.start)) {
        const CDateTime early = item.start.AddMinutes(-kDefaultReminderMinutes);
        CDateTime utc;
        if (IsValidOutlookDate(early) && zones.LocalToUtc(early, utc, nullptr) >= 0) {
            values.setLong(tag(kCalReminderDelta), kDefaultReminderMinutes);
            values.setTime(tag(kCalReminderSignalTime), utc);
            values.setBoolean(tag(kCalReminderSet), false);
        }
    }

    if (!statusDone && !scanned.value(u"STATUS"_qs).isEmpty())
        values.setLong(tag(kCalBusyStatus), busyOf(scanned.value(u"STATUS"_qs), dataType));
    if (!scanned.value(u"CLASS"_qs).isEmpty())
        values.setLong(PR_SENSITIVITY, scanned.value(u"CLASS"_qs) == u"PRIVATE" ? kPrivate : 0);
    if (scanned.has(u"LOCATION"_qs)) {
        if (scanned.value(u"LOCATION"_qs).isEmpty())
            values.remove(tag(kCalLocation));
        else
            values.setText(tag(kCalLocation), scanned.value(u"LOCATION"_qs));
    }

    if (withRecurrence) {
        CDateTime patternStart = item.start;
        CDateTime patternEnd = item.end;
        if ((scanned.has(u"RRULE"_qs) || scanned.has(u"EXDATE"_qs)) && item.zone) {
            if (patternStart.IsValid())
                zones.ConvertBetweenZones(item.start, nullptr, patternStart, item.zone);
            if (patternEnd.IsValid())
                zones.ConvertBetweenZones(item.end, nullptr, patternEnd, item.zone);
        }
        bool writeIt = false;
        bool exceptionsIgnored = false;
        if (scanned.has(u"RRULE"_qs) && scanned.value(u"RRULE"_qs).isEmpty()) {
            if (item.recurs) {
                for (CalendarProperty removed : {kCalRecurrencePattern, kCalAppointmentRecur,
                                                 kCalSideEffects, kCalClipStart, kCalClipEnd})
                    values.remove(tag(removed));
                writeSingle(values, set, unicode);
                item.recurs = false;
            }
            wrapper.Reset(true);
            exceptionsIgnored = true;
        } else if (scanned.has(u"RRULE"_qs)) {
            CvRepeat rule;
            rule.Parse(scanned.value(u"RRULE"_qs));
            bool rebuild = !item.recurs || !wrapper.IsValid() || item.timesChanged;
            if (!rebuild) {
                CvRepeat current;
                wrapper.LocalToVersitRepeat(current);
                QString currentText;
                QString ruleText;
                current.Format(currentText, nullptr, true);
                rule.Format(ruleText, nullptr, true);
                rebuild = currentText != ruleText;
            }
            if (rebuild)
                writeIt =
                    wrapper.VersitToLocalRepeat(rule, patternStart, patternEnd, dataType) == S_OK;
        } else if (isNew) {
            writeSingle(values, set, unicode);
        }
        if (!exceptionsIgnored && scanned.has(u"EXDATE"_qs)) {
            CvRepeat exceptions;
            exceptions.SetExceptionDates(scanned.value(u"EXDATE"_qs));
            wrapper.SyncExceptions(exceptions);
            writeIt = true;
        }
        if (writeIt)
            writePattern(wrapper, values, item, set, unicode, patternStart);
    }

    if (reminderOn && !item.recurs) {
        CDateTime now;
        syncmodel::GetCurrentDateTime(now, false);
        if (alarmTime < now) {
            if (SPropValue* value = values.find(tag(kCalReminderSet)))
                value->Value.b = 0;
        }
    }

    bool marked = false;
    HRESULT result = values.apply(message, isNew, marked);
    if (marked)
        result = helper.SaveChanges(message, true);
    helper.FreeHeap();
    return result;
}

namespace {

/// Reads the recurring item's pattern, and its zone when `zone` is given. 1 when it does not
/// recur or its properties cannot be read.
HRESULT readPattern(IMessage* item, std::int16_t dataType, const CalendarContext& context,
                    COutlookRepeatWrapper& wrapper, COutlookTimeZoneWrapper* zone)
{
    CMapiHelper& helper = *context.helper;
    const CCalendarPropertySet& set = *context.properties;
    const bool unicode = helper.IsUnicode();
    const ItemValues stored(helper, item,
                            {set.Tag(kCalRecurring, unicode),
                             set.Tag(kCalAppointmentRecur, unicode),
                             set.Tag(kCalTimeZoneStruct, unicode)});
    bool recurring = false;
    if (!stored.isRead() || helper.GetBooleanValue(stored.at(0), recurring) != S_OK || !recurring)
        return S_FALSE;
    syncmodel::CByteStream blob;
    helper.GetBinaryProperty(stored.at(1), item, set.Tag(kCalAppointmentRecur, unicode), blob);
    syncmodel::CByteStream structure;
    if (zone && helper.GetBinaryValue(stored.at(2), structure) == S_OK)
        zone->SetBlob(structure.bytes());
    wrapper.SetDataType(dataType);
    return wrapper.ReadBlob(blob.bytes());
}

HRESULT storePattern(IMessage* item, const COutlookRepeatWrapper& wrapper,
                     const CalendarContext& context)
{
    CMapiHelper& helper = *context.helper;
    QByteArray blob;
    HRESULT result = wrapper.WriteBlob(blob);
    if (result != S_OK)
        return result;
    SPropValue value{};
    result = helper.SetBinaryValue(
        &value, context.properties->Tag(kCalAppointmentRecur, helper.IsUnicode()),
        syncmodel::CByteStream(blob));
    if (result == S_OK)
        result = helper.SetEntryProperties(item, &value, 1, nullptr);
    if (result >= 0)
        result = helper.SaveChanges(item, true);
    return result;
}

/// Writes the occurrence's times and embedded message into its exception attachment, when the
/// item has one for the record. True when the embedded message took the entry.
bool writeExceptionAttachment(IMessage* item, syncmodel::CEntry* entry, std::int16_t dataType,
                              const CRepeatException& record, bool startGiven, bool endGiven,
                              const CalendarContext& context)
{
    CMapiHelper& helper = *context.helper;
    context.properties->SetExceptionTimeTags();
    Held<IMAPITable> table;
    if (guarded([&] {
            return item->GetAttachmentTable(UnicodeFlag(helper.IsUnicode()), table.out());
        }) < 0
        || !table)
        return false;
    const TagList<3> columns{3, {PR_ATTACH_METHOD, PR_EXCEPTION_STARTTIME, PR_ATTACH_NUM}};
    guarded([&] { return table->SetColumns(columns.get(), 0); });
    std::optional<ULONG> number;
    readRows(helper, table.get(), [&](const SRowSet& rows) {
        for (ULONG row = 0; row < rows.cRows && !number; ++row) {
            const SPropValue* values = rows.aRow[row].lpProps;
            const std::uint64_t start = (std::uint64_t(values[1].Value.ft.dwHighDateTime) << 32)
                                        | values[1].Value.ft.dwLowDateTime;
            if (values[0].ulPropTag == PR_ATTACH_METHOD
                && ULONG(values[0].Value.l) == ATTACH_EMBEDDED_MSG
                && values[1].ulPropTag == PR_EXCEPTION_STARTTIME && record.StartInstant != 0
                && start == record.StartInstant && values[2].ulPropTag == PR_ATTACH_NUM)
                number = ULONG(values[2].Value.l);
        }
        return !number;
    });
    Held<IAttach> attachment;
    if (!number || guarded([&] {
                       return item->OpenAttach(*number, nullptr, MAPI_BEST_ACCESS,
                                               attachment.out());
                   }) < 0)
        return false;
    bool marked = false;
    SPropValue times[2]{};
    ULONG count = 0;
    const auto fileTime = [](std::uint32_t minutes) {
        const std::uint64_t ticks = COutlookRepeatWrapper::MinutesToFileTime(minutes);
        return FILETIME{std::uint32_t(ticks), std::uint32_t(ticks >> 32)};
    };
    if (startGiven)
        helper.SetSysTimeValue(&times[count++], PR_EXCEPTION_STARTTIME,
                               fileTime(record.StartDateTime));
    if (endGiven)
        helper.SetSysTimeValue(&times[count++], PR_EXCEPTION_ENDTIME, fileTime(record.EndDateTime));
    if (count && helper.SetEntryProperties(attachment.get(), times, count, nullptr) >= 0)
        marked = true;
    Held<platform::IComponent> object;
    bool written = false;
    if (guarded([&] {
            return attachment->OpenProperty(PR_ATTACH_DATA_OBJ, IMessage::kInterfaceId, 0,
                                            MAPI_MODIFY, object.out());
        }) >= 0
        && object) {
        auto* embedded = static_cast<IMessage*>(object->queryInterface(IMessage::kInterfaceId));
        context.properties->UpdateCalendarPropertyNames(embedded, &helper, context.outlookVersion);
        if (VersitToLocalCalendar(embedded, entry, dataType, false, false, context) >= 0) {
            marked = true;
            written = true;
        }
    }
    if (marked)
        helper.SaveChanges(attachment.get(), true);
    return written;
}

} // namespace

HRESULT VersitToLocalException(IMessage* item, syncmodel::CEntry* entry, const QString& key,
                               std::int16_t dataType, std::uint32_t& warnings,
                               const CalendarContext& context)
{
    if (!item || !entry || !context.helper || !context.properties || !context.zones)
        return E_FAIL;
    CMapiHelper& helper = *context.helper;
    COutlookRepeatWrapper wrapper(context.outlookVersion);
    COutlookTimeZoneWrapper zone;
    const HRESULT read = readPattern(item, dataType, context, wrapper, &zone);
    if (read != S_OK) {
        helper.FreeHeap();
        return read == S_FALSE ? S_FALSE : read;
    }
    CRepeatException record;
    if (!wrapper.GetException(key, record))
        COutlookRepeatWrapper::DateToMinutes(parsedDate(key).GetDate(), record.OriginalStartDate);

    const Scanned scanned(*entry, {u"SUMMARY", u"DTSTART", u"DTEND", u"STATUS", u"AALARM",
                                   u"LOCATION", u"DESCRIPTION", u"RRULE"});
    if (!scanned.value(u"RRULE"_qs).isEmpty())
        warnings |= kOccurrenceRuleIgnored;
    if (scanned.has(u"SUMMARY"_qs)) {
        record.Subject = record.WideCharSubject = scanned.value(u"SUMMARY"_qs);
        record.OverrideFlags |= Override::Subject;
    }
    if (scanned.has(u"DTSTART"_qs))
        COutlookRepeatWrapper::DateToMinutes(parsedDate(scanned.value(u"DTSTART"_qs)),
                                             record.StartDateTime, &zone);
    if (scanned.has(u"DTEND"_qs))
        COutlookRepeatWrapper::DateToMinutes(parsedDate(scanned.value(u"DTEND"_qs)),
                                             record.EndDateTime, &zone);
    if (scanned.has(u"AALARM"_qs)) {
        const QString alarm = scanned.value(u"AALARM"_qs);
        if (alarm.isEmpty()) {
            record.ReminderSet = 0;
            record.OverrideFlags |= Override::Reminder;
        } else {
            const syncmodel::CvAAlarm parts(&alarm);
            CDateTime start;
            COutlookRepeatWrapper::MinutesToDate(record.StartDateTime, start, &zone);
            const CDateTime at = parsedDate(parts.runTime);
            record.ReminderSet = 1;
            record.ReminderDelta =
                at.IsValid() && start > at ? std::int32_t(start.SecondsSince(at) / 60) : 0;
            record.OverrideFlags |= Override::ReminderDelta | Override::Reminder;
        }
    }
    if (scanned.has(u"STATUS"_qs)) {
        record.BusyStatus = busyOf(scanned.value(u"STATUS"_qs), dataType);
        record.OverrideFlags |= Override::BusyStatus;
    }
    if (scanned.has(u"LOCATION"_qs)) {
        record.Location = record.WideCharLocation = scanned.value(u"LOCATION"_qs);
        record.OverrideFlags |= Override::Location;
    }
    const bool anyGiven = scanned.has(u"SUMMARY"_qs) || scanned.has(u"DTSTART"_qs)
                          || scanned.has(u"DTEND"_qs) || scanned.has(u"STATUS"_qs)
                          || scanned.has(u"AALARM"_qs) || scanned.has(u"LOCATION"_qs)
                          || scanned.has(u"DESCRIPTION"_qs);
    if (anyGiven
        && writeExceptionAttachment(item, entry, dataType, record, scanned.has(u"DTSTART"_qs),
                                    scanned.has(u"DTEND"_qs), context)
        && scanned.has(u"DESCRIPTION"_qs))
        record.OverrideFlags |= Override::ExceptionalBody;

    wrapper.AddException(record, true);
    const HRESULT result = storePattern(item, wrapper, context);
    helper.FreeHeap();
    return result;
}

HRESULT DeleteOccurrence(IMessage* item, const QString& key, std::int16_t dataType,
                         const CalendarContext& context)
{
    if (!item || !context.helper || !context.properties)
        return E_FAIL;
    COutlookRepeatWrapper wrapper(context.outlookVersion);
    const HRESULT read = readPattern(item, dataType, context, wrapper, nullptr);
    if (read != S_OK) {
        context.helper->FreeHeap();
        return read;
    }
    wrapper.RemoveException(key);
    const HRESULT result = storePattern(item, wrapper, context);
    context.helper->FreeHeap();
    return result;
}

} // namespace outlook
