#include "versittocalendar.h"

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
#include "syncmodel/text/textconversion.h"
#include "syncmodel/vobject/aalarm.h"
#include "syncmodel/vobject/alarmkind.h"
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

/// The entry's properties that a write reads; RRULE and EXDATE only with the recurrence.
Scanned scannedEntry(const syncmodel::CEntry& entry, bool withRecurrence)
{
    if (withRecurrence)
        return Scanned(entry, {u"SUMMARY", u"DTSTART", u"DTEND", u"STATUS", u"CLASS", u"PRIORITY",
                               u"AALARM", u"LOCATION", u"DESCRIPTION", u"RRULE", u"EXDATE", u"TZ",
                               u"DAYLIGHT"});
    return Scanned(entry, {u"SUMMARY", u"DTSTART", u"DTEND", u"STATUS", u"CLASS", u"PRIORITY",
                           u"AALARM", u"LOCATION", u"DESCRIPTION", u"TZ", u"DAYLIGHT"});
}

/// One entry being written onto one item: what every step reads, and what it gathers.
struct CalendarWrite
{
    CalendarWrite(IMessage* message, syncmodel::CEntry& entry, std::int16_t dataType, bool isNew,
                  bool withRecurrence, const CalendarContext& context)
        : message(message)
        , helper(*context.helper)
        , zones(*context.zones)
        , set(*context.properties)
        , context(context)
        , unicode(helper.IsUnicode())
        , dataType(dataType)
        , isNew(isNew)
        , scanned(scannedEntry(entry, withRecurrence))
        , displayAlarm(syncmodel::IsDisplayAlarm(*entry.GetData()))
        , wrapper(context.outlookVersion)
        , values(helper)
    {}

    ULONG tag(CalendarProperty property) const { return set.Tag(property, unicode); }

    IMessage* const message;
    CMapiHelper& helper;
    syncmodel::CTimeZoneInfoHelper& zones;
    const CCalendarPropertySet& set;
    const CalendarContext& context;
    const bool unicode;
    const std::int16_t dataType;
    const bool isNew;
    Scanned scanned;
    /// The alarm shows a text: a reminder that plays no sound.
    const bool displayAlarm;
    ItemState item;
    COutlookRepeatWrapper wrapper;
    ValueList values;
    bool statusDone = false;
    bool reminderOn = false;
    CDateTime alarmTime;
};

/// A stored item's UTC time as local time, an all-day item's as the day that it holds; invalid
/// when it cannot be read.
CDateTime storedLocalTime(CalendarWrite& write, const SPropValue* value)
{
    FILETIME time{};
    if (write.helper.GetSysTimeValue(value, time) != S_OK)
        return {};
    CDateTime local;
    const HRESULT result = isAllDay(write.dataType)
                               ? StoredDayOnPcClock(write.zones, dateOf(time), local)
                               : write.zones.UtcToLocal(dateOf(time), local, nullptr);
    return result >= 0 && local.IsValid() ? local : CDateTime();
}

/// What the item holds already: its times, its pattern and, for a stored item, its zone.
void readStoredItem(CalendarWrite& write)
{
    CMapiHelper& helper = write.helper;
    ItemState& item = write.item;
    const ItemValues stored(helper, write.message,
                            {write.tag(kCalStartWhole), write.tag(kCalEndWhole),
                             write.tag(kCalRecurring), write.tag(kCalAppointmentRecur),
                             write.tag(kCalTimeZoneStruct)});
    if (!stored.isRead())
        return;
    if (const CDateTime local = storedLocalTime(write, stored.at(0)); local.IsValid())
        item.start = local;
    if (const CDateTime local = storedLocalTime(write, stored.at(1)); local.IsValid())
        item.end = local;
    bool recurring = false;
    syncmodel::CByteStream blob;
    if (item.start.IsValid() && helper.GetBooleanValue(stored.at(2), recurring) == S_OK
        && recurring) {
        item.recurs = true;
        helper.GetBinaryProperty(stored.at(3), write.message, write.tag(kCalAppointmentRecur),
                                 blob);
        write.wrapper.SetDataType(write.dataType);
        write.wrapper.SetStartDate(item.start);
        write.wrapper.ReadBlob(blob.bytes());
    }
    syncmodel::CByteStream structure;
    COutlookTimeZoneWrapper zone;
    if (!write.isNew && helper.GetBinaryValue(stored.at(4), structure) == S_OK
        && zone.SetBlob(structure.bytes()) == S_OK) {
        QString tz;
        QString daylight;
        zone.FormatBias(tz);
        zone.BuildDaylight(daylight, item.start);
        item.zone = write.zones.FindZone(tz, daylight);
    }
}

