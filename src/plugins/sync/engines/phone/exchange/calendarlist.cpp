// Reading the phone's calendar into the calendar list, from whichever server serves each entry.

#include "sync/engines/phone/engine/synchapp.h"

#include "syncmodel/vobject/objectcodes.h"

namespace phoneengine {

using namespace syncmodel;

namespace {

constexpr int kReadingCalendarString = 12004;
constexpr int kRefusedString = 12022;
constexpr int kReminderLeftString = 12037;
constexpr std::int32_t kListedTypes = 0x0F;
constexpr std::int32_t kReminderType = 0x200;
constexpr std::uint16_t kUseReminders = 0x1000;
/// The item server's list is the one call that is tried again.
constexpr int kListAttempts = 3;

/// Whether the item server holds a repeat that it cannot give, such as weekly on several days,
/// which another way to the phone made: the entry then reads without its rule.
bool repeatsBeyondItemValues(phone::IPhoneCalendarItem& item)
{
    std::int32_t value = 0;
    return item.repeat(value) == phone::ESARV_NOT_SUPPORTED_DEVICE;
}

} // namespace

HRESULT CSynchApp::CalendarFailed(HRESULT code, bool byCalendarServer, bool adding)
{
    const std::int32_t status =
        byCalendarServer && m_pCalendarServer ? m_pCalendarServer->status() : 0;
    m_lLastPhoneStatus =
        status != 0 ? status : (adding ? phone::kDirectAddFailed : phone::kDirectFailed);
    return code;
}

bool CSynchApp::RepeatsBeyondCalendarCodes(phone::IPhoneCalendarEntry& entry)
{
    std::int32_t code = 0;
    return entry.repeat(code) == phone::ESARV_NOT_SUPPORTED_DEVICE;
}

bool CSynchApp::EndsBeyondServerMeeting(std::uint32_t entryType, std::uint32_t id)
{
    if (entryType != kMeetingEntry || !OpenCalendarItemServer())
        return false;
    platform::ComponentPtr<phone::IPhoneCalendarItem> item;
    if (m_pCalendarItemServer->fetch(std::int32_t(id), item) < 0 || !item)
        return false;
    QDateTime start;
    QDateTime end;
    if (!phone::succeeded(item->start(start)) || !phone::succeeded(item->end(end))
        || !start.isValid() || !end.isValid())
        return false;
    return end != start.addSecs(kCalendarServerMeetingMinutes * 60);
}

HRESULT CSynchApp::ReadCalendarServerEntry(std::uint32_t entryType,
                                           phone::IPhoneCalendarEntry& phoneEntry,
                                           KeptCalendarEntry& read)
{
    const bool beyondCodes = RepeatsBeyondCalendarCodes(phoneEntry);
    // An entry that the item server holds more of than the calendar server can give is read
    // there, as its write was answered: else its end would come back as a change on the phone.
    const bool onItemServer = UsesCalendarItemServer(entryType)
                              || ((beyondCodes || EndsBeyondServerMeeting(entryType, read.id))
                                  && OpenCalendarItemServer());
    if (!onItemServer) {
        read.repeatUnread = beyondCodes;
        const HRESULT got = ReadCalendarRecord(entryType, &phoneEntry, read.entry.get(), &read.id,
                                               &read.calendarRepeat, &read.incomplete);
        if (got < 0 || !KeepsMemoPlace(entryType))
            return got;
        // Left out, the place would read as emptied and be emptied on the PC.
        if (ReadMemoPlace(read.id, *read.entry) < 0)
            read.incomplete = true;
        return read.entry->GetData()->GetCount() == 0 ? S_FALSE : S_OK;
    }
    platform::ComponentPtr<phone::IPhoneCalendarItem> item;
    if (const HRESULT fetched = m_pCalendarItemServer->fetch(std::int32_t(read.id), item);
        fetched < 0)
        return fetched;
    const HRESULT got = ReadCalendarItem(entryType, item.get(), read.entry.get(), &read.id,
                                         &read.itemRepeat, &read.count, &read.incomplete);
    read.repeatUnread = item && repeatsBeyondItemValues(*item.get());
    // The item server is asked only for what the calendar server cannot show; an alarm after the
    // start is one that the calendar server shows and the item server does not.
    if (got >= 0 && !UsesCalendarItemServer(entryType))
        KeepAlarmAfterStart(entryType, phoneEntry, *read.entry);
    return got;
}

std::unique_ptr<CalEntryInfo> CSynchApp::ListedCalendarEntry(std::uint32_t entryType,
                                                             KeptCalendarEntry read)
{
    auto listed = std::make_unique<CalEntryInfo>(
        read.id, entryType, std::move(read.entry), std::uint32_t(read.calendarRepeat),
        std::uint32_t(read.itemRepeat), std::uint32_t(read.count));
    listed->m_nSyncType = SyncTypeOf(entryType, phoneLimits().GetDataOptions());
    listed->m_bRepeatUnread = read.repeatUnread;
    listed->m_bIncomplete = read.incomplete;
    return listed;
}

void CSynchApp::NameRemindersLeft()
{
    if (phoneLimits().GetDataOptions() & kUseReminders)
        return;
    if (!mainSettings().IsAnyDataTypeEnabled(1u << kAppointments) || !OpenCalendarItemServer())
        return;
    std::vector<std::int32_t> ids;
    if (m_pCalendarItemServer->list(kReminderType, ids) < 0)
        return;
    for (const std::int32_t id : ids) {
        platform::ComponentPtr<phone::IPhoneCalendarItem> item;
        if (m_pCalendarItemServer->fetch(id, item) < 0 || !item)
            continue;
        KeptCalendarEntry read;
        read.entry = std::make_unique<CEntry>(0, kVEvent);
        read.id = std::uint32_t(id);
        ReadCalendarItem(kReminderEntry, item.get(), read.entry.get(), &read.id, &read.itemRepeat,
                         &read.count, &read.incomplete);
        LogPhoneMessage(kReminderLeftString, {}, kAppointments, read.entry.get());
    }
}

HRESULT CSynchApp::ReadCalendarList(bool withProgress)
{
    m_calendarList.loaded = false;
    m_pCalEntries = std::make_unique<CalEntryInfoArray>();
    const bool byCalendarServer = bool(m_pCalendarServer);
    const auto failed = [&](HRESULT code) {
        CalendarFailed(code, byCalendarServer, false);
        ReportReadFailure(PhoneStatusText(kRefusedString));
        return code;
    };
    const std::int32_t mask =
        kListedTypes | ((phoneLimits().GetDataOptions() & kUseReminders) ? kReminderType : 0);
    std::vector<std::int32_t> ids;
    // The reminders, which the calendar server does not hold, follow its own entries.
    std::vector<std::int32_t> reminders;
    HRESULT status = S_OK;
    if (byCalendarServer) {
        std::int16_t count = 0;
        status = m_pCalendarServer->count(count);
        if (status >= 0 && count > 0)
            status = m_pCalendarServer->list(ids);
        if (status >= 0 && UsesCalendarItemServer(kReminderEntry))
            status = m_pCalendarItemServer->list(kReminderType, reminders);
    } else {
        for (int attempt = 0; attempt < kListAttempts; ++attempt) {
            if (attempt > 0)
                WaitBeforeAttempt();
            status = m_pCalendarItemServer->list(mask, ids);
            if (status >= 0)
                break;
        }
    }
    const std::size_t ownCount = byCalendarServer ? ids.size() : 0;
    ids.insert(ids.end(), reminders.begin(), reminders.end());
    if (withProgress)
        StartListProgress(kReadingCalendarString, ids.size());
    if (status < 0)
        return failed(status);

    for (std::size_t at = 0; at < ids.size() && !Cancelled(); ++at) {
        KeptCalendarEntry listed;
        listed.entry = std::make_unique<CEntry>(0, kVEvent);
        listed.id = std::uint32_t(ids[at]);
        std::int32_t type = 0;
        HRESULT read = S_FALSE;
        std::uint32_t entryType = kMeetingEntry;
        if (at < ownCount) {
            platform::ComponentPtr<phone::IPhoneCalendarEntry> phoneEntry;
            if (const HRESULT fetched = m_pCalendarServer->fetch(ids[at], phoneEntry); fetched < 0)
                return failed(fetched);
            entryType = EntryTypeOfCode(phone::succeeded(phoneEntry->type(type)) ? type : 4);
            read = ReadCalendarServerEntry(entryType, *phoneEntry.get(), listed);
        } else {
            platform::ComponentPtr<phone::IPhoneCalendarItem> item;
            if (const HRESULT fetched = m_pCalendarItemServer->fetch(ids[at], item); fetched < 0)
                return failed(fetched);
            entryType = phone::succeeded(item->type(type)) ? std::uint32_t(type) : kMeetingEntry;
            read = ReadCalendarItem(entryType, item.get(), listed.entry.get(), &listed.id,
                                    &listed.itemRepeat, &listed.count, &listed.incomplete);
            listed.repeatUnread = repeatsBeyondItemValues(*item.get());
        }
        if (read < 0)
            return failed(read);
        // Left out, an entry that the phone failed to give whole would read as deleted.
        if (read == S_OK || listed.incomplete)
            m_pCalEntries->push_back(ListedCalendarEntry(entryType, std::move(listed)));
        if (progress())
            progress()->SetValue(std::int16_t(std::min<std::size_t>(at + 1, 0x7FFF)));
    }
    if (Cancelled())
        return E_ABORT;
    NameRemindersLeft();
    m_calendarList.loaded = true;
    return S_OK;
}

} // namespace phoneengine
