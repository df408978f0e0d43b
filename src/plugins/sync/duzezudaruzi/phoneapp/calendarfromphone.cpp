// Calendar records from the phone, made the PC side's appointments, events, anniversaries and
// to-dos.

#include "calendarnormaliser.h"

#include "calendardates.h"
#include "calendaroptions.h"
#include "contactnormaliser.h"
#include "synchapp2.h"

#include "syncmodel/datetime/isodate.h"
#include "syncmodel/datetime/timezoneinfo.h"
#include "syncmodel/vobject/aalarm.h"
#include "syncmodel/vobject/data.h"
#include "syncmodel/vobject/entry.h"
#include "syncmodel/vobject/objectcodes.h"
#include "syncmodel/vobject/parameters.h"
#include "syncmodel/vobject/propertylist.h"
#include "syncmodel/vobject/repeat.h"

#include <QStringList>

#include <algorithm>
#include <array>
#include <vector>

namespace duzezudaruzi {
namespace {

using syncmodel::CDateTime;
using syncmodel::CEntry;
using syncmodel::CvData;
using syncmodel::CvProperty;
using syncmodel::CvRepeat;

using namespace calendar;

constexpr int kYearDigits = 4;

/// The phone's marks of each data type. A call is a number to ring at a time, and a reminder an
/// entry at a time that rings then: the PC's stores hold both as appointments, a reminder with its
/// alarm, which every one of them keeps at its start, where an event lasts whole days and would
/// ring before its day began.
const std::array<QStringList, 3> kMarkers{
    QStringList{u"APPOINTMENT"_qs, u"CALL"_qs, u"REMINDER"_qs}, QStringList{u"EVENT"_qs},
    QStringList{u"ANNIVERSARY"_qs}};
const std::array<QStringList, 3> kCategories{
    QStringList{u"MEETING"_qs, u"PHONE CALL"_qs}, QStringList{u"REMINDER"_qs, u"MISCELLANEOUS"_qs},
    QStringList{u"SPECIAL OCCASION"_qs, u"ANNIVERSARY"_qs}};

/// One DAYLIGHT line of the record: daylight time at `offset` within the window from `start` to
/// `end`, or, where the start comes after the end as south of the equator, outside it.
struct DaylightWindow
{
    QString offset;
    CDateTime start;
    CDateTime end;

