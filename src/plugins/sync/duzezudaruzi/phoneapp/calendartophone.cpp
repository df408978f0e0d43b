// The PC side's appointments, events, anniversaries and to-dos, made records of the phone's
// calendar.

#include "calendarnormaliser.h"

#include "calendardates.h"
#include "calendaroptions.h"
#include "contactnormaliser.h"
#include "synchapp2.h"

#include "sync/duzezudaruzi/server/controller/controller.h"
#include "sync/duzezudaruzi/server/session/enginesession.h"

#include "syncmodel/datetime/isodate.h"
#include "syncmodel/datetime/timezoneinfo.h"
#include "syncmodel/vobject/alarmkind.h"
#include "syncmodel/vobject/appointmentkind.h"
#include "syncmodel/vobject/data.h"
#include "syncmodel/vobject/entry.h"
#include "syncmodel/vobject/objectcodes.h"
#include "syncmodel/vobject/parameters.h"
#include "syncmodel/vobject/propertylist.h"
#include "syncmodel/vobject/repeat.h"
#include "syncmodel/vobject/todostate.h"

#include <QStringList>

#include <algorithm>
#include <array>
#include <optional>

namespace duzezudaruzi {
namespace {

using syncmodel::CDateTime;
using syncmodel::CEntry;
using syncmodel::CvData;
using syncmodel::CvProperty;

using namespace calendar;

constexpr std::uint32_t kEntryTypeDeclared = 0x2;
constexpr std::uint32_t kTodoListDeclared = 0x4;
constexpr std::uint16_t kSyncML12 = 4;

const QString kEntryTypeName = u"X-VELOAGENDAENTRYTYPE"_qs;
const std::array<QString, 4> kMarkers{u"APPOINTMENT"_qs, u"EVENT"_qs, u"ANNIVERSARY"_qs,
                                      u"TODO"_qs};

/// The phone's marks of its kinds of appointment: a meeting, a call and a reminder are all
/// appointments of the PC's stores.
struct KindMarker
{
    syncmodel::AppointmentKind kind;
    const char16_t* marker;
};
constexpr KindMarker kKindMarkers[] = {
    {syncmodel::AppointmentKind::Meeting, u"APPOINTMENT"},
    {syncmodel::AppointmentKind::Call, u"CALL"},
    {syncmodel::AppointmentKind::Reminder, u"REMINDER"},
};
const std::array<QString, 4> kAgendaTypes{u"Appointment"_qs, u"Event"_qs, u"Anniversary"_qs,
                                          u"Todo"_qs};

struct CategoryRule
{
    QStringList kept;
    QString forced;
    QString icon;
};

const std::array<CategoryRule, 4> kCategoryRules{
    CategoryRule{{u"MEETING"_qs, u"PHONE CALL"_qs}, u"MEETING"_qs, u"icon_calendar_appointment"_qs},
    CategoryRule{
        {u"MISCELLANEOUS"_qs, u"REMINDER"_qs}, u"MISCELLANEOUS"_qs, u"icon_calendar_reminder"_qs},
    CategoryRule{{u"SPECIAL OCCASION"_qs, u"ANNIVERSARY"_qs},
                 u"SPECIAL OCCASION"_qs,
                 u"icon_calendar_birthday"_qs},
    CategoryRule{{}, u"MEETING"_qs, u"icon_calendar_appointment"_qs},
};

/// What steers one record's conversion, read once a call.
struct PhoneSettings
{
    std::uint32_t options = 0;
    std::uint32_t extensions = 0;
    std::uint16_t protocol = 0;
    bool utc = false;
};

PhoneSettings settingsOf(const CSynchApp2& application)
{
    PhoneSettings settings;
    settings.options = application.GetClientOptions();
    if (const CSMLEngineSession* session = application.GetEngineSession())
        settings.extensions =
            session->m_SyncMLSetup.GetSetup().GetAccessor()->GetCalendarExtensionFlags();
    if (const CSMLController* controller = application.GetController()) {
        settings.protocol = std::uint16_t(controller->GetProtocolMode().GetMode());
        settings.utc = controller->GetSessionInfo().m_bSupportUTC != 0;
    }
    return settings;
}

/// How the record's dates reach the phone.
class PhoneTimes
{
public:
    PhoneTimes(CSynchApp2& application, const PhoneSettings& settings, const QString& tz,
               const QString& daylight, bool zoned)
        : m_application(application)
        , m_utc(settings.utc)
        , m_zone(zoned ? application.GetTimeZones().FindZone(tz, daylight) : nullptr)
    {}

