#include "taskmapping.h"

#include "sync/engines/outlook/common/entryuid.h"
#include "sync/engines/outlook/common/keywordlist.h"
#include "sync/engines/outlook/common/outlookdate.h"
#include "sync/engines/outlook/common/sensitivity.h"
#include "sync/engines/outlook/common/writevalues.h"
#include "sync/engines/outlook/recurrence/outlookrepeatwrapper.h"

#include "mapi/helper/mapihelper.h"
#include "mapi/helper/proptags.h"

#include "syncmodel/datetime/isodate.h"
#include "syncmodel/datetime/timezoneinfo.h"
#include "syncmodel/text/formattext.h"
#include "syncmodel/text/textconversion.h"
#include "syncmodel/vobject/aalarm.h"
#include "syncmodel/vobject/alarmkind.h"
#include "syncmodel/vobject/entry.h"
#include "syncmodel/vobject/repeat.h"
#include "syncmodel/vobject/todostate.h"
#include "syncmodel/vobject/unreadable.h"
#include "syncmodel/vobject/valuetext.h"

#include <array>

namespace outlook {

namespace {

using namespace mapi;
using syncmodel::CDateTime;
using syncmodel::CvProperty;

constexpr std::array<NamedPropertyRow, 19> kTaskNames{{
    {&PS_PUBLIC_STRINGS, MNID_STRING, 0, PidNameKeywords, PT_MV_UNICODE},
    {&PSETID_Task, MNID_ID, PidLidTaskStartDate, nullptr, PT_SYSTIME},
    {&PSETID_Task, MNID_ID, PidLidTaskDueDate, nullptr, PT_SYSTIME},
    {&PSETID_Task, MNID_ID, PidLidTaskDateCompleted, nullptr, PT_SYSTIME},
    {&PSETID_Task, MNID_ID, PidLidTaskComplete, nullptr, PT_BOOLEAN},
    {&PSETID_Task, MNID_ID, PidLidTaskStatus, nullptr, PT_LONG},
    {&PSETID_Common, MNID_ID, PidLidReminderSet, nullptr, PT_BOOLEAN},
    {&PSETID_Common, MNID_ID, PidLidReminderTime, nullptr, PT_SYSTIME},
    {&PSETID_Task, MNID_ID, PidLidTaskFRecurring, nullptr, PT_BOOLEAN},
    {&PSETID_Task, MNID_ID, PidLidTaskRecurrence, nullptr, PT_BINARY},
    {&PSETID_Common, MNID_ID, PidLidSideEffects, nullptr, PT_LONG},
    {&PSETID_Common, MNID_ID, PidLidCommonStart, nullptr, PT_SYSTIME},
    {&PSETID_Common, MNID_ID, PidLidCommonEnd, nullptr, PT_SYSTIME},
    {&PSETID_Task, MNID_ID, PidLidTaskStatus, nullptr, PT_LONG},
    {&PSETID_Task, MNID_ID, PidLidPercentComplete, nullptr, PT_DOUBLE},
    {&PSETID_Task, MNID_ID, 0x8109, nullptr, PT_BOOLEAN},
    {&PSETID_Task, MNID_ID, 0x8112, nullptr, PT_LONG},
    {&PSETID_Task, MNID_ID, 0x811E, nullptr, PT_BOOLEAN},
    {&PSETID_Common, MNID_ID, PidLidReminderPlaySound, nullptr, PT_BOOLEAN},
}};

constexpr std::array<ULONG, 6> kFixedTags{PR_ICON_INDEX,  PR_SUBJECT,    PR_BODY,
                                          PR_SENSITIVITY, PR_IMPORTANCE, PR_MESSAGE_FLAGS};

constexpr std::int32_t kPlainIcon = 0x500;
constexpr std::int32_t kRecurringIcon = 0x501;
constexpr std::int32_t kRecurringSideEffects = 0x171;
// A task's state as Outlook's window shows it.
constexpr std::int32_t kNotStarted = 0;
constexpr std::int32_t kInProgress = 1;
constexpr std::int32_t kComplete = 2;
constexpr std::int16_t kTodo = 3;
constexpr std::int16_t kOutlook98 = 1;
constexpr std::int16_t kFirstRtfVersion = 1;
constexpr std::int16_t kLastRtfVersion = 4;

/// vCalendar's and iCalendar's priority of an item that has none: a phone gives it for a to-do
/// of which it was never told one.
const QString kUndefinedPriority = u"0"_qs;

std::int32_t importanceOf(const QString& priority)
{
    if (priority == u"1")
        return 2;
    if (priority == u"3")
        return 0;
    return 1;
}

/// The phone's level of an importance: none for normal, which a task of no priority has too.
QString priorityOf(std::int32_t importance)
{
    if (importance == 2)
        return u"1"_qs;
    if (importance == 0)
        return u"3"_qs;
    return {};
}

void appendProperty(syncmodel::CEntry& entry, const QString& name, const QString& value)
{
    entry.GetData()->AddProperty(std::make_unique<CvProperty>(name, QString(), value));
}

} // namespace

CTaskMapping::CTaskMapping()
    : m_Names(kTaskNames)
{}

HRESULT CTaskMapping::UpdateTaskPropertyNames(IMAPIProp* item, CMapiHelper* helper,
                                              std::int16_t outlookVersion)
{
    if (m_Names.IsResolved())
        return S_OK;
    const HRESULT result = m_Names.Resolve(item, helper);
    if (result == MAPI_W_ERRORS_RETURNED && outlookVersion == kOutlook98
        && !(m_Names.IsRowResolved(kTaskStartDate - 1) && m_Names.IsRowResolved(kTaskDueDate - 1)
             && m_Names.IsRowResolved(kTaskDateCompleted - 1)))
        return E_FAIL;
    return result;
}

ULONG CTaskMapping::Tag(TaskProperty property, bool unicode) const
{
    if (property == kTaskEntryId)
        return PR_ENTRYID;
    if (property >= kTaskIconIndex && property < kTaskPropertyCount) {
        const ULONG tag = kFixedTags[std::size_t(property - kTaskIconIndex)];
        return PROP_TYPE(tag) == PT_UNICODE ? StringPropTag(unicode, tag) : tag;
    }
    return m_Names.Tag(int(property) - 1, unicode);
}

std::vector<ULONG> CTaskMapping::Tags(bool unicode) const
{
    std::vector<ULONG> tags;
    for (int property = 0; property < kTaskPropertyCount; ++property)
        tags.push_back(Tag(TaskProperty(property), unicode));
    return tags;
}

namespace {

/// One entry being written onto one task: what every step reads, and what it gathers.
struct TodoWrite
{
    TodoWrite(const CTaskMapping& mapping, IMessage* message, syncmodel::CEntry& entry,
              CMapiHelper& helper, syncmodel::CTimeZoneInfoHelper& zones,
              std::int16_t outlookVersion)
        : mapping(mapping)
        , message(message)
        , helper(helper)
        , zones(zones)
        , unicode(helper.IsUnicode())
        , outlookVersion(outlookVersion)
        , scanned(entry,
                  {u"SUMMARY", u"DTSTART", u"DUE", u"COMPLETED", u"STATUS", u"CLASS", u"AALARM",
                   u"DESCRIPTION", u"RRULE", u"EXDATE", u"CATEGORIES", u"PRIORITY"})
        , displayAlarm(syncmodel::IsDisplayAlarm(*entry.GetData()))
        , wrapper(outlookVersion)
        , values(helper)
    {}