/// The zone of a new item: the entry's TZ and DAYLIGHT where they name one, else the PC's.
void writeNewItemZone(CalendarWrite& write)
{
    Scanned& scanned = write.scanned;
    COutlookTimeZoneWrapper zone;
    if (scanned.has(u"TZ"_qs) && scanned.has(u"DAYLIGHT"_qs)) {
        const syncmodel::CTimeZoneInfo* found =
            write.zones.FindZone(scanned.value(u"TZ"_qs), scanned.value(u"DAYLIGHT"_qs));
        QByteArray blob;
        if (found && zone.SetFromTimeZoneInfo(found) == S_OK && zone.GetBlob(blob) == S_OK) {
            write.values.setText(write.tag(kCalTimeZoneDescription), found->displayName);
            write.values.setBinary(write.tag(kCalTimeZoneStruct), blob);
            write.item.zone = found;
        }
    }
    const QString current = write.zones.GetCurrentZoneName();
    if (!write.item.zone && !current.isEmpty()) {
        write.values.setText(write.tag(kCalTimeZoneDescription), current);
        QByteArray blob;
        if (zone.SetFromTimeZoneInfo(write.zones.FindTimeZone(current, false)) == S_OK
            && zone.GetBlob(blob) == S_OK)
            write.values.setBinary(write.tag(kCalTimeZoneStruct), blob);
    }
}

/// What only a new item gets. False when the entry has neither start nor end.
bool writeNewItemDefaults(CalendarWrite& write)
{
    Scanned& scanned = write.scanned;
    bool datesUsable = true;
    if (scanned.has(u"DTSTART"_qs) && !scanned.has(u"DTEND"_qs))
        scanned.alias(u"DTEND"_qs, u"DTSTART"_qs);
    else if (!scanned.has(u"DTSTART"_qs) && !scanned.has(u"DTEND"_qs))
        datesUsable = false;
    if (scanned.value(u"STATUS"_qs).isEmpty()) {
        write.values.setLong(write.tag(kCalBusyStatus), write.dataType == 0 ? 2 : 0);
        write.statusDone = true;
    }
    write.values.setLong(write.tag(kCalAddressLong), 0);
    write.values.setLong(write.tag(kCalStateFlags), 0);
    writeNewItemZone(write);
    return datesUsable;
}

void writeSubjectAndBody(CalendarWrite& write)
{
    const Scanned& scanned = write.scanned;
    ValueList& values = write.values;
    if (scanned.has(u"SUMMARY"_qs)) {
        const QString summary = scanned.value(u"SUMMARY"_qs);
        if (summary.isEmpty())
            values.remove(write.tag(kCalSubject));
        else
            values.setText(write.tag(kCalSubject), QString(summary).replace(u"\r\n"_qs, u" "_qs));
    }
    if (scanned.has(u"DESCRIPTION"_qs)) {
        QString body = scanned.value(u"DESCRIPTION"_qs);
        if (body.isEmpty()) {
            values.remove(write.tag(kCalBody));
        } else {
            syncmodel::ReplaceLineSeparators(body);
            if (write.helper.SetStringProperty(write.message, write.tag(kCalBody), body) >= 0
                && write.context.outlookVersion >= kFirstRtfVersion
                && write.context.outlookVersion <= kLastRtfVersion)
                values.setBoolean(PR_RTF_IN_SYNC, false);
        }
    }
}