    /// Whether the line speaks of the year: that of its start, of its end or one between.
    bool names(int year) const
    {
        const int startYear = start.GetYear();
        const int endYear = end.GetYear();
        return std::min(startYear, endYear) <= year && year <= std::max(startYear, endYear);
    }
};

/// The zone in which the phone wrote the record's local times.
struct PhoneZone
{
    bool used = false;
    QString tz;
    /// In the order of the record's DAYLIGHT lines; none where it has daylight time in no year.
    std::vector<DaylightWindow> daylight;
};

PhoneZone zoneOf(const CvData& source, std::uint32_t options)
{
    const CvProperty* tz = source.Find(u"TZ"_qs);
    PhoneZone zone;
    zone.used = !(options & kTypesInCategories) || (tz && source.Find(u"DAYLIGHT"_qs));
    if (!zone.used || !tz)
        return zone;
    zone.tz = tz->GetValue();
    const int standardBias = -syncmodel::ParseUtcOffset(zone.tz);
    for (const auto& property : source.Properties()) {
        if (property->GetName() != u"DAYLIGHT" || !property->GetValue().contains(u"TRUE"))
            continue;
        DaylightWindow window;
        int daylightBias = 0;
        if (syncmodel::CTimeZoneInfoHelper::ParseDaylightLocal(
                property->GetValue(), standardBias, window.start, window.end, daylightBias)
            == syncmodel::S_OK) {
            window.offset = syncmodel::FormatUtcOffset(daylightBias);
            zone.daylight.push_back(window);
        }
    }
    return zone;
}

/// The record's offset from UTC at the local time `text`. A record that spans several years has
/// a DAYLIGHT line for each, and a southern zone's daylight time that spans the new year may have
/// two for one year: the time is in daylight time where a line of its year holds it. A time of a
/// year that no line names is read by the first line.
QString offsetAt(const PhoneZone& zone, const QString& text)
{
    if (zone.daylight.empty())
        return zone.tz;
    CDateTime at;
    syncmodel::ParseIsoDateTimeAsIs(&text, at);
    const auto inDaylight = [&](const DaylightWindow& window) {
        return syncmodel::SelectByDaylight(window.offset, true, window.start, window.end, zone.tz,
                                           text)
               == window.offset;
    };
    const DaylightWindow* named = nullptr;
    for (const DaylightWindow& window : zone.daylight) {
        if (!window.names(at.GetYear()))
            continue;
        if (inDaylight(window))
            return window.offset;
        named = &window;
    }
    if (named)
        return zone.tz;
    const DaylightWindow& first = zone.daylight.front();
    return inDaylight(first) ? first.offset : zone.tz;
}

/// A date of the phone as the PC's local time, or as its moment in UTC where the PC's clock names
/// that time twice.
QString toPcLocalTime(const QString& text, const PhoneZone& zone)
{
    if (!HasTimeOfDay(text))
        return text;
    QString utc = text;
    if (!IsUtcText(text)) {
        if (!zone.used || zone.tz.isEmpty())
            return text;
        const CDateTime local = DateOfText(text);
        utc = DateText(local.AddMinutes(-syncmodel::ParseUtcOffset(offsetAt(zone, text))), true);
    }
    const CDateTime moment = DateOfText(utc);
    return moment.IsValid() ? syncmodel::FormatExchangeDateTime(moment, false)
                            : text.left(text.size() - 1);
}

std::unique_ptr<CvProperty> copyOf(const CvProperty& property)
{
    return std::make_unique<CvProperty>(property.GetName(), property.GetParameters(),
                                        property.GetValue());
}

void addAfter(CvData& data, const CvProperty* anchor, const QString& name,
              const QString& parameters, const QString& value)
{
    auto property = std::make_unique<CvProperty>(name, parameters, value);
    if (anchor)
        data.InsertAfter(anchor, std::move(property));
    else
        data.AddProperty(std::move(property));
}

/// The first of each property that the later steps look at.
struct CalendarFields
{
    explicit CalendarFields(const CvData& data)
        : start(data.Find(u"DTSTART"_qs))
        , end(data.Find(u"DTEND"_qs))
        , summary(data.Find(u"SUMMARY"_qs))
        , rule(data.Find(u"RRULE"_qs))
        , exceptions(data.Find(u"EXDATE"_qs))
        , audioAlarm(data.Find(u"AALARM"_qs))
        , displayAlarm(data.Find(u"DALARM"_qs))
        , categories(data.Find(u"CATEGORIES"_qs))
        , due(data.Find(u"DUE"_qs))
        , completed(data.Find(u"COMPLETED"_qs))
        , priority(data.Find(u"PRIORITY"_qs))
    {}

    QString startText() const { return start ? start->GetValue() : QString(); }

