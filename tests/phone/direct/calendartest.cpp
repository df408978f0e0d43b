/*
 * Drives a virtual phone's calendar through two component servers, one for entries and one for
 * items, and checks how each shows what was written through the other. A fixture seeds and selects
 * the phone, then creates both servers, which the tests reach as its members. A test sets values
 * on an entry or item object, hands it to a server with add or store, and fetches it again by its
 * id to see what the phone kept. Content access finds the same entries by those ids, and the
 * SyncML dump counts the changes still to send.
 */
#include "phone/api/calendar.h"
#include "phone/api/conversions.h"
#include "phone/api/phoneservers.h"
#include "phone/content/itemsupport.h"
#include "phone/contentconnection.h"
#include "phone/contentoperation.h"
#include "platform/componentfactory.h"
#include "support/phone/virtualphone.h"
#include "support/printers.h"

#include <QJsonArray>
#include <QJsonDocument>

#include <gtest/gtest.h>

using namespace phone;

namespace {

using EntryPtr = platform::ComponentPtr<IPhoneCalendarEntry>;
using ItemPtr = platform::ComponentPtr<IPhoneCalendarItem>;

// Without a time zone, QDateTime takes the date and time as local time, so the expected values
// follow the PC's own zone. Left-out hours and minutes mean midnight: local(2027, 5, 1) is 1 May,
// 00:00.
QDateTime local(int year, int month, int day, int hour = 0, int minute = 0)
{
    return {QDate(year, month, day), QTime(hour, minute)};
}

class DirectCalendar : public testing::Test
{
protected:
    void SetUp() override
    {
        // Six calendar entries; the full-phone test sets its limit to that number so that the next
        // add fails.
        device.seed(0, 0, 6);
        // No phone is named when the servers are created below, so the selection is what leads
        // them to this one.
        device.select();
        calendar = platform::createComponent(kPhoneCalendarServerClass).as<IPhoneCalendarServer>();
        items =
            platform::createComponent(kPhoneCalendarItemServerClass).as<IPhoneCalendarItemServer>();
        // A fatal failure here keeps the test body from running, so the tests use both servers
        // without checking them.
        ASSERT_TRUE(calendar);
        ASSERT_TRUE(items);
    }

    // Fetches anew at each call, so a test compares what the phone holds and not the object it has
    // just changed.
    ItemPtr fetchItem(std::int32_t id)
    {
        ItemPtr item;
        // EXPECT rather than ASSERT, which cannot be used in a function that returns a value; a
        // failed fetch is reported and the test goes on.
        EXPECT_EQ(items->fetch(id, item), SARV_OK);
        return item;
    }

    std::int32_t addItem(std::int32_t type, const QString& text, const QDateTime& start)
    {
        // As a new entry is made when it is not asked of the server.
        const auto item = platform::createComponent(kNewCalendarItemClass).as<IPhoneCalendarItem>();
        EXPECT_TRUE(item);
        EXPECT_EQ(item->setType(type), SARV_OK);
        EXPECT_EQ(item->setText(text), SARV_OK);
        EXPECT_EQ(item->setStart(start), SARV_OK);
        std::int32_t id = 0;
        EXPECT_EQ(items->add(item.get(), id), SARV_OK);
        return id;
    }

    /// How many changes the SyncML client has still to send of the calendar.
    qsizetype pendingForSyncML() const
    {
        // Output that is no JSON array becomes an empty array, in which the lookups below find no
        // store, so the result is then 0. The seeded entries may be waiting to be sent too, so the
        // number is of use only as a difference between two calls.
        const QJsonArray dump =
            QJsonDocument::fromJson(device.run(u"dump"_qs, {u"syncml"_qs})).array();
        for (const QJsonValue store : dump.at(0)[u"stores"_qs].toArray()) {
            if (store[u"store"_qs].toString() == u"Calendar")
                return store[u"changes"_qs].toArray().size();
        }
        return 0;
    }

