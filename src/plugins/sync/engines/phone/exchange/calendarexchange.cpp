// The calendar through ReadSource and WriteSource: each of the three calendar data types is the
// entries of its entry types, repeating appointments and events expanded when the profile asks.

#include "sync/engines/phone/engine/synchapp.h"
#include "sync/engines/phone/engine/texts.h"

#include "engineshell/reply.h"

#include "syncapi/synchappu.h"

#include "syncmodel/datetime/isodate.h"
#include "syncmodel/setup/synchsetup.h"
#include "syncmodel/text/datewindow.h"
#include "syncmodel/vobject/objectcodes.h"

#include "platform/componentfactory.h"

namespace phoneengine {

using namespace syncmodel;

namespace {

constexpr int kRefusedString = 12022;
constexpr std::pair<std::uint16_t, int> kLossTexts[] = {{1, 12014}, {2, 12011}, {4, 12012}};

bool inWindow(const CalEntryInfo& info, const QString& start, const QString& end)
{
    if (!info.m_pStart)
        return true;
    const QString& begins = info.m_pStart->GetValue();
    if (info.Repeats())
        return begins < end;
    return begins >= start && begins < end;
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
        if (info->m_nSyncType != dataType || !inWindow(*info, start, end))
            continue;
        if (!expands || !info->Repeats()) {
            stream.WriteEntry(*info->m_pEntry, false);
            continue;
        }
        int index = -1;
        for (std::uint32_t calls = 0; info->m_dwCount == 0 || calls < info->m_dwCount; ++calls) {
            CEntry instance(0, kVEvent);
            if (!info->NextInstance(start, occurrencesEnd, index, &instance))
                break;
            stream.WriteEntry(instance, false);
        }
    }
    engineshell::EndReply(stream, dataType);
    return kSynchAppDone;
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
    CalEntryInfo* info = nullptr;
    const QString key = record.GetUid() ? record.GetUid()->GetValue() : QString();
    if (!adding) {
        const auto id = KeyNumber(key);
        for (const auto& listed : *m_pCalEntries) {
            if (id && listed->m_dwID == *id && listed->m_nSyncType == dataType)
                info = listed.get();
        }
        if (!info)
            return EndWithoutRecord(kCalendarClass, S_OK);
    }
    const bool instanceKey = key.contains(u' ') && dataType != kAnniversaries
                             && ((mainSettings().GetExpandRepeatMask() >> dataType) & 1);
    if (instanceKey) {
        // One instance of an expanded repeat is never written to the phone.
        if (action == kSynchAppDelete)
            return EndWithoutRecord(kCalendarClass, S_OK);
        const QString start = mainSettings().GetStartTimeText(dataType);
        const QString end = expansionEnd(mainSettings().GetEndTimeText(dataType));
        int index = -1;
        for (int guard = 0; guard < 100000; ++guard) {
            CEntry instance(0, kVEvent);
            if (!info->NextInstance(start, end, index, &instance))
                break;
            if (instance.GetUid() && instance.GetUid()->GetValue() == key) {
                ReplyWith(stream, dataType, instance);
                return kSynchAppDone;
            }
        }
        return EndWithoutRecord(kCalendarClass, S_OK);
    }

    const std::uint32_t entryType =
        adding ? EntryTypeForNew(dataType, phoneLimits().GetDataOptions()) : info->m_dwEntryType;
    const bool byItem = UsesCalendarItemServer(entryType) || !m_pCalendarServer;
    const auto failedCall = [&](HRESULT code, bool add) {
        CalendarFailed(code, !byItem, add);
        LogPhoneMessage(0, PhoneStatusText(kRefusedString), dataType, &record);
        return EndWithoutRecord(kCalendarClass, code);
    };
    std::int32_t id = adding ? 0 : std::int32_t(info->m_dwID);

