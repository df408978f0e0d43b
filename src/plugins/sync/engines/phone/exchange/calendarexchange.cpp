// The calendar through ReadSource and WriteSource: each of the three calendar data types is the
// entries of its entry types, repeating appointments and events expanded when the profile asks.

#include "sync/engines/phone/engine/synchapp.h"
#include "sync/engines/phone/engine/texts.h"
#include "sync/engines/phone/exchange/fieldsnotheld.h"

#include "engineshell/reply.h"

#include "syncapi/synchappu.h"

#include "syncmodel/datetime/isodate.h"
#include "syncmodel/setup/synchsetup.h"
#include "syncmodel/text/countednames.h"
#include "syncmodel/text/datewindow.h"
#include "syncmodel/text/formattext.h"
#include "syncmodel/vobject/entrytext.h"
#include "syncmodel/vobject/objectcodes.h"
#include "syncmodel/vobject/occurrence.h"
#include "syncmodel/vobject/repeat.h"
#include "syncmodel/vobject/unreadable.h"

#include "platform/componentfactory.h"

namespace phoneengine {

using namespace syncmodel;

namespace {

constexpr int kRefusedString = 12022;
constexpr int kRepeatUnreadString = 12023;
constexpr int kIncompleteEntryString = 12027;
constexpr int kSeriesAsOccurrencesString = 12035;
constexpr int kSeriesBeforeWindowString = 12038;
constexpr int kFieldsNotHeldString = 12031;
constexpr LossText kLossTexts[] = {{1, 12014},  {2, 12011},  {4, 12012}, {8, 12016},
                                   {16, 12017}, {32, 12018}, {64, 12029}};

/// What the writers carry to the phone of every entry, or name through their own flags: its
/// times, repeat, left-out days and alarm.
const QStringList kCarried = {u"SUMMARY"_qs, u"DTSTART"_qs, u"DTEND"_qs, u"RRULE"_qs,
                              u"EXDATE"_qs,  u"AALARM"_qs,  u"DALARM"_qs};

/// Whether the phone keeps the property of an entry of the type: a meeting's place, a memo's
/// where the phone keeps one apart from the text, and a call's number in its description.
bool isCarried(const QString& name, std::uint32_t entryType, bool keepsMemoPlace)
{
    if (kCarried.contains(name))
        return true;
    if (name == u"LOCATION")
        return entryType == kMeetingEntry || (entryType == kMemoEntry && keepsMemoPlace);
    return name == u"DESCRIPTION" && entryType == kCallEntry;
}

bool inWindow(const CalEntryInfo& info, const QString& start, const QString& end)
{
    if (!info.m_pStart)
        return true;
    const QString& begins = info.m_pStart->GetValue();
    if (info.Repeats())
        return begins < end;
    return begins >= start && begins < end;
}

/// The record that names an entry with a field that could not be read, by its id and summary.
std::unique_ptr<CEntry> unreadableCalendarEntry(const CalEntryInfo& info)
{
    auto record = std::make_unique<CEntry>(0, kVEvent);
    const CvProperty* summary = FindProperty(*info.m_pEntry, u"SUMMARY"_qs);
    MakeUnreadableEntry(*record, IdText(info.m_dwID), summary ? summary->GetValue() : QString());
    return record;
}

/// Where the occurrences of an expanded repeat end: the window's end, or a month ahead for a
/// window without end.
QString expansionEnd(const QString& windowEnd)
{
    CDateTime now;
    GetCurrentDateTime(now, false);
    return ComputeExpansionEnd(windowEnd, now);
}

} // namespace

std::int32_t CSynchApp::ReadCalendar(CvStream& stream, std::int16_t dataType)
{
    ApplyReloadRule(m_calendarList, dataType);
    if (!m_pCalendarServer && !m_pCalendarItemServer)
        return kSynchAppNotServed;
    if (!m_calendarList.loaded) {
        if (const HRESULT read = ReadCalendarList(true); read != S_OK || !m_calendarList.loaded)
            return read != S_OK ? read : E_ABORT;
    }
    const QString start = mainSettings().GetStartTimeText(dataType);
    const QString end = mainSettings().GetEndTimeText(dataType);
    const bool expands =
        dataType != kAnniversaries && ((mainSettings().GetExpandRepeatMask() >> dataType) & 1);
    const QString occurrencesEnd = expands ? expansionEnd(end) : end;
    StartListProgress(0, m_pCalEntries->size());
    engineshell::BeginReply(stream, dataType, engineshell::DefaultVersionLine(dataType));
    std::int16_t done = 0;
    for (const auto& info : *m_pCalEntries) {
        if (Cancelled())
            return E_ABORT;
        if (progress())
            progress()->SetValue(++done);
        if (info->m_nSyncType != dataType)
            continue;
        if (!inWindow(*info, start, end)) {
            NameSeriesBeforeWindow(*info, start);
            continue;
        }
        if (info->m_bIncomplete) {
            // Its occurrences, which the synchronizer knows by their own keys, cannot be told.
            if (expands)
                return FailIncompleteCalendar(*info);
            stream.WriteEntry(*unreadableCalendarEntry(*info), false);
            continue;
        }
        if (!expands || !info->Repeats()) {
            WriteCalendarEntry(stream, *info);
            continue;
        }
        WriteOccurrences(stream, *info, start, occurrencesEnd);
    }
    engineshell::EndReply(stream, dataType);
    return kSynchAppDone;
}

void CSynchApp::WriteOccurrences(CvStream& stream, const CalEntryInfo& info, const QString& start,
                                 const QString& end)
{
    int index = -1;
    for (std::uint32_t calls = 0; info.m_dwCount == 0 || calls < info.m_dwCount; ++calls) {
        CEntry instance(0, kVEvent);
        if (!info.NextInstance(start, end, index, &instance))
            break;
        // The synchronizer names the series once, with its first occurrence, in the run that
        // carries it, new or changed.
        if (calls == 0) {
            const CvProperty* summary = FindProperty(instance, u"SUMMARY"_qs);
            MarkNotRepeated(instance, FormatText(string(kSeriesAsOccurrencesString),
                                                 {summary ? summary->GetValue() : QString()}));
        }
        stream.WriteEntry(instance, false);
    }
}

void CSynchApp::NameSeriesBeforeWindow(const CalEntryInfo& info, const QString& windowStart)
{
    if (!info.m_bRepeatUnread || !info.m_pStart || info.m_pStart->GetValue() >= windowStart)
        return;
    const CvProperty* summary = FindProperty(*info.m_pEntry, u"SUMMARY"_qs);
    LogPhoneMessage(
        0,
        FormatText(string(kSeriesBeforeWindowString), {summary ? summary->GetValue() : QString()}),
        info.m_nSyncType, info.m_pEntry.get());
}

std::int32_t CSynchApp::FailIncompleteCalendar(const CalEntryInfo& info)
{
    LogPhoneMessage(kIncompleteEntryString, {}, info.m_nSyncType, info.m_pEntry.get());
    return E_FAIL;
}

void CSynchApp::WriteCalendarEntry(CvStream& stream, const CalEntryInfo& info)
{
    CEntry& entry = *info.m_pEntry;
    if (!info.m_bRepeatUnread) {
        stream.WriteEntry(entry, false);
        return;
    }
    // The synchronizer names the series in the run that carries it, new or changed.
    const CvProperty* summary = FindProperty(entry, u"SUMMARY"_qs);
    MarkNotRepeated(entry, FormatText(string(kRepeatUnreadString),
                                      {summary ? summary->GetValue() : QString()}));
    stream.WriteEntry(entry, false);
    QString warning;
    TakeNotRepeatedMark(entry, warning);
}

namespace {

/// The listed entry of the key's number and the data type; none when there is no such entry.
CalEntryInfo* listedEntry(const CalEntryInfoArray& entries, const QString& key,
                          std::int16_t dataType)
{
    CalEntryInfo* info = nullptr;
    const auto id = KeyNumber(key);
    for (const auto& listed : entries) {
        if (id && listed->m_dwID == *id && listed->m_nSyncType == dataType)
            info = listed.get();
    }
    return info;
}

/// The occurrence of an expanded repeat whose key is `key`, between `start` and `end`.
std::unique_ptr<CEntry> expandedInstance(const CalEntryInfo& info, const QString& key,
                                         const QString& start, const QString& end)
{
    int index = -1;
    for (int guard = 0; guard < 100000; ++guard) {
        auto instance = std::make_unique<CEntry>(0, kVEvent);
        if (!info.NextInstance(start, end, index, instance.get()))
            break;
        if (instance->GetUid() && instance->GetUid()->GetValue() == key)
            return instance;
    }
    return nullptr;
}

/// The entry as vObject text.
QString textOf(const CEntry& entry)
{
    QString text;
    EntryToText(text, &entry, nullptr, false);
    return text;
}

/// The phone's instance with the values that the PC's change of it gives: what stays on the PC.
std::unique_ptr<CEntry> withChanges(const CEntry& instance, const CEntry& change)
{
    auto changed = std::make_unique<CEntry>(0, kVEvent);
    CvData& data = *changed->GetData();
    const CvData& held = *instance.GetData();
    for (int index = 0; index < held.GetCount(); ++index)
        data.AddProperty(held.GetAt(index)->Clone());
    const CvData& given = *change.GetData();
    for (int index = 0; index < given.GetCount(); ++index) {
        const CvProperty& property = *given.GetAt(index);
        if (CvProperty* kept = data.Find(property.GetName())) {
            kept->SetParameters(property.GetParameters());
            kept->SetValue(property.GetValue());
        } else {
            data.AddProperty(property.Clone());
        }
    }
    data.UpdateHash();
    return changed;
}

} // namespace

CSynchApp::CalendarCallFailure CSynchApp::StoreCalendarItem(CEntry& record, std::uint32_t entryType,
                                                            bool adding, std::int32_t id,
                                                            KeptCalendarEntry& kept)
{
    platform::ComponentPtr<phone::IPhoneCalendarItem> item;
    if (adding) {
        item =
            platform::createComponent(phone::kNewCalendarItemClass).as<phone::IPhoneCalendarItem>();
        if (item)
            item->setType(std::int32_t(entryType));
    } else if (const HRESULT fetched = m_pCalendarItemServer->fetch(id, item); fetched < 0) {
        return {fetched, false};
    }
    if (const HRESULT written = WriteCalendarItem(entryType, &record, item.get(), &kept.flags);
        written != S_OK)
        return {written < 0 ? written : E_FAIL, false};
    const HRESULT stored = adding ? m_pCalendarItemServer->add(item.get(), id)
                                  : m_pCalendarItemServer->store(id, item.get());
    if (stored < 0)
        return {stored, adding};
    if (const HRESULT fetched = m_pCalendarItemServer->fetch(id, item); fetched < 0)
        return {fetched, false};
    kept.id = std::uint32_t(id);
    ReadCalendarItem(entryType, item.get(), kept.entry.get(), &kept.id, &kept.itemRepeat,
                     &kept.count, &kept.incomplete);
    return {};
}

CSynchApp::CalendarCallFailure CSynchApp::StoreCalendarEntry(CEntry& record,
                                                             std::uint32_t entryType, bool adding,
                                                             std::int32_t id,
                                                             KeptCalendarEntry& kept)
{
    platform::ComponentPtr<phone::IPhoneCalendarEntry> phoneEntry;
    if (adding) {
        m_pCalendarServer->newEntry(phoneEntry);
        if (phoneEntry)
            phoneEntry->setType(EntryTypeOf(entryType).calendarCode);
    } else if (const HRESULT fetched = m_pCalendarServer->fetch(id, phoneEntry); fetched < 0) {
        return {fetched, false};
    }
    if (const HRESULT written =
            WriteCalendarRecord(entryType, &record, phoneEntry.get(), adding, &kept.flags);
        written != S_OK)
        return {written < 0 ? written : E_FAIL, false};
    const HRESULT stored = adding ? m_pCalendarServer->add(phoneEntry.get(), id)
                                  : m_pCalendarServer->store(phoneEntry.get(), id);
    if (stored < 0)
        return {stored, adding};
    if (KeepsMemoPlace(entryType)) {
        if (const HRESULT placed = WriteMemoPlace(std::uint32_t(id), record, &kept.flags);
            placed < 0)
            return {placed, false};
    }
    if (const HRESULT fetched = m_pCalendarServer->fetch(id, phoneEntry); fetched < 0)
        return {fetched, false};
    // What the write answers is what the next read gives: an answer that differs would come
    // back as a change on the phone.
    kept.id = std::uint32_t(id);
    if (const HRESULT read = ReadCalendarServerEntry(entryType, *phoneEntry.get(), kept); read < 0)
        return {read, false};
    return {};
}

HRESULT CSynchApp::RemoveCalendarEntry(std::int32_t id)
{
    HRESULT removed = S_OK;
    if (m_pCalendarServer)
        removed = m_pCalendarServer->remove(id);
    if (removed >= 0 && m_pCalendarItemServer) {
        // Both servers show the same entry: one that is already gone is deleted.
        const HRESULT second = m_pCalendarItemServer->remove(id);
        if (second < 0 && !(m_pCalendarServer && second == phone::ESARV_ITEM_NOT_FOUND))
            removed = second;
    }
    return removed;
}

bool CSynchApp::WritesEndOnItemServer(const CEntry& record, std::uint32_t entryType,
                                      const CalEntryInfo* listed)
{
    // Birthdays repeat yearly on either server, whatever their rule.
    if (entryType == kBirthdayEntry)
        return false;
    bool ends = listed && listed->m_dwCount > 0;
    if (const CvProperty* rrule = FindProperty(record, u"RRULE"_qs); rrule && !ends) {
        CvRepeat rule;
        rule.Parse(rrule->GetValue());
        ends = rule.count > 0 || !rule.endDate.isEmpty();
    }
    return ends && OpenCalendarItemServer();
}

std::int32_t CSynchApp::WriteCalendar(CvStream& stream, CEntry& record, std::int16_t dataType,
                                      std::int16_t action)
{
    if (!m_pCalendarServer && !m_pCalendarItemServer)
        return EndWithoutRecord(kCalendarClass, S_OK);
    if (!m_calendarList.loaded) {
        if (ReadCalendarList(true) != S_OK)
            return EndWithoutRecord(kCalendarClass, E_FAIL);
    }
    const bool adding = action == kSynchAppAdd;
    const QString key = record.GetUid() ? record.GetUid()->GetValue() : QString();
    CalEntryInfo* info = adding ? nullptr : listedEntry(*m_pCalEntries, key, dataType);
    if (!adding && !info)
        return EndWithoutRecord(kCalendarClass, S_OK);
    const bool instanceKey = key.contains(u' ') && dataType != kAnniversaries
                             && ((mainSettings().GetExpandRepeatMask() >> dataType) & 1);
    if (instanceKey) {
        // One instance of an expanded repeat is never written to the phone, which keeps the
        // series whole: the PC keeps its change, and the run names it.
        const std::unique_ptr<CEntry> instance =
            expandedInstance(*info, key, mainSettings().GetStartTimeText(dataType),
                             expansionEnd(mainSettings().GetEndTimeText(dataType)));
        if (action == kSynchAppDelete) {
            LogOccurrenceKept(instance ? textOf(*instance) : OccurrenceChangeText(record, true),
                              dataType);
            return EndWithoutRecord(kCalendarClass, S_OK);
        }
        if (!instance)
            return EndWithoutRecord(kCalendarClass, S_OK);
        LogOccurrenceKept(textOf(*withChanges(*instance, record)), dataType);
        ReplyWith(stream, dataType, *instance);
        return kSynchAppDone;
    }

    const std::uint32_t entryType =
        adding ? EntryTypeForNew(dataType, phoneLimits().GetDataOptions(), *record.GetData(),
                                 UsesCalendarItemServer(kReminderEntry))
               : info->m_dwEntryType;
    // A meeting that the item server holds with an end of its own is changed there, where its
    // end can be: the calendar server would leave it as it was.
    const bool byItem = UsesCalendarItemServer(entryType) || !m_pCalendarServer
                        || WritesEndOnItemServer(record, entryType, info)
                        || (info && EndsBeyondServerMeeting(entryType, info->m_dwID));
    const auto failedCall = [&](HRESULT code, bool add) {
        CalendarFailed(code, !byItem, add);
        LogPhoneMessage(0, PhoneStatusText(kRefusedString), dataType, &record);
        return EndWithoutRecord(kCalendarClass, code);
    };
    const std::int32_t id = adding ? 0 : std::int32_t(info->m_dwID);

    if (action == kSynchAppDelete) {
        if (const HRESULT removed = RemoveCalendarEntry(id); removed < 0)
            return failedCall(removed, false);
        RemoveById(*m_pCalEntries, std::uint32_t(id));
        return kSynchAppDone;
    }

    KeptCalendarEntry kept;
    kept.entry = std::make_unique<CEntry>(0, kVEvent);
    const CalendarCallFailure failure =
        byItem ? StoreCalendarItem(record, entryType, adding, id, kept)
               : StoreCalendarEntry(record, entryType, adding, id, kept);
    if (failure.code != S_OK)
        return failedCall(failure.code, failure.adding);

    LogWriteLosses(kept.flags, kLossTexts, dataType, *kept.entry);
    // The PC keeps what the phone has no place for; the run names it.
    const bool keepsPlace = KeepsMemoPlace(entryType);
    const QStringList notHeld = FieldsNotHeld(
        record, [&](const QString& name) { return isCarried(name, entryType, keepsPlace); });
    if (!notHeld.isEmpty())
        LogPhoneMessage(
            0, FormatText(string(kFieldsNotHeldString), {syncmodel::CountedNames(notHeld)}),
            dataType, kept.entry.get());
    ReplyWith(stream, dataType, *kept.entry);
    RemoveById(*m_pCalEntries, kept.id);
    m_pCalEntries->push_back(ListedCalendarEntry(entryType, std::move(kept)));
    return kSynchAppDone;
}

} // namespace phoneengine
