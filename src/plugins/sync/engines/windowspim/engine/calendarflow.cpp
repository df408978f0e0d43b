// Reading and writing the calendar's data types.

#include "synchapp.h"

#include "syncapi/logtypes.h"

#include "syncmodel/icalendar/samecontent.h"
#include "syncmodel/progress/synchprogress.h"
#include "syncmodel/setup/synchsetup.h"
#include "syncmodel/text/failuredetail.h"
#include "syncmodel/text/formattext.h"
#include "syncmodel/vobject/entrytext.h"
#include "syncmodel/vobject/objectcodes.h"
#include "syncmodel/vobject/repeat.h"
#include "syncmodel/vobject/unreadable.h"

namespace windowspim {

using namespace syncmodel;

namespace {

const QString kOccurrenceMark = u":REP:"_qs;
constexpr int kCalendarRefusedString = 1076;
constexpr int kUnnamedUnreadableString = 1079;
constexpr int kSeriesNotRepeatedString = 1080;
constexpr int kToDoRepeatNotKeptString = 1085;
constexpr int kToDoNotRepeatedString = 1086;
constexpr int kCaptionString = 20000;
/// The read's answer when an entry without a UID cannot be read.
constexpr HRESULT kUnnamedUnreadable = E_FAIL;

/// A phone's UID split into the series' UID and the occurrence key after ":REP:".
struct SplitUid
{
    explicit SplitUid(const QString& uid)
    {
        const qsizetype mark = uid.indexOf(kOccurrenceMark);
        master = mark < 0 ? uid : uid.left(mark);
        key = mark < 0 ? QString() : uid.mid(mark + kOccurrenceMark.size());
    }