    QString convert(const QString& text) const
    {
        if (!HasTimeOfDay(text))
            return text;
        if (m_utc) {
            if (IsUtcText(text))
                return text;
            const CDateTime local = DateOfText(text);
            return DateText(local.AddMinutes(syncmodel::GetBiasAtText(text)), true);
        }
        if (!m_zone)
            return IsUtcText(text) ? DateText(PcClockOfText(text), false) : text;
        return DateText(inRecordZone(text), false);
    }

    /// The instant as the local time of the record's own zone; the text's own date without one.
    CDateTime inRecordZone(const QString& text) const
    {
        const syncmodel::CTimeZoneInfoHelper& zones = m_application.GetTimeZones();
        CDateTime out = DateOfText(text);
        if (!m_zone)
            return out;
        if (IsUtcText(text) || m_utc) {
            CDateTime utc;
            syncmodel::ParseIsoDateTimeAsUtc(&text, utc);
            zones.UtcToLocal(utc, out, m_zone);
        } else {
            zones.ConvertBetweenZones(DateOfText(text), nullptr, out, m_zone);
        }
        return out;
    }

private:
    CSynchApp2& m_application;
    bool m_utc;
    const syncmodel::CTimeZoneInfo* m_zone;
};

void removeAll(CvData& data, const QString& name)
{
    for (int i = data.GetCount() - 1; i >= 0; --i) {
        if (data.GetAt(i)->GetName() == name)
            data.Properties().RemoveAt(i);
    }
}

CvProperty* findOrAdd(CvData& data, const QString& name, const QString& value)
{
    if (CvProperty* property = data.Find(name))
        return property;
    data.AddProperty(std::make_unique<CvProperty>(name, QString(), value));
    return data.Find(name);
}

/// A rule that the PC ends on a day alone lasts through that day's occurrence; the phone takes a
/// rule's end as the last moment at which an occurrence may start, so the end gets the time of
/// the entry's own start, in the PC's time as both are.
void endRuleAtItsStartsTime(CvProperty& rule, const CvProperty* start)
{
    QStringList words = rule.GetValue().split(u' ');
    if (!start || words.size() < 2 || IsUtcText(start->GetValue()))
        return;
    QString& end = words.last();
    if (!HasTimeOfDay(end) || IsUtcText(end) || !IsMidnight(end))
        return;
    end = WithTimeOf(end, start->GetValue());
    rule.SetValue(words.join(u' '));
}

/// The PC's records name a series' exceptions by their days, at midnight, or by the moments of
/// the occurrences in the series' own zone; the phone leaves out only the occurrence at the
/// moment it is given, so each such day gets the time of the entry's own start, and each such
/// moment that of its occurrence on the PC's clock, in the PC's time as both are.
void exceptionsAtTheStartsTime(CvProperty& exceptions, const CvProperty* start,
                               const CvProperty* rule)
{
    if (!start || !HasTimeOfDay(start->GetValue()) || IsUtcText(start->GetValue()))
        return;
    const QString& first = start->GetValue();
    QStringList days = exceptions.GetValue().split(u';');
    for (QString& day : days) {
        if (!HasTimeOfDay(day) || IsUtcText(day))
            continue;
        day = IsMidnight(day) && NamesItsDay(day, first, rule) ? WithTimeOf(day, first)
                                                               : OccurrenceNamedByText(day, first);
    }
    exceptions.SetValue(days.join(u';'));
}

/// A rule's days are those of its start as the phone's record writes it: where the record's
/// start, in UTC or in the record's own zone, lies on another day than on the PC's clock, the
/// days move with it, so that Mondays at 01:00 in Sydney are Sundays at 14:00 UTC.
void followWrittenStart(CvData& data, const QString& pcStart)
{
    CvProperty* rule = data.Find(u"RRULE"_qs);
    const CvProperty* start = data.Find(u"DTSTART"_qs);
    if (!rule || rule->GetValue().isEmpty() || !start)
        return;
    rule->SetValue(syncmodel::RuleFollowingStartDay(rule->GetValue(), PcClockOfText(pcStart),
                                                    DateOfText(start->GetValue())));
}

/// Whether the phone keeps the property on an entry of the data type, beside declaring it: a
/// phone's anniversary holds the year of birth where its other entries hold their description, so
/// that it keeps no description of an anniversary, which stays on the PC.
bool isKeptOfItsType(const QString& name, std::int16_t dataType)
{
    return !(dataType == kAnniversaries && name == u"DESCRIPTION");
}

QString todoPriority(const QString& value, std::uint32_t options)
{
    if ((options & kPrioritiesAsTheyStand) && !(options & kPrioritiesOfThree))
        return value;
    bool number = false;
    const int priority = value.toInt(&number);
    const std::array<const char16_t*, 3> scale =
        (options & kPrioritiesOfThree)  ? std::array{u"1", u"3", u"6"}
        : (options & kPrioritiesOfFive) ? std::array{u"1", u"3", u"5"}
                                        : std::array{u"1", u"2", u"3"};
    if (!number || priority < 1 || priority > 3)
        return u"0"_qs;
    return QString::fromUtf16(scale[std::size_t(priority - 1)]);
}

bool isDone(const CvProperty* completed)
{
    return completed && !completed->GetValue().isEmpty();
}

bool isMarkedDone(const CvData& data)
{
    const CvProperty* status = data.Find(u"STATUS"_qs);
    return status && status->GetValue() == u"COMPLETED";
}

/// Whether the PC's to-do is done: by the time it was done, or by its status where a store marks
/// it done without a time. An update whose time of completion was taken away is open, whatever
/// status the phone's own copy beside it still gives.
bool isDoneToDo(const CvData& source)
{
    return syncmodel::DoneStateOf(source).value_or(false);
}

void markToDoState(CvData& data, bool done)
{
    findOrAdd(data, u"STATUS"_qs, QString())->SetValue(done ? u"COMPLETED"_qs : u"NEEDS ACTION"_qs);
}

/// A to-do whose time of completion the PC's user took away is open again, whatever status the
/// phone's own copy beside it still gives: a phone that the PC tells nothing else of the to-do's
/// state gets a status that says so.
void openWhereCompletionTakenAway(CvData& data, const CvData& source)
{
    CvProperty* status = data.Find(u"STATUS"_qs);
    if (status && syncmodel::IsDoneStatus(status->GetValue())
        && syncmodel::DoneStateOf(source) == false)
        status->SetValue(u"NEEDS ACTION"_qs);
}

/// The phone keeps its own times: whole-day ends, repeats and to-do states in its form. Whether
/// a to-do is done comes from the PC's entry: a phone that keeps no time of completion declares
/// none, and is told by its status alone.
void shapeForTimeKeepingPhone(CvData& data, const CvData& source, std::int16_t dataType,
                              std::uint32_t options)
{
    if (dataType == kEvents || dataType == kAnniversaries) {
        if (dataType == kEvents && (options & kEventsWithoutRepeats)) {
            removeAll(data, u"RRULE"_qs);
            removeAll(data, u"EXDATE"_qs);
        }
        CvProperty* end = data.Find(u"DTEND"_qs);
        if (end && !end->GetValue().isEmpty()) {
            const CDateTime day = DateOfText(end->GetValue());
            if (IsUtcText(end->GetValue()) && IsMidnight(end->GetValue())) {
                const CDateTime next = day.AddDays(1);
                end->SetValue(DateText(next.AddMinutes(syncmodel::GetBiasAt(next)), true));
            } else if (!IsUtcText(end->GetValue()) && day.IsValid()) {
                end->SetValue(DateText(day.GetDate().AddDays(1), false));
            }
        }
    } else if (dataType == kToDos) {
        if (options & kToDosWithoutRepeats) {
            removeAll(data, u"RRULE"_qs);
            removeAll(data, u"EXDATE"_qs);
        }
        markToDoState(data, isDoneToDo(source));
        if (CvProperty* priority = data.Find(u"PRIORITY"_qs))
            priority->SetValue(todoPriority(priority->GetValue(), options));
    }
}

/// The kind that the phone gave the appointment, as the partnership's record of the phone's entry
/// keeps its mark; none for an appointment that the phone never held.
std::optional<syncmodel::AppointmentKind> heldKindOf(const CvData& source)
{
    const CvProperty* mark = source.Find(kEntryTypeName);
    if (!mark)
        return std::nullopt;
    const QString marker = mark->GetValue().toUpper();
    for (const KindMarker& row : kKindMarkers) {
        if (marker == QStringView(row.marker))
            return row.kind;
    }
    return std::nullopt;
}

/// The phone's mark of an appointment: a call or a reminder of the phone reaches the PC's stores
/// as an appointment that lasts no time, and such an appointment that the phone never held goes
/// to it as one. One that it held keeps the kind that it had there wherever it can still be one.
QString appointmentMarker(const CvData& source)
{
    const std::optional<syncmodel::AppointmentKind> held = heldKindOf(source);
    const syncmodel::AppointmentKind kind =
        held ? syncmodel::AppointmentKindKept(source, *held) : syncmodel::AppointmentKindOf(source);
    for (const KindMarker& row : kKindMarkers) {
        if (row.kind == kind)
            return QString::fromUtf16(row.marker);
    }
    return kMarkers[kAppointments];
}

void markEntryType(CvData& data, const CvData& source, std::int16_t dataType,
                   const PhoneSettings& settings, const CSynchApp2& application)
{
    const std::size_t type = std::size_t(dataType);
    if (application.IsPropertySupported(kEntryTypeName, nullptr, dataType)
        || (settings.extensions & kEntryTypeDeclared)) {
        const QString marker =
            dataType == kAppointments ? appointmentMarker(source) : kMarkers[type];
        data.Properties().InsertAt(0,
                                   std::make_unique<CvProperty>(kEntryTypeName, QString(), marker));
    } else if (application.IsPropertySupported(u"X-VELO-AGENDA-TYPE"_qs, nullptr, dataType)) {
        data.AddProperty(
            std::make_unique<CvProperty>(u"X-VELO-AGENDA-TYPE"_qs, QString(), kAgendaTypes[type]));
    }
    if ((settings.options & kPhoneKeepsTimes) || !(settings.options & kTodoListCategories))
        return;
    if (!application.IsPropertySupported(u"X-VELO-TODOLIST"_qs, nullptr, dataType)
        && !(settings.extensions & kTodoListDeclared))
        return;
    for (int i = data.GetCount() - 1; i >= 0; --i) {
        const CvProperty& category = *data.GetAt(i);
        if (category.GetName() == u"CATEGORIES")
            data.InsertAfter(&category, std::make_unique<CvProperty>(u"X-VELO-TODOLIST"_qs,
                                                                     category.GetParameters(),
                                                                     category.GetValue()));
    }
}

void setCategory(CvData& data, std::int16_t dataType, std::uint32_t options)
{
    const CategoryRule& rule = kCategoryRules[std::size_t(dataType)];
    CvProperty* category = findOrAdd(data, u"CATEGORIES"_qs, rule.forced);
    if (!rule.kept.contains(category->GetValue()))
        category->SetValue(rule.forced);
    const bool anniversaryCategory =
        dataType == kAnniversaries && category->GetValue() == u"ANNIVERSARY";
    if (!(options & kCategoryIcons))
        return;
    if (anniversaryCategory) {
        if (CvProperty* repeat = data.Find(u"RRULE"_qs))
            repeat->SetValue(u"YD1 #0"_qs);
        return;
    }
    data.AddProperty(std::make_unique<CvProperty>(u"X-GWJ-CAT"_qs, QString(), rule.icon));
}

/// The run time of the entry's alarm, a sound or a display one.
QString alarmRunTime(const CvData& data)
{
    const CvProperty* alarm = data.Find(u"AALARM"_qs);
    if (!alarm)
        alarm = data.Find(u"DALARM"_qs);
    if (!alarm)
        return {};
    const QString& value = alarm->GetValue();
    return value.left(value.indexOf(u';') < 0 ? value.size() : value.indexOf(u';'));
}

/// An event's whole day or alarm time as the category phone shows it.
void shapeEvent(CvData& data, std::uint32_t options)
{
    CvProperty* start = data.Find(u"DTSTART"_qs);
    CvProperty* end = data.Find(u"DTEND"_qs);
    const QString alarm = alarmRunTime(data);
    if ((options & kCategoryEndFix) && end && !end->GetValue().isEmpty()) {
        const CDateTime day = DateOfText(end->GetValue());
        if (day.IsValid())
            end->SetValue(DateText(day.GetDate().AddDays(1), IsUtcText(end->GetValue())));
    } else if (!alarm.isEmpty()) {
        if (start)
            start->SetValue(WithTimeOf(start->GetValue(), alarm));
        if (end)
            end->SetValue(WithTimeOf(end->GetValue(), alarm));
    }
}

/// The day and month of `date` at the given time in the year, advanced past a missing
/// 29 February; the years it moved through `moved`.
QString atTimeInYear(const QString& text, int year, int hour, int minute, int second, int& moved)
{
    const CDateTime date = DateOfText(text);
    if (!date.IsValid())
        return text;
    const CDateTime atTime(date.GetYear(), date.GetMonth(), date.GetDay(), hour, minute, second);
    const CDateTime target = MovedByYears(atTime, year - date.GetYear());
    moved = target.GetYear() - date.GetYear();
    return DateText(target, IsUtcText(text));
}

/// An anniversary as the phone shows it: in the current year, its first year in the summary.
void shapeAnniversary(CvData& data)
{
    CDateTime now;
    syncmodel::GetCurrentDateTime(now, false);
    CvProperty* start = data.Find(u"DTSTART"_qs);
    CvProperty* end = data.Find(u"DTEND"_qs);
    CvProperty* summary = data.Find(u"SUMMARY"_qs);
    constexpr int kLastMinute = 59;
    constexpr int kLastHour = 23;
    int startMoved = 0;
    if (start && summary) {
        const CDateTime first = DateOfText(start->GetValue());
        if (first.IsValid())
            summary->SetValue(
                QStringLiteral("%1 %2").arg(first.GetYear()).arg(summary->GetValue()));
    }
    if (start && now.IsValid())
        start->SetValue(atTimeInYear(start->GetValue(), now.GetYear(), kLastHour, kLastMinute,
                                     kLastMinute - 1, startMoved));
    int endMoved = startMoved;
    if (end) {
        const CDateTime last = DateOfText(end->GetValue());
        if (last.IsValid())
            end->SetValue(atTimeInYear(end->GetValue(), last.GetYear() + startMoved, kLastHour,
                                       kLastMinute, kLastMinute, endMoved));
    }
    for (const QString& name : {u"AALARM"_qs, u"DALARM"_qs}) {
        if (CvProperty* alarm = data.Find(name)) {
            ConvertPropertyDates(*alarm, [&](const QString& text) {
                return MovedDateText(text, MovedByYears(DateOfText(text), endMoved));
            });
        }
    }
}

void shapeToDo(CvData& data, const CvData& source)
{
    const CvProperty* completed = data.Find(u"COMPLETED"_qs);
    if (!completed)
        completed = source.Find(u"COMPLETED"_qs);
    if (completed) {
        const QString value = completed->GetValue();
        findOrAdd(data, u"DUE"_qs, value)->SetValue(value);
        removeAll(data, u"DTSTART"_qs);
    }
    // A store that marks a to-do done without the time it was done gives it no COMPLETED.
    markToDoState(data, isDoneToDo(source));
    CvProperty* due = data.Find(u"DUE"_qs);
    const QString alarm = alarmRunTime(data);
    if (due && !alarm.isEmpty() && due->GetValue() < alarm)
        due->SetValue(WithTimeOf(due->GetValue(), alarm));
}

/// A sound alarm has its DALARM twin when the phone takes it; a display alarm stays a DALARM
/// alone, which a twin of the other form would make sound.
void pairAlarms(CvData& data, std::int16_t dataType, CSynchApp2& application)
{
    const CvProperty* audio = data.Find(u"AALARM"_qs);
    const CvProperty* display = data.Find(u"DALARM"_qs);
    if (audio && !display && application.IsPropertySupported(u"DALARM"_qs, nullptr, dataType))
        application.AddPropertyWithLimits(
            &data,
            std::make_unique<CvProperty>(u"DALARM"_qs, audio->GetParameters(), audio->GetValue()));
    for (const auto& property : data.Properties()) {
        if (property->GetName() != u"AALARM" && property->GetName() != u"DALARM")
            continue;
        QString value = property->GetValue();
        while (value.endsWith(u';'))
            value.chop(1);
        property->SetValue(value);
    }
}

void typesInCategories(CvData& data, const CvData& source, std::int16_t dataType,
                       std::uint32_t options, CSynchApp2& application)
{
    switch (dataType) {
    case kEvents:
        shapeEvent(data, options);
        break;
    case kAnniversaries:
        shapeAnniversary(data);
        break;
    case kToDos:
        shapeToDo(data, source);
        break;
    default:
        break;
    }
    setCategory(data, dataType, options);
    pairAlarms(data, dataType, application);
}

/// A moment of the PC's clock in UTC, which reads back as the same moment in any zone that the
/// phone's record names; a day, or a moment in UTC already, as it stands.
QString asUtcMoment(const QString& text)
{
    if (!HasTimeOfDay(text) || IsUtcText(text))
        return text;
    const CDateTime local = DateOfText(text);
    return local.IsValid() ? DateText(local.AddMinutes(syncmodel::GetBiasAt(local)), true) : text;
}

/// What the phone leaves out of each property of the record that it takes, as it declares the
/// property: each kind, parameter and value that only the PC keeps is named. A property none of
/// whose values the phone keeps does not go, as an event's STATUS of CONFIRMED to a phone that
/// keeps only a to-do's. The record is read as the phone gets it, its values in the phone's form.
void keepWhatThePhoneDeclares(CvData& data, std::int16_t dataType, CSynchApp2& application)
{
    for (int i = 0; i < data.GetCount();) {
        const CvProperty& property = *data.GetAt(i);
        const QString name = property.GetName();
        const auto values = application.ValuesKept(name, property.GetValue(), dataType);
        application.NoteKindsLeftOut(name, {{}, values.leftOut});
        if (values.kept.isEmpty() && !values.leftOut.isEmpty()) {
            data.Properties().RemoveAt(i);
            continue;
        }
        const QString plain = syncmodel::StripTransferParameters(property);
        application.NoteKindsLeftOut(name, application.KindsKept(name, plain, dataType));
        application.NoteKindsLeftOut(name,
                                     {{}, application.ParametersLeftOut(name, plain, dataType)});
        ++i;
    }
}

/// A status in vCalendar's words: iCalendar's "NEEDS-ACTION" is "NEEDS ACTION".
QString statusWords(const QString& status)
{
    return status.trimmed().toUpper().replace(u'-', u' ');
}

/// A to-do's status that the phone does not keep goes to a phone that keeps its own states as
/// whether the to-do is done: the status is named ("IN PROCESS of STATUS"), as one that does not
/// go is, also where the phone lists no values of its status, and keeps the one that it got.
void nameStatusGoneAsItsState(const CvData& data, const CvData& source, std::int16_t dataType,
                              CSynchApp2& application)
{
    const CvProperty* given = source.Find(u"STATUS"_qs);
    const CvProperty* sent = data.Find(u"STATUS"_qs);
    if (!given || !sent || statusWords(given->GetValue()) == statusWords(sent->GetValue()))
        return;
    auto values = application.ValuesKept(given->GetName(), given->GetValue(), dataType);
    if (values.leftOut.isEmpty())
        values.leftOut.append(given->GetValue().trimmed());
    application.NoteKindsLeftOut(given->GetName(), {{}, values.leftOut});
}

} // namespace

std::unique_ptr<CvProperty> CompletionKeptOffThePhone(const CEntry& record, const CEntry& converted,
                                                      const CSynchApp2& application)
{
    // A phone of to-do lists reports no completion, which the kept line would then lose.
    if (application.GetClientOptions() & kTodoListCategories)
        return {};
    const CvProperty* completed = record.GetData()->Find(u"COMPLETED"_qs);
    const CvData& sent = *converted.GetData();
    if (record.GetType() != syncmodel::kVTodo || !isDone(completed) || sent.Find(u"COMPLETED"_qs)
        || !isMarkedDone(sent))
        return {};
    return std::make_unique<CvProperty>(u"COMPLETED"_qs, QString(),
                                        asUtcMoment(completed->GetValue()));
}

std::unique_ptr<CEntry> NormaliseCalendarToPhone(const CEntry* entry, std::int16_t dataType,
                                                 QString& tzText, QString& daylightText,
                                                 bool withTimeZone, CSynchApp2& application)
{
    if (!IsCalendarRecordOf(entry, dataType))
        return {};
    const PhoneSettings settings = settingsOf(application);
    const CvData& source = *entry->GetData();
    const CvProperty* ownTz = source.Find(u"TZ"_qs);
    const CvProperty* ownDaylight = source.Find(u"DAYLIGHT"_qs);
    const QString tz = ownTz ? ownTz->GetValue() : QString();
    const QString daylight = ownDaylight ? ownDaylight->GetValue() : QString();
    if (withTimeZone) {
        tzText = tz;
        daylightText = daylight;
    }
    const bool zoned = !tzText.isEmpty() && !daylightText.isEmpty();

    auto copy = EmptyCopyWithPhoneUid(*entry);
    CvData& data = *copy->GetData();
    const bool keepTimes = ((settings.options & kPhoneKeepsTimes) && dataType != kAppointments
                            && settings.protocol >= kSyncML12)
                           || (!settings.utc && !zoned);
    const PhoneTimes times(application, settings, tz, daylight, zoned);
    const CvProperty* pcStart = source.Find(u"DTSTART"_qs);
    QString start;
    for (const auto& original : source.Properties()) {
        const QString& name = original->GetName();
        const QString plain = syncmodel::StripTransferParameters(*original);
        // The entry's type is marked afresh below, from the kind that the phone gave it.
        if (name == u"TZ" || name == u"DAYLIGHT" || name == kEntryTypeName)
            continue;
        if (!application.IsPropertyTaken(name, plain, dataType)) {
            application.NoteNotHeld(*original, plain, dataType);
            continue;
        }
        if (!isKeptOfItsType(name, dataType)) {
            application.NoteNotHeld(*original, QString(), dataType);
            continue;
        }
        if (name == u"DTSTART" && start.isEmpty())
            start = original->GetValue();
        auto property =
            std::make_unique<CvProperty>(name, original->GetParameters(), original->GetValue());
        if (name == u"RRULE")
            endRuleAtItsStartsTime(*property, pcStart);
        if (name == u"EXDATE")
            exceptionsAtTheStartsTime(*property, pcStart, source.Find(u"RRULE"_qs));
        // A series' end and its exceptions are moments as much as its start: written in the
        // PC's time, they would be read in the zone that the document names.
        if (!keepTimes && syncmodel::IsDateTimeProperty(name, true))
            ConvertPropertyDates(*property,
                                 [&](const QString& text) { return times.convert(text); });
        application.AddPropertyWithLimits(&data, std::move(property));
    }

    if (!keepTimes)
        followWrittenStart(data, start);

    // A display alarm goes out as its DALARM alone: a phone that reads both of vCalendar's forms
    // of one alarm takes it for one that sounds.
    syncmodel::DropSoundTwin(data);
    if (settings.options & kTypesInCategories) {
        typesInCategories(data, source, dataType, settings.options, application);
    } else {
        if (settings.options & kPhoneKeepsTimes)
            shapeForTimeKeepingPhone(data, source, dataType, settings.options);
        else if (dataType == kToDos)
            openWhereCompletionTakenAway(data, source);
        markEntryType(data, source, dataType, settings, application);
    }
    nameStatusGoneAsItsState(data, source, dataType, application);
    keepWhatThePhoneDeclares(data, dataType, application);

    if (!(settings.options & kPhoneKeepsTimes))
        syncmodel::TidyPropertyList(data);
    if (data.GetCount() == 0)
        return {};
    syncmodel::StripPositionIndexes(&data);
    data.UpdateHash();
    return copy;
}

} // namespace duzezudaruzi
