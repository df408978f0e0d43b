#include "taskmapping.h"

#include "sync/engines/outlook/common/outlookdate.h"
#include "sync/engines/outlook/common/writevalues.h"
#include "sync/engines/outlook/recurrence/outlookrepeatwrapper.h"

#include "mapi/helper/mapihelper.h"
#include "mapi/helper/proptags.h"

#include "syncmodel/datetime/isodate.h"
#include "syncmodel/datetime/timezoneinfo.h"
#include "syncmodel/text/textconversion.h"
#include "syncmodel/vobject/aalarm.h"
#include "syncmodel/vobject/entry.h"
#include "syncmodel/vobject/repeat.h"
#include "syncmodel/vobject/valuetext.h"

#include <array>

namespace outlook {

namespace {

using namespace mapi;
using syncmodel::CDateTime;
using syncmodel::CvProperty;

constexpr std::array<NamedPropertyRow, 18> kTaskNames{{
    {&PS_PUBLIC_STRINGS, MNID_STRING, 0, u"Keywords", PT_MV_UNICODE},
    {&PSETID_Task, MNID_ID, 0x8104, nullptr, PT_SYSTIME},
    {&PSETID_Task, MNID_ID, 0x8105, nullptr, PT_SYSTIME},
    {&PSETID_Task, MNID_ID, 0x810F, nullptr, PT_SYSTIME},
    {&PSETID_Task, MNID_ID, 0x811C, nullptr, PT_BOOLEAN},
    {&PSETID_Task, MNID_ID, 0x8101, nullptr, PT_LONG},
    {&PSETID_Common, MNID_ID, 0x8503, nullptr, PT_BOOLEAN},
    {&PSETID_Common, MNID_ID, 0x8502, nullptr, PT_SYSTIME},
    {&PSETID_Task, MNID_ID, 0x8126, nullptr, PT_BOOLEAN},
    {&PSETID_Task, MNID_ID, 0x8116, nullptr, PT_BINARY},
    {&PSETID_Common, MNID_ID, 0x8510, nullptr, PT_LONG},
    {&PSETID_Common, MNID_ID, 0x8516, nullptr, PT_SYSTIME},
    {&PSETID_Common, MNID_ID, 0x8517, nullptr, PT_SYSTIME},
    {&PSETID_Task, MNID_ID, 0x8101, nullptr, PT_LONG},
    {&PSETID_Task, MNID_ID, 0x8102, nullptr, PT_DOUBLE},
    {&PSETID_Task, MNID_ID, 0x8109, nullptr, PT_BOOLEAN},
    {&PSETID_Task, MNID_ID, 0x8112, nullptr, PT_LONG},
    {&PSETID_Task, MNID_ID, 0x811E, nullptr, PT_BOOLEAN},
}};

constexpr std::array<ULONG, 6> kFixedTags{PR_ICON_INDEX,  PR_SUBJECT,    PR_BODY,
                                          PR_SENSITIVITY, PR_IMPORTANCE, PR_MESSAGE_FLAGS};

constexpr std::int32_t kPlainIcon = 0x500;
constexpr std::int32_t kRecurringIcon = 0x501;
constexpr std::int32_t kRecurringSideEffects = 0x171;
constexpr std::int32_t kNotComplete = 1;
constexpr std::int32_t kComplete = 2;
constexpr std::int32_t kPrivate = 2;
constexpr std::int16_t kTodo = 3;
constexpr std::int16_t kOutlook98 = 1;
constexpr std::int16_t kFirstRtfVersion = 1;
constexpr std::int16_t kLastRtfVersion = 4;

std::int32_t importanceOf(const QString& priority)
{
    if (priority == u"1")
        return 2;
    if (priority == u"3")
        return 0;
    return 1;
}

QString priorityOf(std::int32_t importance)
{
    if (importance == 2)
        return u"1"_qs;
    if (importance == 0)
        return u"3"_qs;
    return u"2"_qs;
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

HRESULT CTaskMapping::VersitToLocalTodo(IMessage* message, syncmodel::CEntry* entry, bool isNew,
                                        bool& completionIgnored, CMapiHelper* helper,
                                        syncmodel::CTimeZoneInfoHelper& zones,
                                        std::int16_t outlookVersion)
{
    if (!message || !entry || !helper)
        return E_FAIL;
    const bool unicode = helper->IsUnicode();
    const auto tag = [&](TaskProperty property) { return Tag(property, unicode); };
    const Scanned scanned(*entry,
                          {u"SUMMARY", u"DTSTART", u"DUE", u"COMPLETED", u"CLASS", u"AALARM",
                           u"DESCRIPTION", u"RRULE", u"EXDATE", u"CATEGORIES", u"PRIORITY"});

    // The stored days are local days kept without conversion, and are read the same way.
    CDateTime recurrenceStart;
    CDateTime due;
    bool recurs = false;
    bool complete = false;
    std::int32_t status = kNotComplete;
    double share = 0.0;
    {
        const ItemValues stored(*helper, message,
                                {tag(kTaskStartDate), tag(kTaskDueDate), tag(kTaskRecurring),
                                 tag(kTaskComplete), tag(kTaskStatusLast),
                                 tag(kTaskPercentComplete)});
        if (stored.isRead()) {
            FILETIME time{};
            if (helper->GetSysTimeValue(stored.at(0), time) == S_OK)
                recurrenceStart = dateOf(time);
            if (helper->GetSysTimeValue(stored.at(1), time) == S_OK)
                due = dateOf(time);
            helper->GetBooleanValue(stored.at(2), recurs);
            helper->GetBooleanValue(stored.at(3), complete);
            std::int32_t number = 0;
            if (helper->GetLongValue(stored.at(4), number) == S_OK)
                status = number;
            helper->GetDoubleValue(stored.at(5), share);
        }
    }
    COutlookRepeatWrapper wrapper(outlookVersion);
    bool patternBuilt = false;

    ValueList values(*helper);
    if (scanned.has(u"SUMMARY"_qs)) {
        const QString summary = scanned.value(u"SUMMARY"_qs);
        if (summary.isEmpty())
            values.remove(tag(kTaskSubject));
        else
            values.setText(tag(kTaskSubject), QString(summary).replace(u"\r\n"_qs, u" "_qs));
    }
    bool marked = false;
    if (scanned.has(u"DESCRIPTION"_qs)) {
        QString body = scanned.value(u"DESCRIPTION"_qs);
        if (body.isEmpty()) {
            values.remove(tag(kTaskBody));
        } else {
            syncmodel::ReplaceLineSeparators(body);
            if (helper->SetStringProperty(message, tag(kTaskBody), body) >= 0) {
                marked = true;
                if (outlookVersion >= kFirstRtfVersion && outlookVersion <= kLastRtfVersion)
                    values.setBoolean(PR_RTF_IN_SYNC, false);
            }
        }
    }
    const auto takeDay = [&](const QString& name, TaskProperty day, TaskProperty common,
                             CDateTime* known) {
        if (!scanned.has(name))
            return;
        const QString text = scanned.value(name);
        if (text.isEmpty()) {
            values.remove(tag(day));
            values.remove(tag(common));
            return;
        }
        const CDateTime date = parsedDate(text);
        if (!IsValidOutlookDate(date))
            return;
        const CDateTime midnight = date.GetDate();
        values.setTime(tag(day), midnight);
        CDateTime utc;
        if (zones.LocalToUtc(midnight, utc, nullptr) >= 0)
            values.setTime(tag(common), utc);
        if (known)
            *known = midnight;
    };
    takeDay(u"DUE"_qs, kTaskDueDate, kTaskCommonEnd, &due);
    takeDay(u"DTSTART"_qs, kTaskStartDate, kTaskCommonStart, &recurrenceStart);

    const QString rule = scanned.value(u"RRULE"_qs);
    if (scanned.has(u"COMPLETED"_qs)) {
        const QString completed = scanned.value(u"COMPLETED"_qs);
        const bool noRule = !scanned.has(u"RRULE"_qs) || rule.isEmpty();
        if (completed.isEmpty()) {
            values.remove(tag(kTaskDateCompleted));
            complete = false;
            status = kNotComplete;
            if (share == 1.0)
                share = 0.0;
        } else if (!recurs && noRule) {
            complete = true;
            status = kComplete;
            share = 1.0;
            const CDateTime date = parsedDate(completed);
            if (IsValidOutlookDate(date)) {
                values.setTime(tag(kTaskDateCompleted), date.GetDate());
                values.setLong(tag(kTaskStatus), kComplete);
            }
        } else {
            completionIgnored = true;
        }
    }
    values.setBoolean(tag(kTaskComplete), complete);
    if (!scanned.value(u"CLASS"_qs).isEmpty())
        values.setLong(PR_SENSITIVITY, scanned.value(u"CLASS"_qs) == u"PRIVATE" ? kPrivate : 0);
    if (scanned.has(u"PRIORITY"_qs))
        values.setLong(PR_IMPORTANCE, importanceOf(scanned.value(u"PRIORITY"_qs)));
    if (scanned.has(u"CATEGORIES"_qs)) {
        const QString categories = scanned.value(u"CATEGORIES"_qs);
        if (categories.isEmpty()) {
            values.remove(tag(kTaskKeywords));
        } else {
            QStringList pieces = categories.split(u',');
            for (QString& piece : pieces)
                piece = piece.trimmed();
            values.setTexts(tag(kTaskKeywords), pieces);
        }
    }
    bool reminderOn = false;
    CDateTime reminderTime;
    if (scanned.has(u"AALARM"_qs)) {
        const QString alarm = scanned.value(u"AALARM"_qs);
        if (alarm.isEmpty()) {
            values.setBoolean(tag(kTaskReminderSet), false);
        } else {
            const syncmodel::CvAAlarm parts(&alarm);
            reminderTime = parsedDate(parts.runTime);
            CDateTime utc;
            if (IsValidOutlookDate(reminderTime)
                && zones.LocalToUtc(reminderTime, utc, nullptr) >= 0
                && values.setTime(tag(kTaskReminderTime), utc))
                reminderOn = values.setBoolean(tag(kTaskReminderSet), true);
        }
    }
    if (scanned.has(u"RRULE"_qs)) {
        if (rule.isEmpty()) {
            if (recurs) {
                values.remove(tag(kTaskRecurrence));
                values.remove(tag(kTaskSideEffects));
                values.setLong(PR_ICON_INDEX, kPlainIcon);
                values.setBoolean(tag(kTaskRecurring), false);
                recurs = false;
            }
            wrapper.Reset(true);
        } else if (!complete || recurs) {
            syncmodel::CvRepeat repeat;
            repeat.Parse(rule);
            patternBuilt = wrapper.VersitToLocalRepeat(repeat, recurrenceStart, due, kTodo) == S_OK;
        }
    }
    if (patternBuilt) {
        QByteArray blob;
        if (wrapper.WriteBlob(blob) == S_OK && values.setBinary(tag(kTaskRecurrence), blob)) {
            recurs = true;
            values.setBoolean(tag(kTaskRecurring), true);
            values.setLong(tag(kTaskSideEffects), kRecurringSideEffects);
            values.setLong(PR_ICON_INDEX, kRecurringIcon);
        }
    }
    if (reminderOn && !recurs) {
        CDateTime now;
        syncmodel::GetCurrentDateTime(now, false);
        if (reminderTime < now) {
            if (SPropValue* value = values.find(tag(kTaskReminderSet)))
                value->Value.b = 0;
        }
    }
    values.setLong(tag(kTaskStatusLast), status);
    values.setDouble(tag(kTaskPercentComplete), share);
    values.setBoolean(tag(kTaskCompletedCopy), complete);
    values.setLong(tag(kTaskStatusCopy), status);
    values.setBoolean(tag(kTaskCompletedSecondCopy), complete);

    HRESULT result = values.apply(message, isNew, marked);
    if (marked)
        result = helper->SaveChanges(message, true);
    helper->FreeHeap();
    return result;
}

HRESULT CTaskMapping::LocalToVersitTodo(IMessage* message, syncmodel::CEntry* entry,
                                        CMapiHelper* helper,
                                        const syncmodel::CTimeZoneInfoHelper& zones,
                                        std::int16_t outlookVersion, const DiagnosticLog& log)
{
    if (!message || !entry || !helper)
        return E_FAIL;
    const bool unicode = helper->IsUnicode();
    std::vector<ULONG> wanted{ULONG(kTaskPropertyCount)};
    const std::vector<ULONG> tags = Tags(unicode);
    wanted.insert(wanted.end(), tags.begin(), tags.end());
    ULONG count = 0;
    SPropValue* values = nullptr;
    HRESULT result = helper->GetEntryProperties(
        message, reinterpret_cast<const SPropTagArray*>(wanted.data()), count, values);
    if (result < 0)
        LogLastError(log, *helper,
                     u"Outlook2::ReadSource() - LocalToVersitTodo - "
                     "CMapiHelper::GetEntryProperties()"_qs);
    if (result == MAPI_W_ERRORS_RETURNED)
        result = S_FALSE;
    if (result < 0 || !values || count != ULONG(kTaskPropertyCount)) {
        helper->FreeBuffer(values);
        return result < 0 ? result : E_FAIL;
    }
    const auto at = [values](TaskProperty property) { return &values[property]; };

    syncmodel::CByteStream entryId;
    if (helper->GetBinaryValue(at(kTaskEntryId), entryId) == S_OK) {
        if (CvProperty* uid = entry->GetUid())
            uid->SetValue(entryId.GetHexString());
        else
            entry->SetUid(
                std::make_unique<CvProperty>(u"UID"_qs, QString(), entryId.GetHexString()));
    }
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
        appendProperty(*entry, u"CLASS"_qs, number == kPrivate ? u"PRIVATE"_qs : u"PUBLIC"_qs);
    bool complete = false;
    helper->GetBooleanValue(at(kTaskComplete), complete);
    // The completion day was written as the local day without conversion: it is read so too.
    if (complete && helper->GetSysTimeValue(at(kTaskDateCompleted), time) == S_OK
        && dateOf(time).IsValid())
        appendProperty(*entry, u"COMPLETED"_qs, dayText(dateOf(time)));
    const HRESULT importance = helper->GetLongValue(at(kTaskImportance), number);
    if (importance >= 0)
        appendProperty(*entry, u"PRIORITY"_qs, priorityOf(importance == S_OK ? number : 1));
    QStringList keywords;
    if (helper->GetMultiStringValue(at(kTaskKeywords), keywords) == S_OK && !keywords.isEmpty())
        appendProperty(*entry, u"CATEGORIES"_qs, keywords.join(u", "));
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
    }
    result = helper->GetStringProperty(at(kTaskBody), message, Tag(kTaskBody, unicode), text);
    if (result == S_OK && syncmodel::HasVisibleText(text))
        appendProperty(*entry, u"DESCRIPTION"_qs, text);
    bool recurring = false;
    syncmodel::CByteStream blob;
    if (!complete) {
        result = helper->GetBooleanValue(at(kTaskRecurring), recurring);
        if (recurring
            && helper->GetBinaryProperty(at(kTaskRecurrence), message,
                                         Tag(kTaskRecurrence, unicode), blob)
                   == S_OK) {
            COutlookRepeatWrapper wrapper(outlookVersion);
            wrapper.SetDataType(kTodo);
            wrapper.SetStartDate(start);
            syncmodel::CvRepeat repeat;
            QString ruleText;
            if (wrapper.ReadBlob(blob.bytes()) >= 0 && wrapper.LocalToVersitRepeat(repeat) >= 0) {
                repeat.Format(ruleText, nullptr, false);
                if (!ruleText.isEmpty())
                    appendProperty(*entry, u"RRULE"_qs, ruleText);
            }
        }
    }
    helper->FreeBuffer(values);
    return result;
}

} // namespace outlook