    ULONG tag(TaskProperty property) const { return mapping.Tag(property, unicode); }

    const CTaskMapping& mapping;
    IMessage* const message;
    CMapiHelper& helper;
    syncmodel::CTimeZoneInfoHelper& zones;
    const bool unicode;
    const std::int16_t outlookVersion;
    const Scanned scanned;
    /// The alarm shows a text: a reminder that plays no sound.
    const bool displayAlarm;
    COutlookRepeatWrapper wrapper;
    ValueList values;
    bool marked = false;

    CDateTime recurrenceStart;
    CDateTime due;
    bool recurs = false;
    bool complete = false;
    /// The task holds a completion day of its own.
    bool completedOnStored = false;
    /// A task that holds no state of its own, as a new one, is not started.
    std::int32_t status = kNotStarted;
    double share = 0.0;
    bool reminderOn = false;
    CDateTime reminderTime;
};

/// What the task holds already. Its days are local days kept without conversion, and are read
/// the same way.
void readStoredTask(TodoWrite& write)
{
    CMapiHelper& helper = write.helper;
    const ItemValues stored(helper, write.message,
                            {write.tag(kTaskStartDate), write.tag(kTaskDueDate),
                             write.tag(kTaskRecurring), write.tag(kTaskComplete),
                             write.tag(kTaskStatusLast), write.tag(kTaskPercentComplete),
                             write.tag(kTaskDateCompleted)});
    if (!stored.isRead())
        return;
    FILETIME time{};
    if (helper.GetSysTimeValue(stored.at(0), time) == S_OK)
        write.recurrenceStart = dateOf(time);
    if (helper.GetSysTimeValue(stored.at(1), time) == S_OK)
        write.due = dateOf(time);
    helper.GetBooleanValue(stored.at(2), write.recurs);
    helper.GetBooleanValue(stored.at(3), write.complete);
    std::int32_t number = 0;
    if (helper.GetLongValue(stored.at(4), number) == S_OK)
        write.status = number;
    helper.GetDoubleValue(stored.at(5), write.share);
    write.completedOnStored = helper.GetSysTimeValue(stored.at(6), time) == S_OK;
}

void writeSubjectAndBody(TodoWrite& write)
{
    const Scanned& scanned = write.scanned;
    ValueList& values = write.values;
    if (scanned.has(u"SUMMARY"_qs)) {
        const QString summary = scanned.value(u"SUMMARY"_qs);
        if (summary.isEmpty())
            values.remove(write.tag(kTaskSubject));
        else
            values.setText(write.tag(kTaskSubject), QString(summary).replace(u"\r\n"_qs, u" "_qs));
    }
    if (!scanned.has(u"DESCRIPTION"_qs))
        return;
    QString body = scanned.value(u"DESCRIPTION"_qs);
    if (body.isEmpty()) {
        values.remove(write.tag(kTaskBody));
        return;
    }
    syncmodel::ReplaceLineSeparators(body);
    if (write.helper.SetStringProperty(write.message, write.tag(kTaskBody), body) >= 0) {
        write.marked = true;
        if (write.outlookVersion >= kFirstRtfVersion && write.outlookVersion <= kLastRtfVersion)
            values.setBoolean(PR_RTF_IN_SYNC, false);
    }
}

/// The entry's date `name` as a local day in `day` and in UTC in `common`; an empty one removes
/// both.
void writeDay(TodoWrite& write, const QString& name, TaskProperty day, TaskProperty common,
              CDateTime& known)
{
    if (!write.scanned.has(name))
        return;
    const QString text = write.scanned.value(name);
    if (text.isEmpty()) {
        write.values.remove(write.tag(day));
        write.values.remove(write.tag(common));
        return;
    }
    const CDateTime date = parsedDate(text);
    if (!IsValidOutlookDate(date))
        return;
    const CDateTime midnight = date.GetDate();
    write.values.setTime(write.tag(day), midnight);
    CDateTime utc;
    if (write.zones.LocalToUtc(midnight, utc, nullptr) >= 0)
        write.values.setTime(write.tag(common), utc);
    known = midnight;
}

/// A phone gives a to-do that is only due a start at its due time: a task stored without a start,
/// or a new one, takes none from it. A series keeps the start that its pattern counts from.
bool isPhoneOwnStart(const TodoWrite& write)
{
    const Scanned& scanned = write.scanned;
    if (write.recurrenceStart.IsValid() || write.recurs || !scanned.value(u"RRULE"_qs).isEmpty()
        || scanned.value(u"DTSTART"_qs).isEmpty())
        return false;
    const CDateTime due = scanned.has(u"DUE"_qs) ? parsedDate(scanned.value(u"DUE"_qs)) : write.due;
    return due.IsValid() && parsedDate(scanned.value(u"DTSTART"_qs)) == due;
}

/// Taken back, a done task is in progress as far as its share says, as in its window; an open
/// one keeps its own state.
void takeBack(TodoWrite& write)
{
    const bool wasDone = write.complete || write.status == kComplete;
    write.values.remove(write.tag(kTaskDateCompleted));
    write.complete = false;
    if (write.share == 1.0)
        write.share = 0.0;
    if (wasDone)
        write.status = write.share > 0.0 ? kInProgress : kNotStarted;
}

/// Done, on the day of `completed` where it names one: a task done already keeps its own
/// completion day, since the phone keeps no completion time and sends its due time as one.
void markDone(TodoWrite& write, const QString& completed)
{
    const bool keepsItsDay = write.complete && write.completedOnStored;
    write.complete = true;
    write.status = kComplete;
    write.share = 1.0;
    const CDateTime date = parsedDate(completed);
    if (!completed.isEmpty() && IsValidOutlookDate(date)) {
        if (!keepsItsDay)
            write.values.setTime(write.tag(kTaskDateCompleted), date.GetDate());
        write.values.setLong(write.tag(kTaskStatus), kComplete);
    }
}

/// COMPLETED, or where the entry carries none, its STATUS: a to-do done at no time says so by its
/// status alone. A recurring task, or one that gets a rule, keeps its state and
/// `completionIgnored` is set.
void writeCompletion(TodoWrite& write, bool& completionIgnored)
{
    const Scanned& scanned = write.scanned;
    const bool byTime = scanned.has(u"COMPLETED"_qs);
    if (byTime || scanned.has(u"STATUS"_qs)) {
        const QString completed = scanned.value(u"COMPLETED"_qs);
        const bool done =
            byTime ? !completed.isEmpty() : syncmodel::IsDoneStatus(scanned.value(u"STATUS"_qs));
        const bool noRule = !scanned.has(u"RRULE"_qs) || scanned.value(u"RRULE"_qs).isEmpty();
        if (!done)
            takeBack(write);
        else if (!write.recurs && noRule)
            markDone(write, completed);
        else
            completionIgnored = true;
    }
    write.values.setBoolean(write.tag(kTaskComplete), write.complete);
}

void writeClassPriorityAndCategories(TodoWrite& write)
{
    const Scanned& scanned = write.scanned;
    ValueList& values = write.values;
    if (!scanned.value(u"CLASS"_qs).isEmpty())
        values.setLong(PR_SENSITIVITY, SensitivityOfClass(scanned.value(u"CLASS"_qs)));
    // A priority that names none leaves the task the importance it has, where it would make a
    // task that has none of normal importance, a value that its user never set.
    if (scanned.has(u"PRIORITY"_qs) && scanned.value(u"PRIORITY"_qs) != kUndefinedPriority)
        values.setLong(PR_IMPORTANCE, importanceOf(scanned.value(u"PRIORITY"_qs)));
    if (!scanned.has(u"CATEGORIES"_qs))
        return;
    const QString categories = scanned.value(u"CATEGORIES"_qs);
    if (categories.isEmpty()) {
        values.remove(write.tag(kTaskKeywords));
        return;
    }
    values.setTexts(write.tag(kTaskKeywords), SplitKeywords(categories));
}

void writeReminder(TodoWrite& write)
{
    if (!write.scanned.has(u"AALARM"_qs))
        return;
    const QString alarm = write.scanned.value(u"AALARM"_qs);
    if (alarm.isEmpty()) {
        write.values.setBoolean(write.tag(kTaskReminderSet), false);
        return;
    }
    const syncmodel::CvAAlarm parts(&alarm);
    write.reminderTime = parsedDate(parts.runTime);
    CDateTime utc;
    if (IsValidOutlookDate(write.reminderTime)
        && write.zones.LocalToUtc(write.reminderTime, utc, nullptr) >= 0
        && write.values.setTime(write.tag(kTaskReminderTime), utc)) {
        write.reminderOn = write.values.setBoolean(write.tag(kTaskReminderSet), true);
        write.values.setBoolean(write.tag(kTaskReminderPlaySound), !write.displayAlarm);
    }
}

/// The entry's RRULE: an empty one ends the recurrence; a completed task that does not recur
/// takes no rule.
void writeRecurrence(TodoWrite& write)
{
    if (!write.scanned.has(u"RRULE"_qs))
        return;
    ValueList& values = write.values;
    const QString rule = write.scanned.value(u"RRULE"_qs);
    if (rule.isEmpty()) {
        if (write.recurs) {
            values.remove(write.tag(kTaskRecurrence));
            values.remove(write.tag(kTaskSideEffects));
            values.setLong(PR_ICON_INDEX, kPlainIcon);
            values.setBoolean(write.tag(kTaskRecurring), false);
            write.recurs = false;
        }
        write.wrapper.Reset(true);
        return;
    }
    if (write.complete && !write.recurs)
        return;
    syncmodel::CvRepeat repeat;
    repeat.Parse(rule);
    if (write.wrapper.VersitToLocalRepeat(repeat, write.recurrenceStart, write.due, kTodo) != S_OK)
        return;
    QByteArray blob;
    if (write.wrapper.WriteBlob(blob) == S_OK
        && values.setBinary(write.tag(kTaskRecurrence), blob)) {
        write.recurs = true;
        values.setBoolean(write.tag(kTaskRecurring), true);
        values.setLong(write.tag(kTaskSideEffects), kRecurringSideEffects);
        values.setLong(PR_ICON_INDEX, kRecurringIcon);
    }
}

/// The state and its copies, which Outlook keeps in several properties.
void writeState(TodoWrite& write)
{
    ValueList& values = write.values;
    values.setLong(write.tag(kTaskStatusLast), write.status);
    values.setDouble(write.tag(kTaskPercentComplete), write.share);
    values.setBoolean(write.tag(kTaskCompletedCopy), write.complete);
    values.setLong(write.tag(kTaskStatusCopy), write.status);
    values.setBoolean(write.tag(kTaskCompletedSecondCopy), write.complete);
}

} // namespace

HRESULT CTaskMapping::VersitToLocalTodo(IMessage* message, syncmodel::CEntry* entry, bool isNew,
                                        bool& completionIgnored, CMapiHelper* helper,
                                        syncmodel::CTimeZoneInfoHelper& zones,
                                        std::int16_t outlookVersion)
{
    if (!message || !entry || !helper)
        return E_FAIL;
    TodoWrite write(*this, message, *entry, *helper, zones, outlookVersion);
    readStoredTask(write);
    writeSubjectAndBody(write);
    const bool phoneOwnStart = isPhoneOwnStart(write);
    writeDay(write, u"DUE"_qs, kTaskDueDate, kTaskCommonEnd, write.due);
    if (!phoneOwnStart)
        writeDay(write, u"DTSTART"_qs, kTaskStartDate, kTaskCommonStart, write.recurrenceStart);
    writeCompletion(write, completionIgnored);
    writeClassPriorityAndCategories(write);
    writeReminder(write);
    writeRecurrence(write);
    if (write.reminderOn && !write.recurs)
        write.values.switchOffIfPast(write.tag(kTaskReminderSet), write.reminderTime);
    writeState(write);

    HRESULT result = write.values.apply(message, isNew, write.marked);
    if (write.marked)
        result = helper->SaveChanges(message, true);
    helper->FreeHeap();
    return result;
}

namespace {

/// The task's pattern as the entry's RRULE; false when the pattern does not read or says what
/// a rule cannot, so that the other side has the task's present occurrence alone.
bool appendRule(syncmodel::CEntry& entry, const syncmodel::CByteStream& blob,
                const CDateTime& start, std::int16_t outlookVersion)
{
    COutlookRepeatWrapper wrapper(outlookVersion);
    wrapper.SetDataType(kTodo);
    wrapper.SetStartDate(start);
    syncmodel::CvRepeat repeat;
    if (wrapper.ReadBlob(blob.bytes()) < 0 || wrapper.LocalToVersitRepeat(repeat) < 0)
        return false;
    QString ruleText;
    repeat.Format(ruleText, nullptr, false);
    if (!ruleText.isEmpty())
        appendProperty(entry, u"RRULE"_qs, ruleText);
    return true;
}

QString summaryOf(syncmodel::CEntry& entry)
{
    const CvProperty* summary = entry.GetData()->Find(u"SUMMARY"_qs);
    return summary ? summary->GetValue() : QString();
}

} // namespace

HRESULT CTaskMapping::LocalToVersitTodo(IMessage* message, syncmodel::CEntry* entry,
                                        CMapiHelper* helper,
                                        const syncmodel::CTimeZoneInfoHelper& zones,
                                        std::int16_t outlookVersion, const DiagnosticLog& log,
                                        const QString& seriesNotRepeatedText)
{
    if (!message || !entry || !helper)
        return E_FAIL;
    const bool unicode = helper->IsUnicode();
    const ItemValues values(*helper, message, Tags(unicode));
    if (!values.isRead()) {
        if (values.result() < 0)
            LogLastError(log, *helper,
                         u"Outlook2::ReadSource() - LocalToVersitTodo - "
                         "CMapiHelper::GetEntryProperties()"_qs);
        return values.result();
    }
    const auto at = [&values](TaskProperty property) { return values.at(property); };

    SetUidFromEntryId(*helper, at(kTaskEntryId), *entry);
    QString text;
    if (helper->GetStringProperty(at(kTaskSubject), message, Tag(kTaskSubject, unicode), text)
        == S_OK)
        appendProperty(*entry, u"SUMMARY"_qs, text);
    FILETIME time{};
    CDateTime start;
    const auto dayText = [](const CDateTime& date) {
        QString out;
        syncmodel::FormatIsoDateTime(date, out, false);
        return out;
    };
    if (helper->GetSysTimeValue(at(kTaskStartDate), time) == S_OK && dateOf(time).IsValid()) {
        start = dateOf(time);
        appendProperty(*entry, u"DTSTART"_qs, dayText(start));
    }
    if (helper->GetSysTimeValue(at(kTaskDueDate), time) == S_OK && dateOf(time).IsValid())
        appendProperty(*entry, u"DUE"_qs, dayText(dateOf(time)));
    std::int32_t number = 0;
    if (helper->GetLongValue(at(kTaskSensitivity), number) == S_OK)
        appendProperty(*entry, u"CLASS"_qs, ClassOfSensitivity(number));
    bool complete = false;
    helper->GetBooleanValue(at(kTaskComplete), complete);
    // The completion day was written as the local day without conversion: it is read so too. A
    // task marked complete on no day is done all the same, which its status says.
    if (complete) {
        if (helper->GetSysTimeValue(at(kTaskDateCompleted), time) == S_OK && dateOf(time).IsValid())
            appendProperty(*entry, u"COMPLETED"_qs, dayText(dateOf(time)));
        else
            appendProperty(*entry, u"STATUS"_qs, u"COMPLETED"_qs);
    }
    if (helper->GetLongValue(at(kTaskImportance), number) == S_OK && !priorityOf(number).isEmpty())
        appendProperty(*entry, u"PRIORITY"_qs, priorityOf(number));
    QStringList keywords;
    if (helper->GetMultiStringValue(at(kTaskKeywords), keywords) == S_OK && !keywords.isEmpty())
        appendProperty(*entry, u"CATEGORIES"_qs, JoinKeywords(keywords));
    bool reminder = false;
    CDateTime local;
    if (helper->GetBooleanValue(at(kTaskReminderSet), reminder) == S_OK && reminder
        && helper->GetSysTimeValue(at(kTaskReminderTime), time) == S_OK
        && zones.UtcToLocal(dateOf(time), local, nullptr) >= 0 && local.IsValid()) {
        syncmodel::CvAAlarm alarm;
        alarm.runTime = dayText(local);
        QString value;
        alarm.Format(value);
        appendProperty(*entry, u"AALARM"_qs, value);
        // A reminder that plays no sound shows its window alone.
        bool sounds = false;
        if (helper->GetBooleanValue(at(kTaskReminderPlaySound), sounds) != S_OK || !sounds)
            syncmodel::MarkAsDisplayAlarm(*entry->GetData());
    }
    HRESULT result =
        helper->GetStringProperty(at(kTaskBody), message, Tag(kTaskBody, unicode), text);
    if (result == S_OK && syncmodel::HasVisibleText(text))
        appendProperty(*entry, u"DESCRIPTION"_qs, text);
    bool recurring = false;
    syncmodel::CByteStream blob;
    if (!complete) {
        result = helper->GetBooleanValue(at(kTaskRecurring), recurring);
        if (recurring
            && helper->GetBinaryProperty(at(kTaskRecurrence), message,
                                         Tag(kTaskRecurrence, unicode), blob)
                   == S_OK
            && !appendRule(*entry, blob, start, outlookVersion) && !seriesNotRepeatedText.isEmpty())
            syncmodel::MarkNotRepeated(
                *entry, syncmodel::FormatText(seriesNotRepeatedText, {summaryOf(*entry)}));
    }
    return result;
}

} // namespace outlook