    CvProperty* start;
    CvProperty* end;
    CvProperty* summary;
    CvProperty* rule;
    CvProperty* exceptions;
    CvProperty* audioAlarm;
    CvProperty* displayAlarm;
    CvProperty* categories;
    CvProperty* due;
    CvProperty* completed;
    CvProperty* priority;
};

const QString kEntryTypeName = u"X-VELOAGENDAENTRYTYPE"_qs;

/// Takes the phone's entry-type marker out of the record, upper-cased; empty without one.
QString takeMarker(CvData& data)
{
    for (int i = 0; i < data.GetCount(); ++i) {
        const QString& name = data.GetAt(i)->GetName();
        if (name == kEntryTypeName || name == u"X-VELO-AGENDA-TYPE") {
            const QString marker = data.GetAt(i)->GetValue().toUpper();
            data.Properties().RemoveAt(i);
            return marker;
        }
    }
    return {};
}

/// The phone's kind of an appointment, a meeting, a call or a reminder, goes with the record as
/// its first line, so that the partnership's record of the phone's entry keeps it: no PC calendar
/// does, and a change that the PC's user makes goes back of the kind that the phone gave it, where
/// the appointment's shape alone may fit another.
void keepAppointmentKind(CvData& data, const QString& marker, std::int16_t dataType,
                         std::uint32_t options)
{
    if (dataType != kAppointments || (options & kTypesInCategories)
        || !kMarkers[kAppointments].contains(marker))
        return;
    data.Properties().InsertAt(0, std::make_unique<CvProperty>(kEntryTypeName, QString(), marker));
}

QString formatRule(const CvRepeat& repeat, QString* exceptions, bool toLocalDate)
{
    QString rule;
    repeat.Format(rule, exceptions, toLocalDate);
    return rule;
}

/// The PC's records name an exception by its day alone and give it the time of the series' start,
/// where the phone leaves out the occurrence at the exception's moment: each exception of a
/// timed series becomes the occurrence that it names on the PC's clock, so that it keeps that
/// occurrence's day. After a change of the PC's summer time that the series' own clock, such as
/// UTC, does not make, the moment lies an hour from the occurrence, and may be on the day before
/// or after it. A midnight that names its own day stays as it is, as the way to the phone reads
/// it; one on a day without an occurrence names the occurrence of the evening before.
QString exceptionsAsOccurrences(const CalendarFields& fields)
{
    const QString start = fields.startText();
    const QString value = fields.exceptions->GetValue();
    if (!HasTimeOfDay(start) || IsUtcText(start))
        return value;
    QStringList dates = value.split(u';');
    for (QString& date : dates) {
        date = date.trimmed();
        if (!HasTimeOfDay(date) || IsUtcText(date))
            continue;
        if (!IsMidnight(date) || !NamesItsDay(date, start, fields.rule))
            date = OccurrenceNamedByText(date, start);
    }
    return dates.join(u';');
}

/// A rule's days are those of its start as its record writes it, `writtenStart`: where the
/// conversion put the start on another day of the PC's clock, the days move with it, so that
/// Sundays at 14:00 UTC are Mondays at 01:00 in Sydney. The end and the exceptions are moments or
/// the PC's own dates already; every date of the series then becomes the PC's local date.
void followMovedStart(CalendarFields& fields, const QString& writtenStart)
{
    if (fields.rule && !fields.rule->GetValue().isEmpty()) {
        CvRepeat repeat;
        repeat.Parse(fields.rule->GetValue());
        repeat.FollowStartDay(DateOfText(writtenStart), PcClockOfText(fields.startText()));
        fields.rule->SetValue(formatRule(repeat, nullptr, false));
    }
    if (!fields.rule && !fields.exceptions)
        return;
    CvRepeat repeat;
    if (fields.rule)
        repeat.Parse(fields.rule->GetValue());
    if (fields.exceptions)
        repeat.SetExceptionDates(exceptionsAsOccurrences(fields));
    QString exceptions;
    const QString rule = formatRule(repeat, &exceptions, true);
    if (fields.rule)
        fields.rule->SetValue(rule);
    if (fields.exceptions)
        fields.exceptions->SetValue(exceptions);
}

/// A rule without the day it repeats on gets the day of its reference date.
void completeRule(CvProperty* rule, const QString& reference)
{
    const CDateTime date = DateOfText(reference);
    if (!rule || rule->GetValue().isEmpty() || !date.IsValid())
        return;
    CvRepeat repeat;
    repeat.Parse(rule->GetValue());
    const auto none = [](const auto& marks) {
        return std::all_of(marks.begin(), marks.end(), [](std::uint8_t mark) { return !mark; });
    };
    bool changed = false;
    if (repeat.frequency == CvRepeat::kYearlyByDay) {
        repeat.frequency = CvRepeat::kYearlyByMonth;
        repeat.months.fill(0);
        repeat.months[std::size_t(date.GetMonth() - 1)] = 1;
        changed = true;
    } else if (repeat.frequency == CvRepeat::kWeekly && none(repeat.weekdays[0])) {
        repeat.weekdays[0][std::size_t(date.GetDayOfWeek())] = 1;
        changed = true;
    } else if (repeat.frequency == CvRepeat::kMonthlyByDay && none(repeat.monthDays)
               && none(repeat.monthDaysFromEnd)) {
        repeat.monthDays[std::size_t(date.GetDay() - 1)] = 1;
        changed = true;
    }
    if (changed)
        rule->SetValue(formatRule(repeat, nullptr, false));
}

/// A display alarm rings at its time as a sound alarm does, and the PC's stores read an entry's
/// alarm from its AALARM: a record with a DALARM alone gets an AALARM of the same time, and keeps
/// the DALARM, which tells that the alarm shows a text.
void addAudioAlarmFromDisplayAlarm(CvData& data, CalendarFields& fields)
{
    if (fields.displayAlarm && !fields.audioAlarm) {
        data.AddProperty(std::make_unique<CvProperty>(
            u"AALARM"_qs, fields.displayAlarm->GetParameters(), fields.displayAlarm->GetValue()));
        fields.audioAlarm = data.Find(u"AALARM"_qs);
    }
}

void moveYears(CvProperty* property, int years)
{
    if (!property || property->GetValue().isEmpty())
        return;
    ConvertPropertyDates(*property, [&](const QString& text) {
        return MovedDateText(text, MovedByYears(DateOfText(text), years));
    });
}

/// An anniversary whose summary starts with its year: the year leaves the summary and becomes
/// the start's.
void takeYearFromSummary(CalendarFields& fields, std::uint32_t options)
{
    if (!fields.categories || !kCategories[kAnniversaries].contains(fields.categories->GetValue())
        || !fields.summary || !fields.start)
        return;
    const QString summary = fields.summary->GetValue();
    const qsizetype space = summary.indexOf(u' ');
    const QString word = space < 0 ? summary : summary.left(space);
    if (word.size() != kYearDigits
        || !std::all_of(word.begin(), word.end(), [](QChar c) { return c >= u'0' && c <= u'9'; }))
        return;
    const CDateTime start = DateOfText(fields.start->GetValue());
    if (!start.IsValid())
        return;
    const int years = word.toInt() - start.GetYear();
    fields.summary->SetValue(space < 0 ? QString() : summary.mid(space + 1));
    moveYears(fields.start, years);
    moveYears(fields.end, years);
    moveYears(fields.audioAlarm, years);
    moveYears(fields.displayAlarm, years);
    if ((options & kCategoryEndFix) && fields.end && !fields.end->GetValue().isEmpty()) {
        QString end = fields.end->GetValue();
        syncmodel::DateTextPlusOneDay(end);
        fields.end->SetValue(end);
    }
}

void normaliseEvent(CvData& data, CalendarFields& fields, std::int16_t dataType,
                    std::uint32_t options)
{
    if (fields.start && !fields.end) {
        data.InsertAfter(fields.start, std::make_unique<CvProperty>(u"DTEND"_qs, QString(),
                                                                    fields.start->GetValue()));
        fields.end = data.Find(u"DTEND"_qs);
    }
    completeRule(fields.rule, fields.startText());
    addAudioAlarmFromDisplayAlarm(data, fields);
    if (dataType == kAnniversaries)
        takeYearFromSummary(fields, options);
}

QString todoPriority(int priority, std::uint32_t options)
{
    if ((options & kPrioritiesAsTheyStand) && !(options & kPrioritiesOfThree))
        return QString();
    struct Scale
    {
        std::uint32_t option;
        std::array<const char16_t*, 9> values;
    };
    static const Scale kScales[] = {
        {kPrioritiesOfThree, {u"1", u"1", u"2", u"2", u"2", u"3", u"3", u"3", u"3"}},
        {kPrioritiesOfFive, {u"1", u"2", u"2", u"2", u"3", u"3", u"3", u"3", u"3"}},
        {0, {u"1", u"2", u"3", u"3", u"3", u"3", u"3", u"3", u"3"}},
    };
    for (const Scale& scale : kScales) {
        if (scale.option == 0 || (options & scale.option)) {
            if (priority < 1 || priority > 9)
                return u"0"_qs;
            return QString::fromUtf16(scale.values[std::size_t(priority - 1)]);
        }
    }
    return u"0"_qs;
}

void normaliseToDo(CvData& data, CalendarFields& fields, const QString& heldStatus,
                   std::uint32_t options)
{
    if (fields.priority) {
        bool number = false;
        const int priority = fields.priority->GetValue().toInt(&number);
        const QString mapped = todoPriority(number ? priority : 0, options);
        if (!mapped.isEmpty())
            fields.priority->SetValue(mapped);
    }
    completeRule(fields.rule, fields.due ? fields.due->GetValue() : fields.startText());
    if (options & kTodoListCategories) {
        for (int i = 0; i < data.GetCount(); ++i) {
            const CvProperty& list = *data.GetAt(i);
            if (list.GetName() != u"X-VELO-TODOLIST")
                continue;
            if (fields.categories) {
                fields.categories->SetValue(list.GetValue());
            } else {
                data.AddProperty(
                    std::make_unique<CvProperty>(u"CATEGORIES"_qs, QString(), list.GetValue()));
                fields.categories = data.Find(u"CATEGORIES"_qs);
            }
        }
    } else {
        // A phone that keeps only whether a to-do is done says so by its status alone, where the
        // PC's stores read it from a completion: its due time stands for that, and one done with
        // no date at all keeps its status.
        if (!fields.completed && heldStatus == u"COMPLETED") {
            if (fields.due)
                addAfter(data, fields.due, u"COMPLETED"_qs, QString(), fields.due->GetValue());
            else
                data.AddProperty(std::make_unique<CvProperty>(u"STATUS"_qs, QString(), heldStatus));
        }
    }
    addAudioAlarmFromDisplayAlarm(data, fields);
}

void keepAlarmRunTimesOnly(CvData& data)
{
    for (const auto& property : data.Properties()) {
        if (property->GetName() != u"AALARM" && property->GetName() != u"DALARM")
            continue;
        syncmodel::CvAAlarm alarm(&property->GetValue());
        alarm.snoozeTime.clear();
        alarm.content.clear();
        alarm.repeatCount = -1;
        QString value;
        alarm.Format(value);
        property->SetValue(value);
        QString parameters = property->GetParameters();
        syncmodel::RemoveParam(parameters, u"TYPE=X-VELOSOUND"_qs);
        property->SetParameters(parameters);
    }
    syncmodel::TidyPropertyList(data);
}

/// A whole-day end is the day after the last one on the phone; the PC side keeps the last day.
void fixWholeDayEnd(CvProperty* end, const CvProperty* start)
{
    if (!end || end->GetValue().isEmpty() || !IsMidnight(end->GetValue()))
        return;
    const CDateTime day = DateOfText(end->GetValue());
    if (!day.IsValid())
        return;
    const QString earlier = DateText(day.AddDays(-1), false);
    if (start && DateOfText(start->GetValue()) == day.AddDays(-1))
        end->SetValue(start->GetValue());
    else
        end->SetValue(earlier);
}

/// Whether the event belongs to the data type asked for, and whether its end is a whole day's.
bool belongsToDataType(const CalendarFields& fields, const QString& marker, std::int16_t dataType,
                       std::uint32_t options, bool& endFix)
{
    bool keep = false;
    if (!(options & kTypesInCategories) && !marker.isEmpty()) {
        keep = kMarkers[std::size_t(dataType)].contains(marker);
        endFix = keep && dataType != kAppointments;
    } else if ((options & kTypesInCategories) && fields.categories) {
        keep = kCategories[std::size_t(dataType)].contains(fields.categories->GetValue());
        endFix = keep && dataType != kAppointments && (options & kCategoryEndFix);
    } else {
        const bool wholeDay = fields.start && IsMidnight(fields.start->GetValue())
                              && (!fields.end || IsMidnight(fields.end->GetValue()));
        CvRepeat repeat;
        if (fields.rule)
            repeat.Parse(fields.rule->GetValue());
        const bool yearly = repeat.frequency == CvRepeat::kYearlyByMonth;
        const std::int16_t shape = !wholeDay ? kAppointments : yearly ? kAnniversaries : 1;
        keep = shape == dataType;
        endFix = keep && dataType != kAppointments;
    }
    return keep;
}

} // namespace

bool IsCalendarRecordOf(const CEntry* entry, std::int16_t dataType)
{
    if (!entry || !entry->GetData() || entry->GetData()->GetCount() == 0)
        return false;
    if (dataType >= kAppointments && dataType < kToDos)
        return entry->GetType() == syncmodel::kVEvent;
    return dataType == kToDos && entry->GetType() == syncmodel::kVTodo;
}

std::unique_ptr<CEntry> NormaliseCalendarFromPhone(const CEntry* entry, std::int16_t dataType,
                                                   const CSynchApp2& application)
{
    if (!IsCalendarRecordOf(entry, dataType))
        return {};
    const std::uint32_t options = application.GetClientOptions();
    const CvData& source = *entry->GetData();
    if ((options & kTypesInCategories) && (options & kDropAnniversaryCategory)) {
        const CvProperty* category = source.Find(u"CATEGORIES"_qs);
        if (category && category->GetValue() == u"ANNIVERSARY")
            return {};
    }

    auto copy = EmptyCopyWithUid(*entry);
    CvData& data = *copy->GetData();
    const PhoneZone zone = zoneOf(source, options);
    const bool withDaylight = source.Find(u"DAYLIGHT"_qs) != nullptr;
    const CvProperty* status = dataType == kToDos ? source.Find(u"STATUS"_qs) : nullptr;
    QString heldStatus;
    QString writtenStart;
    for (const auto& original : source.Properties()) {
        const QString& name = original->GetName();
        if (name == u"TZ" || name == u"DAYLIGHT") {
            if (!zone.used)
                continue;
            data.AddProperty(copyOf(*original));
            if (name == u"TZ" && !withDaylight)
                data.AddProperty(
                    std::make_unique<CvProperty>(u"DAYLIGHT"_qs, QString(), u"FALSE"_qs));
            continue;
        }
        if (original.get() == status) {
            heldStatus = status->GetValue();
            continue;
        }
        auto property = copyOf(*original);
        if (syncmodel::IsDateTimeProperty(name, true)) {
            ConvertPropertyDates(*property,
                                 [&](const QString& text) { return toPcLocalTime(text, zone); });
            if (name == u"DTSTART" && writtenStart.isNull())
                writtenStart = original->GetValue();
        }
        data.AddProperty(std::move(property));
    }

    const QString marker = takeMarker(data);
    CalendarFields fields(data);
    followMovedStart(fields, writtenStart);
    if (dataType == kToDos)
        normaliseToDo(data, fields, heldStatus, options);
    else
        normaliseEvent(data, fields, dataType, options);
    if (options & kPhoneKeepsTimes)
        keepAlarmRunTimesOnly(data);
    syncmodel::UseShortQuotedPrintable(data);
    syncmodel::NumberRepeatedProperties(data, false);

    if (dataType != kToDos) {
        const CalendarFields kept(data);
        bool endFix = false;
        if (!belongsToDataType(kept, marker, dataType, options, endFix))
            return {};
        if (endFix)
            fixWholeDayEnd(kept.end, kept.start);
    }
    keepAppointmentKind(data, marker, dataType, options);
    data.UpdateHash();
    return copy;
}

} // namespace duzezudaruzi