    QString master;
    QString key;
};

/// A changed entry says so in each of its marks, as the calendar's own window saves one: the
/// moment of its last change is that of its new stamp, and its revision counts one more. A mark
/// that the entry does not hold is not made.
void markRevised(CEntry& component)
{
    CvData& data = *component.GetData();
    const CvProperty* stamp = data.Find(u"DTSTAMP"_qs);
    if (CvProperty* modified = data.Find(u"LAST-MODIFIED"_qs); modified && stamp) {
        modified->SetValue(stamp->GetValue());
        modified->UpdateHash();
    }
    if (CvProperty* sequence = data.Find(u"SEQUENCE"_qs)) {
        bool isNumber = false;
        const int revision = sequence->GetValue().trimmed().toInt(&isNumber);
        if (isNumber) {
            sequence->SetValue(QString::number(revision + 1));
            sequence->UpdateHash();
        }
    }
    data.UpdateHash();
}

} // namespace

std::unique_ptr<CEntry> CSynchApp::toPhone(const CEntry& component, std::int16_t dataType)
{
    return dataType == kToDos ? m_calendar.TodoToVCal(&component)
                              : m_calendar.EventToVCal(&component, dataType);
}

std::unique_ptr<CEntry> CSynchApp::toCalendar(const CEntry& entry, const CEntry* stored,
                                              std::int16_t dataType)
{
    return dataType == kToDos ? m_calendar.TodoToICal(&entry, stored)
                              : m_calendar.EventToICal(&entry, stored, dataType);
}

/// An entry that the calendar's form cannot hold is not written, and the log says so: the
/// change stays to be sent again.
std::int32_t CSynchApp::refuseCalendarEntry(const CEntry& entry, std::int16_t dataType)
{
    if (progress()) {
        QString entryText;
        EntryToText(entryText, &entry, nullptr, false);
        // A record warning carries its data type second, by which the log files and shows it.
        progress()->LogEx(kLogWrnUpd, 0, dataType, 0, string(kCalendarRefusedString), entryText,
                          {});
    }
    return kSynchAppNotServed;
}

/// The UID by which the phone knows a component: an instance of a series adds its occurrence
/// key to the series' UID. Empty for a component without one.
QString CSynchApp::phoneUid(const CEntry& component)
{
    const QString uid = component.GetUid() ? component.GetUid()->GetValue() : QString();
    const CvProperty* recurrenceId = CICalHelper::FindRecurrenceId(&component);
    if (uid.isEmpty() || !recurrenceId)
        return uid;
    return u"%1:REP:%2"_qs.arg(uid, m_calendar.OccurrenceKey(recurrenceId));
}

std::int32_t CSynchApp::readCalendar(CvStream& stream, std::int16_t dataType)
{
    // A calendar that was not read answers a failure: an empty answer would delete the phone's
    // entries.
    if (failed(m_calendarRead))
        return m_calendarRead;
    stream.WriteBegin(GetContainerKind(dataType));
    for (const auto& component : m_calendar.Collection(dataType)) {
        if (const std::unique_ptr<CEntry> entry = toPhone(*component, dataType)) {
            if (component->GetData()->Find(u"RRULE"_qs) && !entry->GetData()->Find(u"RRULE"_qs))
                MarkNotRepeated(*entry, seriesNotRepeatedText(*component, dataType),
                                seriesLastDay(*component, *entry));
            stream.WriteEntry(*entry, false);
            continue;
        }
        // Left out, the entry would read as deleted from the calendar.
        const QString uid = phoneUid(*component);
        if (uid.isEmpty()) {
            // An entry without a UID cannot be named to be kept: the read fails instead,
            // unless the entry holds nothing at all.
            if (component->GetData()->GetCount() == 0)
                continue;
            logUnnamedUnreadable(*component, dataType);
            return kUnnamedUnreadable;
        }
        CEntry unreadable(0, component->GetType());
        const CvProperty* summary = component->GetData()->Find(u"SUMMARY"_qs);
        MakeUnreadableEntry(unreadable, uid, summary ? summary->GetValue() : uid);
        stream.WriteEntry(unreadable, false);
    }
    stream.WriteEnd(GetContainerKind(dataType));
    return kSynchAppDone;
}

void CSynchApp::logUnnamedUnreadable(const CEntry& component, std::int16_t dataType)
{
    if (!progress())
        return;
    const CvData& data = *component.GetData();
    const CvProperty* name = data.Find(u"SUMMARY"_qs);
    if (!name)
        name = data.Find(u"DTSTART"_qs);
    if (!name)
        name = data.GetAt(0);
    const QString text = FormatText(string(kUnnamedUnreadableString),
                                    {name ? name->GetValue() : QString(), calendarName()});
    progress()->LogEx(kLogWrn, 0, dataType, 0, string(kCaptionString), text,
                      failureDetail({}, m_strCalendarFile));
}

/// What the run tells the user of a series that the phone holds as one occurrence; the
/// synchronizer says it in the run in which the series goes to the phone.
QString CSynchApp::seriesNotRepeatedText(const CEntry& component, std::int16_t dataType)
{
    const CvProperty* summary = component.GetData()->Find(u"SUMMARY"_qs);
    return FormatText(
        string(dataType == kToDos ? kToDoNotRepeatedString : kSeriesNotRepeatedString),
        {summary ? summary->GetValue() : QString()});
}

/// The local date of the last occurrence of a series that the phone holds as its first, from
/// the first's start; empty where the rule cannot be read.
QString CSynchApp::seriesLastDay(const CEntry& component, const CEntry& entry)
{
    const CvData& data = *component.GetData();
    const std::unique_ptr<CvProperty> rule =
        m_calendar.RRuleToVCal(data.Find(u"RRULE"_qs), data.Find(u"DTSTART"_qs));
    const CvProperty* start = entry.GetData()->Find(u"DTSTART"_qs);
    if (!rule || !start)
        return {};
    CvRepeat repeat;
    repeat.Parse(rule->GetValue());
    return repeat.GetEndDate(start->GetValue());
}

/// A calendar to-do holds no repeat of the phone's: the run says so where it writes one.
void CSynchApp::logToDoRepeatNotKept(const CEntry& entry)
{
    const CvProperty* rule = entry.GetData()->Find(u"RRULE"_qs);
    if (!progress() || !rule || rule->GetValue().isEmpty())
        return;
    const CvProperty* summary = entry.GetData()->Find(u"SUMMARY"_qs);
    progress()->LogEx(
        kLogWrn, 0, kToDos, 0, string(kCaptionString),
        FormatText(string(kToDoRepeatNotKeptString), {summary ? summary->GetValue() : QString()}),
        {});
}

std::int32_t CSynchApp::writeCalendar(CvStream& stream, CEntry& entry, std::int16_t dataType,
                                      std::int16_t action)
{
    if (failed(m_calendarRead))
        return m_calendarRead;
    entry.RemoveControlChars();
    CComponentList& list = m_calendar.Collection(dataType);
    if (action == kSynchAppAdd) {
        std::unique_ptr<CEntry> component = toCalendar(entry, nullptr, dataType);
        if (!component)
            return refuseCalendarEntry(entry, dataType);
        if (const HRESULT kept =
                keepCalendarChanges({{dataType, {}, CICalHelper::ComponentText(*component)}});
            failed(kept))
            return kept;
        if (dataType == kToDos)
            logToDoRepeatNotKept(entry);
        if (const std::unique_ptr<CEntry> reply = toPhone(*component, dataType))
            stream.WriteEntry(*reply, false);
        list.Add(std::move(component));
        m_bCalendarModified = true;
        return kSynchAppDone;
    }
    if (action != kSynchAppReplace && action != kSynchAppDelete)
        return kSynchAppNotServed;
    if (!entry.GetUid() || entry.GetUid()->GetValue().isEmpty())
        return kSynchAppDone;
    const SplitUid uid(entry.GetUid()->GetValue());
    if (uid.master.isEmpty())
        return kSynchAppNotServed;

    CEntry* found = nullptr;
    CEntry* master = nullptr;
    for (CEntry* component : list.WithUid(uid.master)) {
        const CvProperty* recurrenceId = CICalHelper::FindRecurrenceId(component);
        if (recurrenceId) {
            CDateTime utc;
            if (!uid.key.isEmpty() && succeeded(m_calendar.GetUtcValue(recurrenceId, utc))
                && FormatUtc(utc) == uid.key)
                found = component;
        } else if (uid.key.isEmpty()) {
            found = component;
        } else if (!master) {
            master = component;
        }
        if (found && (uid.key.isEmpty() || master))
            break;
    }
    if (!found)
        return kSynchAppNotServed;

    if (action == kSynchAppDelete) {
        std::vector<CalendarChange> changes{{dataType, CICalHelper::ComponentText(*found), {}}};
        if (!uid.key.isEmpty() && master)
            changes.push_back(
                {dataType, CICalHelper::ComponentText(*master), masterWithout(*master, uid.key)});
        if (const HRESULT kept = keepCalendarChanges(changes); failed(kept))
            return kept;
        list.Remove(found);
        if (!uid.key.isEmpty() && master)
            m_calendar.UpdateExDate(master, uid.key);
        m_bCalendarModified = true;
        return kSynchAppDone;
    }
    std::unique_ptr<CEntry> component = toCalendar(entry, found, dataType);
    if (!component)
        return refuseCalendarEntry(entry, dataType);
    if (dataType == kToDos)
        logToDoRepeatNotKept(entry);
    // A replace that says what the calendar holds already keeps the stored component, stamp and
    // all, so that the file is not written for it.
    if (SameContent(*component, *found))
        component.reset();
    if (component)
        markRevised(*component);
    if (component) {
        if (const HRESULT kept = keepCalendarChanges({{dataType, CICalHelper::ComponentText(*found),
                                                       CICalHelper::ComponentText(*component)}});
            failed(kept))
            return kept;
    }
    if (const std::unique_ptr<CEntry> reply = toPhone(component ? *component : *found, dataType))
        stream.WriteEntry(*reply, false);
    if (component) {
        list.Replace(found, std::move(component));
        m_bCalendarModified = true;
    }
    return kSynchAppDone;
}

HRESULT CSynchApp::keepCalendarChanges(const std::vector<CalendarChange>& changes)
{
    const HRESULT kept = m_journal.append(changes);
    if (failed(kept))
        logCalendarNotSaved(kept);
    return kept;
}

QByteArray CSynchApp::masterWithout(const CEntry& master, const QString& key)
{
    const std::unique_ptr<CEntry> copy =
        CICalHelper::ReadComponentText(CICalHelper::ComponentText(master));
    if (!copy)
        return CICalHelper::ComponentText(master);
    m_calendar.UpdateExDate(copy.get(), key);
    return CICalHelper::ComponentText(*copy);
}

} // namespace windowspim