    // Declared before the servers, and so destroyed after them: they are released while the phone
    // still exists.
    support::VirtualPhone device{{u"--model"_qs, u"KV-40"_qs}};
    platform::ComponentPtr<IPhoneCalendarServer> calendar;
    platform::ComponentPtr<IPhoneCalendarItemServer> items;
};

TEST_F(DirectCalendar, BothServersShowOneMeetingEachInItsOwnWay)
{
    const qsizetype pendingBefore = pendingForSyncML();
    EntryPtr made;
    ASSERT_EQ(calendar->newEntry(made), SARV_OK);
    ASSERT_EQ(made->setType(calendarentry::kMeeting), SARV_OK);
    ASSERT_EQ(made->setText(u"Lunch (Room 5)"_qs), SARV_OK);
    ASSERT_EQ(made->setStart(local(2027, 3, 10, 12, 30)), SARV_OK);
    ASSERT_EQ(made->setAlarm(local(2027, 3, 10, 12, 15)), SARV_OK);
    ASSERT_EQ(made->setRepeat(kCalendarRepeatWeekly), SARV_OK);
    // The refused 9 leaves the weekly repeat in place, as the fetched entry shows below.
    EXPECT_EQ(made->setRepeat(9), ESARV_INVALID_PARAMETER);
    std::int32_t id = 0;
    ASSERT_EQ(calendar->add(made.get(), id), SARV_OK);
    EXPECT_EQ(calendar->status(), kDirectStatusOk);

    EntryPtr fetched;
    ASSERT_EQ(calendar->fetch(id, fetched), SARV_OK);
    QString text;
    QDateTime start;
    QDateTime alarm;
    std::int32_t repeat = -1;
    std::int32_t recordId = 0;
    fetched->text(text);
    fetched->start(start);
    fetched->alarm(alarm);
    fetched->repeat(repeat);
    fetched->recordId(recordId);
    EXPECT_EQ(text, u"Lunch (Room 5)");
    EXPECT_EQ(start, local(2027, 3, 10, 12, 30));
    EXPECT_EQ(alarm, local(2027, 3, 10, 12, 15));
    EXPECT_EQ(repeat, kCalendarRepeatWeekly);
    EXPECT_EQ(recordId, id);

    // The item server keeps the place apart, and the alarm as a lead.
    const ItemPtr item = fetchItem(id);
    QString location;
    QDateTime end;
    std::int32_t type = 0;
    std::int32_t mode = -1;
    std::int32_t lead = -1;
    std::int32_t hours = -1;
    item->type(type);
    item->text(text);
    item->location(location);
    item->end(end);
    item->alarmMode(mode);
    item->alarmLead(lead);
    item->repeat(hours);
    EXPECT_EQ(type, itementry::kMeeting);
    EXPECT_EQ(text, u"Lunch");
    EXPECT_EQ(location, u"Room 5");
    // No end was set: the meeting lasts half an hour, from 12:30 to 13:00.
    EXPECT_EQ(end, local(2027, 3, 10, 13, 0));
    EXPECT_EQ(mode, kItemAlarmAtTime);
    // The alarm at 12:15 comes 15 minutes before the start at 12:30.
    EXPECT_EQ(lead, 15);
    EXPECT_EQ(hours, kItemRepeatWeekly);

    // Through content access, the same entry, on the start's weekday.
    std::vector<virtualphone::CalendarEntry> read;
    ContentConnection::open(device.serial(), Target::Calendar)
        ->readAll<CA_CALENDAR_ENTRY>([&](const auto& entry) {
            if (std::int32_t(entry.id.temporaryId) == id)
                read.push_back(itemtests::copyOf<virtualphone::CalendarEntry>(
                    virtualphone::Kind::CalendarEntry, entry.record));
        });
    ASSERT_EQ(read.size(), 1u);
    EXPECT_EQ(read[0].rule().type, kRepeatWeekly);
    // Monday is bit 0. 10 March 2027 is a Wednesday, for which dayOfWeek() gives 3, so the mask is
    // 1 << 2 = 4.
    EXPECT_EQ(read[0].rule().weekdays, 1u << (QDate(2027, 3, 10).dayOfWeek() - 1));
    // Adding the meeting counts as one change; the refused repeat and the reads add none.
    EXPECT_EQ(pendingForSyncML(), pendingBefore + 1);

    std::vector<std::int32_t> meetings;
    ASSERT_EQ(items->list(itementry::kMeeting, meetings), SARV_OK);
    EXPECT_NE(std::ranges::find(meetings, id), meetings.end());
    std::vector<std::int32_t> birthdays;
    ASSERT_EQ(items->list(itementry::kBirthday, birthdays), SARV_OK);
    EXPECT_EQ(std::ranges::find(birthdays, id), birthdays.end());
    ASSERT_EQ(calendar->remove(id), SARV_OK);
    ItemPtr gone;
    EXPECT_EQ(items->fetch(id, gone), ESARV_ITEM_NOT_FOUND);
}

TEST_F(DirectCalendar, ItemsKeepEndsCountsBirthYearsNumbersAndCutTexts)
{
    // Set before the items are added, as the cuts are checked on what is read back: of the 11
    // letters of Grandmother 10 remain, and of +4930123456 the first 6 characters, the plus sign
    // among them.
    device.set({u"property"_qs, u"CalTextSize"_qs, u"10"_qs});
    device.set({u"property"_qs, u"CalNumberSize"_qs, u"6"_qs});

    const std::int32_t memo = addItem(itementry::kMemo, u"Conference"_qs, local(2027, 5, 3, 12));
    ItemPtr item = fetchItem(memo);
    ASSERT_EQ(item->setEnd(local(2027, 5, 5, 12)), SARV_OK);
    // 1 May lies before the start on 3 May; the refused end leaves the one of 5 May.
    EXPECT_EQ(item->setEnd(local(2027, 5, 1)), ESARV_INVALID_PARAMETER);
    ASSERT_EQ(item->setRepeat(kItemRepeatDaily), SARV_OK);
    ASSERT_EQ(item->setOccurrences(5), SARV_OK);
    EXPECT_EQ(item->setRepeat(100), ESARV_INVALID_PARAMETER);
    // The lead is in minutes: a whole year of them, 525600, is refused.
    EXPECT_EQ(item->setAlarmLead(60 * 24 * 365), ESARV_INVALID_PARAMETER);
    ASSERT_EQ(item->setAlarmMode(kItemAlarmOnDay), SARV_OK);
    ASSERT_EQ(item->setAlarmLead(90), SARV_OK);
    ASSERT_EQ(items->store(memo, item.get()), SARV_OK);
    item = fetchItem(memo);
    QDateTime end;
    std::int32_t hours = 0;
    std::int32_t count = 0;
    std::int32_t mode = 0;
    std::int32_t lead = 0;
    item->end(end);
    item->repeat(hours);
    item->occurrences(count);
    item->alarmMode(mode);
    item->alarmLead(lead);
    EXPECT_EQ(end, local(2027, 5, 5, 12));
    EXPECT_EQ(hours, kItemRepeatDaily);
    EXPECT_EQ(count, 5);
    EXPECT_EQ(mode, kItemAlarmOnDay);
    EXPECT_EQ(lead, 90);
    // Moving the start keeps the lead, the length and the count.
    ASSERT_EQ(item->setStart(local(2027, 6, 1, 12)), SARV_OK);
    ASSERT_EQ(items->store(memo, item.get()), SARV_OK);
    item = fetchItem(memo);
    item->end(end);
    item->occurrences(count);
    item->alarmLead(lead);
    // The two days from 3 to 5 May are kept from the new start: 1 June to 3 June.
    EXPECT_EQ(end, local(2027, 6, 3, 12));
    EXPECT_EQ(count, 5);
    EXPECT_EQ(lead, 90);

    const std::int32_t birthday =
        addItem(itementry::kBirthday, u"Grandmother"_qs, local(9996, 8, 14, 12));
    item = fetchItem(birthday);
    std::int32_t year = 0;
    ASSERT_EQ(item->yearOfBirth(year), SARV_OK);
    EXPECT_EQ(year, kUnknownBirthYear);
    ASSERT_EQ(item->setYearOfBirth(1931), SARV_OK);
    EXPECT_EQ(item->setYearOfBirth(0), ESARV_INVALID_PARAMETER);
    ASSERT_EQ(items->store(birthday, item.get()), SARV_OK);
    item = fetchItem(birthday);
    QString text;
    QDateTime start;
    item->yearOfBirth(year);
    item->text(text);
    item->start(start);
    item->repeat(hours);
    EXPECT_EQ(year, 1931);
    EXPECT_EQ(text, u"Grandmothe");
    // The year of birth is kept apart from the start, whose year stays 9996.
    EXPECT_EQ(start, local(9996, 8, 14, 12));
    // The test never set this: a birthday repeats yearly of itself.
    EXPECT_EQ(hours, kItemRepeatYearly);

    const std::int32_t call = addItem(itementry::kCall, u"Ring Anna"_qs, local(2027, 2, 1, 9));
    item = fetchItem(call);
    ASSERT_EQ(item->setPhoneNumber(u"+4930123456"_qs), SARV_OK);
    ASSERT_EQ(items->store(call, item.get()), SARV_OK);
    QString number;
    fetchItem(call)->phoneNumber(number);
    EXPECT_EQ(number, u"+49301");
    EXPECT_EQ(fetchItem(memo)->setPhoneNumber(u"1"_qs), ESARV_INVALID_PARAMETER);

    // The calendar server shows the same call, and no reminders.
    EntryPtr entry;
    ASSERT_EQ(calendar->fetch(call, entry), SARV_OK);
    entry->phoneNumber(number);
    EXPECT_EQ(number, u"+49301");
    const std::int32_t reminder =
        addItem(itementry::kReminder, u"Pay rent"_qs, local(2027, 2, 1, 9));
    EXPECT_EQ(calendar->fetch(reminder, entry), ESARV_ITEM_NOT_FOUND);
    std::vector<std::int32_t> all;
    std::vector<std::int32_t> shown;
    ASSERT_EQ(items->list(itementry::kAll, all), SARV_OK);
    ASSERT_EQ(calendar->list(shown), SARV_OK);
    EXPECT_NE(std::ranges::find(all, reminder), all.end());
    EXPECT_EQ(std::ranges::find(shown, reminder), shown.end());
    std::int16_t total = 0;
    ASSERT_EQ(calendar->count(total), SARV_OK);
    // The count leaves the reminder out, as the list does.
    EXPECT_EQ(std::size_t(total), shown.size());
}

TEST_F(DirectCalendar, AnEditThroughContentAccessShowsInBothServers)
{
    std::vector<std::int32_t> ids;
    ASSERT_EQ(calendar->list(ids), SARV_OK);
    ASSERT_FALSE(ids.empty());
    const std::int32_t id = ids.front();

    const auto connection = ContentConnection::open(device.serial(), Target::Calendar);
    ASSERT_TRUE(connection);
    const auto listed = connection->list();
    ASSERT_TRUE(listed);
    // Content access addresses an entry by its whole CA_ITEM_ID, so the server's number is looked
    // up in the list by temporaryId.
    const auto found = std::ranges::find_if(listed->ids(), [&](const CA_ITEM_ID& item) {
        return std::int32_t(item.temporaryId) == id;
    });
    ASSERT_NE(found, listed->ids().end());
    const auto operation = connection->begin();
    const auto read = operation->read<CA_CALENDAR_ENTRY>(*found);
    ASSERT_TRUE(read);
    auto entry =
        itemtests::copyOf<virtualphone::CalendarEntry>(virtualphone::Kind::CalendarEntry, **read);
    // The old subject has to go first, or the entry would carry two.
    std::erase_if(entry.fields, [](const virtualphone::Field& field) {
        return field.subType == field::kSubject;
    });
    entry.add(field::kSubject, u"Edited"_qs);
    ASSERT_EQ(operation->write(*found, itemtests::RecordOf<CA_CALENDAR_ENTRY>(entry).get()),
              SARV_OK);
    ASSERT_EQ(operation->commit().code, SARV_OK);

    QString text;
    fetchItem(id)->text(text);
    EXPECT_EQ(text, u"Edited");
}

TEST_F(DirectCalendar, AFullPhoneAFailureOnRequestAndAMissingEntrySetTheStatus)
{
    std::vector<std::int32_t> ids;
    ASSERT_EQ(calendar->list(ids), SARV_OK);
    EntryPtr made;
    ASSERT_EQ(calendar->newEntry(made), SARV_OK);
    ASSERT_EQ(made->setType(calendarentry::kMemo), SARV_OK);
    ASSERT_EQ(made->setStart(local(2027, 1, 1)), SARV_OK);
    std::int32_t id = 0;

    // With the six seeded entries the phone is now full. The limit of 0 further down lifts this,
    // or the later adds would fail for want of room.
    device.set({u"limit"_qs, u"events"_qs, u"6"_qs});
    EXPECT_EQ(calendar->add(made.get(), id), ESARV_NOT_ENOUGH_MEMORY);
    EXPECT_EQ(calendar->status(), kDirectMemoryFull);
    device.set({u"limit"_qs, u"events"_qs, u"0"_qs});

    // Fails one call: the next add of the same entry succeeds and sets the status back to ok.
    device.failCall(u"PhoneCalendarServer::add"_qs, ESARV_UNKNOWN_ERROR_DEVICE, 1);
    EXPECT_EQ(calendar->add(made.get(), id), ESARV_UNKNOWN_ERROR_DEVICE);
    EXPECT_EQ(calendar->status(), kDirectAddFailed);
    ASSERT_EQ(calendar->add(made.get(), id), SARV_OK);
    EXPECT_EQ(calendar->status(), kDirectStatusOk);

    EntryPtr none;
    // The id is the one that the last add gave; 1000 above it there is no entry.
    EXPECT_EQ(calendar->fetch(id + 1000, none), ESARV_ITEM_NOT_FOUND);
    EXPECT_EQ(calendar->status(), kDirectFailed);
    EXPECT_EQ(calendar->store(made.get(), id + 1000), ESARV_ITEM_NOT_FOUND);
    EXPECT_EQ(calendar->add(nullptr, id), ESARV_INVALID_POINTER);
}

TEST_F(DirectCalendar, TheToDoServerNeitherRemovesNorReplacesTheCalendarsOtherEntries)
{
    const std::int32_t meeting = addItem(itementry::kMeeting, u"Review"_qs, local(2027, 2, 1, 10));
    const auto todos = platform::createComponent(kPhoneToDoServerClass).as<IPhoneToDoServer>();
    ASSERT_TRUE(todos);

    std::int32_t id = meeting;
    EXPECT_EQ(todos->store(todos->newTodo().get(), id), ESARV_ITEM_NOT_FOUND);
    EXPECT_EQ(todos->remove(meeting), ESARV_ITEM_NOT_FOUND);

    QString text;
    fetchItem(meeting)->text(text);
    // Neither refused call has changed the meeting, although its id is a valid one for the item
    // server.
    EXPECT_EQ(text, u"Review");
}

TEST_F(DirectCalendar, MonthlyAndYearlyRepeatsReadBackAsTheyWereSet)
{
    // Each repeat gets a meeting of its own. Two weeks is an interval above one, and 31 January a
    // day that not every month has.
    for (const std::int32_t repeat :
         {kItemRepeatMonthly, kItemRepeatYearly, 2 * kItemRepeatWeekly}) {
        const std::int32_t id = addItem(itementry::kMeeting, u"Repeats"_qs, local(2027, 1, 31, 9));
        ItemPtr item = fetchItem(id);
        ASSERT_EQ(item->setRepeat(repeat), SARV_OK);
        ASSERT_EQ(items->store(id, item.get()), SARV_OK);
        std::int32_t hours = 0;
        EXPECT_EQ(fetchItem(id)->repeat(hours), SARV_OK) << repeat;
        EXPECT_EQ(hours, repeat);
    }
}

} // namespace