/// Writes the entry's date `name` to every one of `tags`, in UTC, and keeps it in `known`. False
/// when the date is not one the store can hold.
bool writeDate(CalendarWrite& write, const QString& name, bool isEnd,
               std::initializer_list<ULONG> tags, CDateTime& known)
{
    if (!write.scanned.has(name))
        return true;
    const QString text = write.scanned.value(name);
    CDateTime date = text.isEmpty() ? CDateTime(4501, 1, 1) : parsedDate(text);
    if (isAllDay(write.dataType) && date.IsValid())
        date = isEnd ? date.GetDate().AddDays(1) : date.GetDate();
    if (!IsValidOutlookDate(date))
        return false;
    // A time in UTC names its moment, where the PC's clock may pass the same time twice.
    CDateTime utc;
    if (!isAllDay(write.dataType) && text.endsWith(u'Z'))
        syncmodel::ParseIsoDateTimeAsIs(&text, utc);
    else if (write.zones.LocalToUtc(date, utc, nullptr) < 0)
        return true;
    bool set = false;
    for (ULONG each : tags)
        set |= write.values.setTime(each, utc);
    if (set && date != known) {
        known = date;
        write.item.timesChanged = true;
    }
    return true;
}

/// The start and the end. False when either is not usable.
bool writeDates(CalendarWrite& write)
{
    bool usable = writeDate(
        write, u"DTSTART"_qs, false,
        {write.tag(kCalStartWhole), write.tag(kCalReminderTime), write.tag(kCalCommonStart)},
        write.item.start);
    usable &= writeDate(write, u"DTEND"_qs, true,
                        {write.tag(kCalEndWhole), write.tag(kCalCommonEnd)}, write.item.end);
    return usable;
}

void writeDuration(CalendarWrite& write)
{
    write.values.setBoolean(write.tag(kCalSubType), isAllDay(write.dataType));
    if (write.item.start.IsValid() && write.item.end.IsValid())
        write.values.setLong(write.tag(kCalDuration),
                             roundedMinutes(write.item.end.SecondsSince(write.item.start)));
}

/// The entry's AALARM, a reminder that plays a sound unless a DALARM marks it as one that shows
/// a text; a new item without one gets the default reminder, switched off.
void writeReminder(CalendarWrite& write)
{
    ValueList& values = write.values;
    const CDateTime& start = write.item.start;
    if (write.scanned.has(u"AALARM"_qs)) {
        const QString alarm = write.scanned.value(u"AALARM"_qs);
        if (alarm.isEmpty()) {
            values.setBoolean(write.tag(kCalReminderSet), false);
            return;
        }
        const syncmodel::CvAAlarm parts(&alarm);
        write.alarmTime = parsedDate(parts.runTime);
        CDateTime utc;
        if (IsValidOutlookDate(write.alarmTime) && IsValidOutlookDate(start)) {
            if (write.alarmTime > start)
                write.alarmTime = start;
            if (values.setLong(write.tag(kCalReminderDelta),
                               roundedMinutes(start.SecondsSince(write.alarmTime)))
                && write.zones.LocalToUtc(write.alarmTime, utc, nullptr) >= 0) {
                values.setTime(write.tag(kCalReminderSignalTime), utc);
                write.reminderOn = values.setBoolean(write.tag(kCalReminderSet), true);
                values.setBoolean(write.tag(kCalReminderPlaySound), !write.displayAlarm);
            }
        }
    } else if (write.isNew && IsValidOutlookDate(start)) {
        const CDateTime early = start.AddMinutes(-kDefaultReminderMinutes);
        CDateTime utc;
        if (IsValidOutlookDate(early) && write.zones.LocalToUtc(early, utc, nullptr) >= 0) {
            values.setLong(write.tag(kCalReminderDelta), kDefaultReminderMinutes);
            values.setTime(write.tag(kCalReminderSignalTime), utc);
            values.setBoolean(write.tag(kCalReminderSet), false);
        }
    }
}

void writeStatusClassAndLocation(CalendarWrite& write)
{
    const Scanned& scanned = write.scanned;
    ValueList& values = write.values;
    if (!write.statusDone && !scanned.value(u"STATUS"_qs).isEmpty())
        values.setLong(write.tag(kCalBusyStatus),
                       busyOf(scanned.value(u"STATUS"_qs), write.dataType));
    if (!scanned.value(u"CLASS"_qs).isEmpty())
        values.setLong(PR_SENSITIVITY, SensitivityOfClass(scanned.value(u"CLASS"_qs)));
    if (scanned.has(u"PRIORITY"_qs))
        values.setLong(PR_IMPORTANCE, ImportanceOfEventPriority(scanned.value(u"PRIORITY"_qs)));
    if (scanned.has(u"LOCATION"_qs)) {
        if (scanned.value(u"LOCATION"_qs).isEmpty())
            values.remove(write.tag(kCalLocation));
        else
            values.setText(write.tag(kCalLocation), scanned.value(u"LOCATION"_qs));
    }
}