    if (action == kSynchAppDelete) {
        HRESULT removed = S_OK;
        if (m_pCalendarServer)
            removed = m_pCalendarServer->remove(id);
        if (removed >= 0 && m_pCalendarItemServer) {
            // Both servers show the same entry: one that is already gone is deleted.
            const HRESULT second = m_pCalendarItemServer->remove(id);
            if (second < 0 && !(m_pCalendarServer && second == phone::ESARV_ITEM_NOT_FOUND))
                removed = second;
        }
        if (removed < 0)
            return failedCall(removed, false);
        RemoveById(*m_pCalEntries, std::uint32_t(id));
        return kSynchAppDone;
    }

    std::uint16_t flags = 0;
    std::int32_t calendarRepeat = 0;
    std::int32_t itemRepeat = 0;
    std::int32_t count = 0;
    auto kept = std::make_unique<CEntry>(0, kVEvent);
    std::uint32_t keptId = 0;
    if (byItem) {
        platform::ComponentPtr<phone::IPhoneCalendarItem> item;
        if (adding) {
            item = platform::createComponent(phone::kNewCalendarItemClass)
                       .as<phone::IPhoneCalendarItem>();
            if (item)
                item->setType(std::int32_t(entryType));
        } else if (const HRESULT fetched = m_pCalendarItemServer->fetch(id, item); fetched < 0) {
            return failedCall(fetched, false);
        }
        if (const HRESULT written = WriteCalendarItem(entryType, &record, item.get(), &flags);
            written != S_OK)
            return failedCall(written < 0 ? written : E_FAIL, false);
        const HRESULT stored = adding ? m_pCalendarItemServer->add(item.get(), id)
                                      : m_pCalendarItemServer->store(id, item.get());
        if (stored < 0)
            return failedCall(stored, adding);
        if (const HRESULT fetched = m_pCalendarItemServer->fetch(id, item); fetched < 0)
            return failedCall(fetched, false);
        keptId = std::uint32_t(id);
        ReadCalendarItem(entryType, item.get(), kept.get(), &keptId, &itemRepeat, &count);
    } else {
        platform::ComponentPtr<phone::IPhoneCalendarEntry> phoneEntry;
        if (adding) {
            m_pCalendarServer->newEntry(phoneEntry);
            if (phoneEntry)
                phoneEntry->setType(EntryTypeOf(entryType).calendarCode);
        } else if (const HRESULT fetched = m_pCalendarServer->fetch(id, phoneEntry); fetched < 0) {
            return failedCall(fetched, false);
        }
        if (const HRESULT written =
                WriteCalendarRecord(entryType, &record, phoneEntry.get(), adding, &flags);
            written != S_OK)
            return failedCall(written < 0 ? written : E_FAIL, false);
        const HRESULT stored = adding ? m_pCalendarServer->add(phoneEntry.get(), id)
                                      : m_pCalendarServer->store(phoneEntry.get(), id);
        if (stored < 0)
            return failedCall(stored, adding);
        if (const HRESULT fetched = m_pCalendarServer->fetch(id, phoneEntry); fetched < 0)
            return failedCall(fetched, false);
        keptId = std::uint32_t(id);
        ReadCalendarRecord(entryType, phoneEntry.get(), kept.get(), &keptId, &calendarRepeat);
    }

    QStringList losses;
    for (const auto& [bit, stringId] : kLossTexts) {
        if ((flags & bit) && !string(stringId).isEmpty())
            losses << string(stringId);
    }
    if (!losses.isEmpty())
        LogPhoneMessage(0, losses.join(u'\n'), dataType, kept.get());
    ReplyWith(stream, dataType, *kept);
    RemoveById(*m_pCalEntries, keptId);
    m_pCalEntries->push_back(std::make_unique<CalEntryInfo>(
        keptId, entryType, std::move(kept), std::uint32_t(calendarRepeat),
        std::uint32_t(itemRepeat), std::uint32_t(count)));
    return kSynchAppDone;
}

} // namespace phoneengine
