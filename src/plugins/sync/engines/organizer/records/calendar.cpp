// Appointments, planner entries, anniversaries and tasks, to and from vCalendar entries.

#include "sync/engines/organizer/engine/synchapp.h"

#include "sync/engines/organizer/text/orgtext.h"

#include "engineshell/fieldsnotkept.h"
#include "engineshell/occurrencewarnings.h"

#include "syncmodel/datetime/isodate.h"
#include "syncmodel/setup/synchsetup.h"
#include "syncmodel/vobject/alarmkind.h"
#include "syncmodel/vobject/privacy.h"
#include "syncmodel/vobject/repeat.h"
#include "syncmodel/vobject/todostate.h"

namespace org50 {

using namespace organizer;
using namespace syncmodel;

namespace {

// Fields of the calendar sections.
constexpr std::int32_t kPrivateField = 1;
constexpr std::int32_t kCategoriesField = 2;
constexpr std::int32_t kHasAlarmField = 3;
/// "YYYYMMDD", the shortest run time that names a day.
constexpr qsizetype kShortestRunTime = 8;
constexpr std::int32_t kStartField = 6;
constexpr std::int32_t kEndField = 7;
constexpr std::int32_t kTitleField = 8;
/// Tentative flag, planner key, packed anniversary date or task priority.
constexpr std::int32_t kField15 = 15;
/// Repeats every year, or a task's completion.
constexpr std::int32_t kField16 = 16;
/// Zodiac sign or task status.
constexpr std::int32_t kField17 = 17;

constexpr std::uint32_t kNoRepeatBit = 0x10000;
constexpr std::int32_t kNoPriority = 3;
constexpr std::size_t kAnniversaryMonthValue = 2;
constexpr std::size_t kAnniversaryDayValue = 3;

enum TaskStatus : std::int32_t {
    kOverdue = 0,
    kCurrent = 1,
    kNotStarted = 2,
    kDone = 4,
};

void add(CEntry& entry, const QString& name, const QString& value)
{
    entry.GetData()->AddProperty(std::make_unique<CvProperty>(name, QString(), value));
}

QString nowText()
{
    CDateTime now;
    GetCurrentDateTime(now, false);
    return now.Format();
}

bool hasProperties(const CEntry& entry)
{
    return entry.GetData()->GetCount() > 0;
}

/// The priority that Organizer keeps for a PRIORITY value.
std::int32_t storedPriority(const QString& value)
{
    switch (value.toInt()) {
    case 0:
        return kNoPriority;
    case 1:
        return 0;
    case 2:
        return 1;
    default:
        return 2;
    }
}

/// The run time a year later or earlier, with the day lowered where the date does not exist.
CDateTime movedByMonths(const CDateTime& time, int months)
{
    int month = time.GetMonth() + months;
    int year = time.GetYear();
    while (month < 1) {
        month += 12;
        --year;
    }
    // A month past December carries into the next year.
    while (month > 12) {
        month -= 12;
        ++year;
    }
    for (int day = time.GetDay(); day >= 28; --day) {
        const CDateTime moved(year, month, day, time.GetHour(), time.GetMinute(), time.GetSecond());
        if (moved.IsValid())
            return moved;
    }
    return CDateTime(year, month, std::min(time.GetDay(), 28), time.GetHour(), time.GetMinute(),
                     time.GetSecond());
}

CDateTime withYear(const CDateTime& time, int year)
{
    return movedByMonths(time, (year - time.GetYear()) * 12);
}

/// An anniversary's alarm that lies more than a week in the past rings this year, or next.
void moveAnniversaryAlarm(CvAAlarm& alarm)
{
    CDateTime run;
    ParseIsoDateTime(&alarm.runTime, run);
    if (!run.IsValid())
        return;
    CDateTime today;
    GetCurrentDateTime(today, false);
    const CDateTime limit = today.GetDate().AddDays(-7);
    if (run >= limit)
        return;
    run = withYear(run, today.GetYear());
    if (run < limit)
        run = withYear(run, today.GetYear() + 1);
    alarm.runTime = run.Format();
}

std::int16_t plannerGroup(std::int16_t key)
{
    if (key >= 1 && key <= 8)
        return std::int16_t((key + 1) / 2);
    return 1;
}

/// Whether the task holds a completion of its own.
bool holdsCompletion(const CRecordTarget& target)
{
    const std::optional<OrgDate> own = target.date(kField16);
    return own && !isEmptyDate(*own);
}

/// A task done already keeps its own completion: the phone keeps no completion time and sends
/// its due time as one. A completion taken away opens the task.
bool keepsOwnCompletion(const CRecordTarget& target, const OrgDate& completion)
{
    return !isEmptyDate(completion) && holdsCompletion(target);
}

/// A task with no time of completion is done by its status alone: a phone's to-do done with no date
/// says so by its STATUS, and the task is done with no time, which its user never gave it and which
/// a phone that keeps a done to-do's completion as its one date would get back as a due date. The
/// entry opens such a task again where it says so; a task done at a time keeps its own, and one of
/// which the entry says neither stays as it is.
void writeDoneStatus(const CEntry& entry, const CRecordTarget& target)
{
    const std::optional<bool> done = syncmodel::DoneStateOf(*entry.GetData());
    if (!done || holdsCompletion(target))
        return;
    if (*done)
        target.setNumber(kField17, kDone);
    else if (target.number(kField17) == kDone)
        target.setNumber(kField17, kCurrent);
}

/// Whether the entry's start is the one that a phone gives a to-do that is only due, onto a task
/// that has none: the task keeps none.
bool isPhonesOwnStart(const CEntry& entry, const CRecordTarget& target)
{
    if (!FormatOrgDate(target.date(kStartField).value_or(emptyOrgDate())).isEmpty())
        return false;
    return engineshell::IsStartAtItsDue(
        entry, FormatOrgDate(target.date(kEndField).value_or(emptyOrgDate())));
}

/// An appointment's times are read as the moments that they name together, also where the PC's
/// clock shows one of them twice; the days of the other sections' entries are their times as shown.
OrgTimesText timesText(std::int16_t dataType, const std::optional<OrgDate>& start,
                       const std::optional<OrgDate>& end)
{
    if (dataType == kAppointments && start && end)
        return FormatAppointmentTimes(*start, *end);
    return {start ? FormatOrgDate(*start) : QString(), end ? FormatOrgDate(*end) : QString()};
}

} // namespace

int CSynchApp::ReadRecord(std::int16_t dataType, OrgHandle record, CEntry& entry)
{
    switch (dataType) {
    case kAppointments:
        return ReadAppointment(record, entry);
    case kEvents:
        return ReadPlannerEntry(record, entry);
    case kAnniversaries:
        return ReadAnniversary(record, entry);
    case kToDos:
        return ReadTask(record, entry);
    case kContacts:
        return ReadAddress(record, entry);
    case kNotes:
        return ReadNotePad(record, entry);
    default:
        return 1;
    }
}

int CSynchApp::WriteRecord(std::int16_t dataType, CEntry& entry, const CRecordTarget& target,
                           CalendarExtras& extras)
{
    switch (dataType) {
    case kAppointments:
        WriteAppointment(entry, target, extras);
        return 0;
    case kEvents:
        WritePlannerEntry(entry, target, extras);
        return 0;
    case kAnniversaries:
        WriteAnniversary(entry, target, extras);
        return 0;
    case kToDos:
        WriteTask(entry, target, extras);
        return 0;
    default:
        break;
    }
    if (dataType == kContacts) {
        WriteAddress(entry, target);
        return 0;
    }
    if (dataType == kNotes) {
        WriteNotePad(entry, target);
        return 0;
    }
    return 1;
}

void CSynchApp::readCalendarCommon(OrgHandle record, CEntry& entry, std::int16_t dataType,
                                   const QString& title)
{
    if (!title.isEmpty())
        add(entry, u"SUMMARY"_qs, title);
    if (dataType == kToDos)
        return;
    const std::optional<OrgDate> start = fields().date(record, kStartField);
    const std::optional<OrgDate> end = fields().date(record, kEndField);
    const OrgTimesText texts = timesText(dataType, start, end);
    if (start)
        add(entry, u"DTSTART"_qs, texts.start);
    if (end)
        add(entry, u"DTEND"_qs, texts.end);
}

void CSynchApp::addAlarm(OrgHandle record, CEntry& entry, std::int16_t dataType)
{
    if (fields().number(record, kHasAlarmField).value_or(0) != 1)
        return;
    CvAAlarm alarm;
    if (ReadAlarm(record, alarm, dataType) != 1)
        return;
    QString text;
    alarm.Format(text);
    add(entry, u"AALARM"_qs, text);
    // An alarm of the Organizer shows the entry.
    syncmodel::MarkAsDisplayAlarm(*entry.GetData());
}

bool CSynchApp::RingsAsStored(OrgHandle record, const CvAAlarm& alarm, std::int16_t dataType)
{
    // An empty run time removes the alarm, and one too short for a day names no time: neither is
    // the stored one, whose time a short text would otherwise read as a default day.
    if (alarm.runTime.size() < kShortestRunTime)
        return false;
    CvAAlarm stored;
    if (fields().number(record, kHasAlarmField).value_or(0) != 1
        || ReadAlarm(record, stored, dataType) != 1)
        return false;
    CDateTime wanted;
    CDateTime held;
    ParseIsoDateTime(&alarm.runTime, wanted);
    ParseIsoDateTime(&stored.runTime, held);
    return wanted.IsValid() && wanted == held;
}

namespace {

bool setUid(CEntry& entry, const COrgFields& fields, OrgHandle record, bool notesMode)
{
    const std::optional<OrgUniqueId> id = fields.uniqueId(record);
    if (!id)
        return false;
    entry.SetUid(
        std::make_unique<CvProperty>(u"UID"_qs, QString(), FormatUniqueId(*id, notesMode)));
    return true;
}

void addClass(CEntry& entry, const COrgFields& fields, OrgHandle record)
{
    if (const std::optional<std::int32_t> flag = fields.number(record, kPrivateField))
        add(entry, u"CLASS"_qs, *flag ? u"PRIVATE"_qs : u"PUBLIC"_qs);
}

void splitTitle(const COrgFields& fields, OrgHandle record, QString& title, QString& description)
{
    SplitTitleAndDescription(fields.text(record, kTitleField).value_or(QString()), title,
                             description);
}

} // namespace

int CSynchApp::ReadAppointment(OrgHandle record, CEntry& entry)
{
    if (!setUid(entry, fields(), record, notesMode()))
        return 1;
    QString title;
    QString description;
    splitTitle(fields(), record, title, description);
    readCalendarCommon(record, entry, kAppointments, title);
    if (const std::optional<std::int32_t> tentative = fields().number(record, kField15))
        add(entry, u"STATUS"_qs, *tentative ? u"TENTATIVE"_qs : u"CONFIRMED"_qs);
    addClass(entry, fields(), record);
    addAlarm(record, entry, kAppointments);
    if (!description.isEmpty())
        add(entry, u"DESCRIPTION"_qs, description);
    return hasProperties(entry) ? 0 : 1;
}

void CSynchApp::rememberPlannerStart(OrgHandle record, const QString& start)
{
    const std::optional<std::int16_t> key = fields().shortNumber(record, kField15);
    if (start.isEmpty() || !key || !m_plannerStarts)
        return;
    (*m_plannerStarts)[std::size_t(plannerGroup(*key) - 1)].insert(start);
}

std::int16_t CSynchApp::plannerKeyFor(const QString& start) const
{
    if (!m_plannerStarts)
        return 1;
    for (std::size_t group = 0; group < m_plannerStarts->size(); ++group) {
        if (!(*m_plannerStarts)[group].contains(start))
            return std::int16_t(2 * (group + 1) - 1);
    }
    return 1;
}

int CSynchApp::ReadPlannerEntry(OrgHandle record, CEntry& entry)
{
    if (!setUid(entry, fields(), record, notesMode()))
        return 1;
    QString title;
    QString description;
    splitTitle(fields(), record, title, description);
    readCalendarCommon(record, entry, kEvents, title);
    addClass(entry, fields(), record);
    addAlarm(record, entry, kEvents);
    if (const std::optional<OrgDate> start = fields().date(record, kStartField))
        rememberPlannerStart(record, FormatOrgDate(*start));
    if (!description.isEmpty())
        add(entry, u"DESCRIPTION"_qs, description);
    return hasProperties(entry) ? 0 : 1;
}

int CSynchApp::ReadAnniversary(OrgHandle record, CEntry& entry)
{
    if (!setUid(entry, fields(), record, notesMode()))
        return 1;
    QString title;
    QString description;
    splitTitle(fields(), record, title, description);
    readCalendarCommon(record, entry, kAnniversaries, title);
    addClass(entry, fields(), record);
    addAlarm(record, entry, kAnniversaries);
    if (fields().number(record, kField16).value_or(0) != 0) {
        int month = 0;
        if (notesMode()) {
            month = fields().date(record, kStartField).value_or(emptyOrgDate()).month;
        } else {
            const std::uint32_t packed =
                std::uint32_t(fields().number(record, kField15).value_or(0));
            month = int(packed >> 28);
        }
        if (month >= 1 && month <= 12) {
            CvRepeat rule;
            rule.frequency = CvRepeat::kYearlyByMonth;
            rule.interval = 1;
            rule.months[std::size_t(month - 1)] = 1;
            QString text;
            rule.Format(text, nullptr, false);
            add(entry, u"RRULE"_qs, text);
        }
    }
    if (!description.isEmpty())
        add(entry, u"DESCRIPTION"_qs, description);
    return hasProperties(entry) ? 0 : 1;
}

int CSynchApp::ReadTask(OrgHandle record, CEntry& entry)
{
    if (!setUid(entry, fields(), record, notesMode()))
        return 1;
    QString title;
    QString description;
    splitTitle(fields(), record, title, description);
    readCalendarCommon(record, entry, kToDos, title);
    const QString now = nowText();
    std::int32_t status = kCurrent;
    // A task's dates keep the time of day that a phone gave them; one the Organizer made is at
    // midnight.
    const QString due = FormatOrgDate(fields().date(record, kEndField).value_or(emptyOrgDate()));
    if (!due.isEmpty()) {
        add(entry, u"DUE"_qs, due);
        if (due < now)
            status = kOverdue;
    }
    const QString start =
        FormatOrgDate(fields().date(record, kStartField).value_or(emptyOrgDate()));
    if (!start.isEmpty()) {
        add(entry, u"DTSTART"_qs, start);
        if (start > now)
            status = kNotStarted;
    }
    addClass(entry, fields(), record);
    const QString completed =
        FormatOrgDate(fields().date(record, kField16).value_or(emptyOrgDate()));
    if (!completed.isEmpty()) {
        add(entry, u"COMPLETED"_qs, completed);
        status = kDone;
    } else if (fields().number(record, kField17) == kDone) {
        // Done with no time, as a phone's to-do done with no date came: its status says it.
        add(entry, u"STATUS"_qs, u"COMPLETED"_qs);
        status = kDone;
    }
    if (const std::optional<std::int32_t> priority = fields().number(record, kField15);
        priority && *priority <= 2)
        add(entry, u"PRIORITY"_qs, QString::number(*priority + 1));
    const QString category = fields().firstOfList(record, kCategoriesField).value_or(QString());
    if (!category.isEmpty())
        add(entry, u"CATEGORIES"_qs, category);
    addAlarm(record, entry, kToDos);
    if (!description.isEmpty())
        add(entry, u"DESCRIPTION"_qs, description);
    if (const std::optional<std::int32_t> stored = fields().number(record, kField17);
        stored && *stored != status)
        fields().setNumber(record, kField17, status);
    return hasProperties(entry) ? 0 : 1;
}

void CSynchApp::writeAnniversaryDate(const CRecordTarget& target, const OrgDate& date)
{
    target.setDate(kStartField, date);
    if (COrgInsertRecord* buffer = target.buffer()) {
        buffer->setNumberAt(kAnniversaryMonthValue, date.month);
        buffer->setNumberAt(kAnniversaryDayValue, date.day);
    }
    const bool repeats =
        notesMode()
            ? target.number(kField16).value_or(0) != 0
            : (std::uint32_t(target.number(kField15).value_or(kNoRepeatBit)) & kNoRepeatBit) == 0;
    target.setNumber(kField15,
                     std::int32_t(PackAnniversaryDate(date.month, date.day, repeats, date.year)));
    target.setShort(kField17, ZodiacSign(date.month, date.day));
}

void CSynchApp::writeAnniversaryRule(const CRecordTarget& target, bool repeats)
{
    std::uint32_t packed = std::uint32_t(target.number(kField15).value_or(kNoRepeatBit));
    packed = repeats ? packed & ~kNoRepeatBit : packed | kNoRepeatBit;
    target.setNumber(kField15, std::int32_t(packed));
    target.setNumber(kField16, repeats ? 1 : 0);
}

void CSynchApp::WriteAppointment(CEntry& entry, const CRecordTarget& target, CalendarExtras& extras)
{
    writeCalendar(kAppointments, entry, target, extras);
}

void CSynchApp::WritePlannerEntry(CEntry& entry, const CRecordTarget& target,
                                  CalendarExtras& extras)
{
    writeCalendar(kEvents, entry, target, extras);
}

void CSynchApp::WriteAnniversary(CEntry& entry, const CRecordTarget& target, CalendarExtras& extras)
{
    writeCalendar(kAnniversaries, entry, target, extras);
}

void CSynchApp::WriteTask(CEntry& entry, const CRecordTarget& target, CalendarExtras& extras)
{
    writeCalendar(kToDos, entry, target, extras);
}

void CSynchApp::writeCalendar(std::int16_t dataType, CEntry& entry, const CRecordTarget& target,
                              CalendarExtras& extras)
{
    const CvData& data = *entry.GetData();
    const bool phonesOwnStart = dataType == kToDos && isPhonesOwnStart(entry, target);
    for (int index = 0; index < data.GetCount(); ++index) {
        const CvProperty& property = *data.GetAt(index);
        const QString& name = property.GetName();
        const QString& value = property.GetValue();
        if (name == u"DTSTART"_qs && phonesOwnStart)
            continue;
        if (name == u"SUMMARY"_qs || name == u"DESCRIPTION"_qs) {
            QString title;
            QString description;
            SplitTitleAndDescription(target.text(kTitleField).value_or(QString()), title,
                                     description);
            (name == u"SUMMARY"_qs ? title : description) = value;
            target.setText(kTitleField, JoinTitleAndDescription(title, description));
        } else if (name == u"DTSTART"_qs) {
            const std::optional<OrgDate> date = ParseOrgDate(value);
            if (!date)
                continue;
            if (dataType == kAnniversaries) {
                writeAnniversaryDate(target, *date);
                continue;
            }
            target.setDate(kStartField, *date);
            if (target.buffer() && dataType == kAppointments)
                target.buffer()->startCopy = *date;
            if (target.buffer() && dataType == kEvents)
                target.setShort(kField15, plannerKeyFor(value));
        } else if (name == u"DTEND"_qs && dataType != kToDos) {
            const std::optional<OrgDate> date = ParseOrgDate(value);
            if (!date)
                continue;
            target.setDate(kEndField, *date);
            if (target.buffer() && dataType == kAppointments)
                target.buffer()->endCopy = *date;
        } else if (name == u"DUE"_qs && dataType == kToDos) {
            if (const std::optional<OrgDate> date = ParseOrgDate(value))
                target.setDate(kEndField, *date);
        } else if (name == u"COMPLETED"_qs && dataType == kToDos) {
            const std::optional<OrgDate> date = ParseOrgDate(value);
            if (date && !keepsOwnCompletion(target, *date))
                target.setDate(kField16, *date);
        } else if (name == u"STATUS"_qs && dataType == kAppointments) {
            if (!value.isEmpty())
                target.setNumber(kField15, value == u"TENTATIVE"_qs ? 1 : 0);
        } else if (name == u"CLASS"_qs) {
            if (!value.isEmpty())
                target.setNumber(kPrivateField, syncmodel::IsPrivateClass(value) ? 1 : 0);
        } else if (name == u"PRIORITY"_qs && dataType == kToDos) {
            target.setNumber(kField15, storedPriority(value));
        } else if (name == u"PRIORITY"_qs && !value.isEmpty()) {
            extras.warnings |= engineshell::kPriorityNotKept;
        } else if (name == u"CATEGORIES"_qs && dataType == kToDos) {
            target.setList(kCategoriesField, {value});
        } else if (name == u"AALARM"_qs) {
            extras.hasAlarm = true;
            if (!value.isEmpty())
                extras.alarm.Parse(value);
            if (syncmodel::IsSoundAlarm(*entry.GetData()))
                extras.warnings |= engineshell::kAlarmSoundNotKept;
            if (dataType == kAnniversaries)
                moveAnniversaryAlarm(extras.alarm);
        } else if (name == u"RRULE"_qs) {
            if (dataType == kAnniversaries)
                writeAnniversaryRule(target, !value.isEmpty());
            else if (!value.isEmpty())
                extras.warnings |= engineshell::kRuleNotKept;
        }
    }
    if (dataType == kToDos)
        writeDoneStatus(entry, target);
}

} // namespace org50