/// An empty RRULE: the item recurs no longer, and its exceptions go with the pattern.
void removePattern(CalendarWrite& write)
{
    if (write.item.recurs) {
        for (CalendarProperty removed : {kCalRecurrencePattern, kCalAppointmentRecur,
                                         kCalSideEffects, kCalClipStart, kCalClipEnd})
            write.values.remove(write.tag(removed));
        writeSingle(write.values, write.set, write.unicode);
        write.item.recurs = false;
    }
    write.wrapper.Reset(true);
}

/// Takes the entry's RRULE into the pattern unless the item has that rule already, at the same
/// times. True when the pattern changed.
bool takeRule(CalendarWrite& write, const CDateTime& patternStart, const CDateTime& patternEnd)
{
    CvRepeat rule;
    rule.Parse(write.scanned.value(u"RRULE"_qs));
    bool rebuild = !write.item.recurs || !write.wrapper.IsValid() || write.item.timesChanged;
    if (!rebuild) {
        CvRepeat current;
        write.wrapper.LocalToVersitRepeat(current);
        QString currentText;
        QString ruleText;
        current.Format(currentText, nullptr, true);
        rule.Format(ruleText, nullptr, true);
        rebuild = currentText != ruleText;
    }
    return rebuild
           && write.wrapper.VersitToLocalRepeat(rule, patternStart, patternEnd, write.dataType)
                  == S_OK;
}

/// The entry's RRULE and EXDATE, whose times count in the item's own zone.
void writeRecurrence(CalendarWrite& write)
{
    const Scanned& scanned = write.scanned;
    ItemState& item = write.item;
    CDateTime patternStart = item.start;
    CDateTime patternEnd = item.end;
    if ((scanned.has(u"RRULE"_qs) || scanned.has(u"EXDATE"_qs)) && item.zone) {
        if (patternStart.IsValid())
            write.zones.ConvertBetweenZones(item.start, nullptr, patternStart, item.zone);
        if (patternEnd.IsValid())
            write.zones.ConvertBetweenZones(item.end, nullptr, patternEnd, item.zone);
    }
    bool writeIt = false;
    bool exceptionsIgnored = false;
    if (scanned.has(u"RRULE"_qs) && scanned.value(u"RRULE"_qs).isEmpty()) {
        removePattern(write);
        exceptionsIgnored = true;
    } else if (scanned.has(u"RRULE"_qs)) {
        writeIt = takeRule(write, patternStart, patternEnd);
    } else if (write.isNew) {
        writeSingle(write.values, write.set, write.unicode);
    }
    if (!exceptionsIgnored && scanned.has(u"EXDATE"_qs)) {
        CvRepeat exceptions;
        exceptions.SetExceptionDates(scanned.value(u"EXDATE"_qs));
        write.wrapper.SyncExceptions(exceptions);
        writeIt = true;
    }
    if (writeIt)
        writePattern(write.wrapper, write.values, item, write.set, write.unicode, patternStart);
}

} // namespace

HRESULT VersitToLocalCalendar(IMessage* message, syncmodel::CEntry* entry, std::int16_t dataType,
                              bool isNew, bool withRecurrence, const CalendarContext& context)
{
    if (!message || !entry || !context.helper || !context.properties || !context.zones)
        return E_FAIL;
    CalendarWrite write(message, *entry, dataType, isNew, withRecurrence, context);
    CMapiHelper& helper = write.helper;
    readStoredItem(write);

    bool datesUsable = !isNew || writeNewItemDefaults(write);
    writeSubjectAndBody(write);
    datesUsable &= writeDates(write);
    if (!datesUsable) {
        helper.FreeHeap();
        return S_FALSE;
    }
    writeDuration(write);
    writeReminder(write);
    writeStatusClassAndLocation(write);
    if (withRecurrence)
        writeRecurrence(write);
    if (write.reminderOn && !write.item.recurs)
        write.values.switchOffIfPast(write.tag(kCalReminderSet), write.alarmTime);

    bool marked = false;
    HRESULT result = write.values.apply(message, isNew, marked);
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
