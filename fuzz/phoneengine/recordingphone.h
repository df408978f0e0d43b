/*
 * Implements the phone's contact and calendar interfaces over public fields, so that a fuzz target
 * can prepare state directly and look at what a writer stored. The contact server holds contacts
 * by location and remembers the last one fetched, which is how a caller steps through them. The
 * calendar entry and item get their common fields from one template and add their own. A refused
 * call returns an error code and leaves the stored state as it was.
 */
#pragma once

// Phone objects that keep what they are given and answer it back, with no phone behind them.

#include "phone/api/phoneservers.h"

#include <map>
#include <vector>

namespace phonefuzz {

using phone::Code;
using phone::SARV_OK;

// A contact as an ordered list of type and value pairs. Callers count fields from 1, the vector
// from 0, so the methods check the index and then subtract one.
class RecordingContact : public platform::Component<phone::IPhoneContact>
{
public:
    // Several fields may have the same type; nothing here merges them.
    std::vector<std::pair<std::int32_t, QString>> fields;

    std::int32_t fieldCount() override { return std::int32_t(fields.size()); }
    Code fieldType(std::int32_t index, std::int32_t& type) override
    {
        if (!valid(index))
            return phone::ESARV_INVALID_PARAMETER;
        type = fields[index - 1].first;
        return SARV_OK;
    }
    Code fieldValue(std::int32_t index, QString& value) override
    {
        if (!valid(index))
            return phone::ESARV_INVALID_PARAMETER;
        value = fields[index - 1].second;
        return SARV_OK;
    }
    // Replaces the value alone; the field keeps its type and place.
    Code setFieldValue(std::int32_t index, const QString& value) override
    {
        if (!valid(index))
            return phone::ESARV_INVALID_PARAMETER;
        fields[index - 1].second = value;
        return SARV_OK;
    }
    Code addField(std::int32_t type, const QString& value) override
    {
        fields.emplace_back(type, value);
        return SARV_OK;
    }
    // Later fields move down by one: after field 2 of three is deleted, the old field 3 answers to
    // 2. A caller that deletes while counting up must allow for this.
    Code deleteField(std::int32_t index) override
    {
        if (!valid(index))
            return phone::ESARV_INVALID_PARAMETER;
        fields.erase(fields.begin() + (index - 1));
        return SARV_OK;
    }
    // Accepted but not recorded, so a target can't check the memory or the kind afterwards.
    Code setMemory(std::int32_t) override { return SARV_OK; }
    Code setEntryKind(std::int32_t) override { return SARV_OK; }

private:
    bool valid(std::int32_t index) const
    {
        // Refuses 0, negative numbers and, in an empty contact, every index.
        return index >= 1 && index <= std::int32_t(fields.size());
    }
};

/// Contacts at the locations it is given, and the counts it is told to answer.
class RecordingContactServer : public platform::Component<phone::IPhoneContactServer>
{
public:
    // Answered as set and never derived from the contacts, so a target can claim more or fewer
    // than there are.
    phone::ContactCounts claimed;
    std::map<std::uint32_t, platform::ComponentPtr<RecordingContact>> contacts;

    std::int32_t status() override { return 0; }
    // Finds a contact by its location, or the nearest one above 0 or above the last fetched. With
    // contacts at 3 and 7, First gives 3, the next step 7, and the one after that finds nothing. A
    // failed fetch changes neither the location nor the place reached.
    Code fetch(phone::ContactFetch mode, std::uint32_t& location,
               platform::ComponentPtr<phone::IPhoneContact>& contact) override
    {
        auto found = contacts.end();
        if (mode == phone::ContactFetch::ByLocation)
            found = contacts.find(location);
        else
            found = contacts.upper_bound(mode == phone::ContactFetch::First ? 0 : m_last);
        if (found == contacts.end())
            return phone::ESARV_ITEM_NOT_FOUND;
        // A fetch by location also moves the place, so stepping goes on from there.
        location = m_last = found->first;
        contact = platform::ComponentPtr<phone::IPhoneContact>(found->second.get());
        return SARV_OK;
    }
    // Keeps the very object it is given, not a copy, so later changes to that contact show in the
    // store. An occupied location is overwritten.
    Code store(std::uint32_t& location, phone::IPhoneContact* contact) override
    {
        // The cast gives null for a null pointer and for a contact of another class; both are
        // refused.
        auto* recorded = dynamic_cast<RecordingContact*>(contact);
        if (!recorded)
            return phone::ESARV_INVALID_POINTER;
        // Searches upward from 1 for a gap and tells the caller the choice through the parameter:
        // with 1, 2 and 4 taken, it becomes 3.
        if (location == phone::kFirstFreeLocation)
            for (location = 1; contacts.contains(location); ++location) {
            }
        contacts[location] = platform::ComponentPtr<RecordingContact>(recorded);
        return SARV_OK;
    }
    Code remove(std::uint32_t location) override
    {
        return contacts.erase(location) ? SARV_OK : phone::ESARV_ITEM_NOT_FOUND;
    }
    Code counts(phone::ContactCounts& counts) override
    {
        counts = claimed;
        return SARV_OK;
    }
    // The new contact is not in the store until it is passed to store(), which accepts it because
    // it is of the recording class.
    platform::ComponentPtr<phone::IPhoneContact> newContact() override
    {
        return platform::ComponentPtr<phone::IPhoneContact>(new RecordingContact);
    }

private:
    // Since locations are stepped through by key and not by iterator, contacts may be stored or
    // removed between fetches.
    std::uint32_t m_last = 0;
};

/// The fields of both calendar servers' entries, kept as they are set.
template<typename Interface>
class RecordingCalendarRecord : public platform::Component<Interface>
{
public:
    std::int32_t storedType = 1;
    QString storedText;
    QDateTime storedStart;
    QString storedNumber;

    Code type(std::int32_t& type) override { return give(type, storedType); }
    Code setType(std::int32_t type) override { return take(storedType, type); }
    // The same id for every record, so it can't tell two of them apart.
    Code recordId(std::int32_t& id) override { return give(id, 7); }
    Code text(QString& text) override { return give(text, storedText); }
    Code setText(const QString& text) override { return take(storedText, text); }
    Code start(QDateTime& start) override { return give(start, storedStart); }
    Code setStart(const QDateTime& start) override { return take(storedStart, start); }
    Code phoneNumber(QString& number) override { return give(number, storedNumber); }
    Code setPhoneNumber(const QString& number) override { return take(storedNumber, number); }

protected:
    // Both arguments must have the same value type, or the template doesn't resolve; a stored
    // field therefore needs exactly the type that its interface method uses.
    template<typename Value>
    static Code give(Value& out, const Value& value)
    {
        out = value;
        return SARV_OK;
    }
    template<typename Value>
    static Code take(Value& stored, const Value& value)
    {
        stored = value;
        return SARV_OK;
    }
};

// Accepts whatever it is given: neither the alarm nor the repeat code is checked against the
// start.
class RecordingCalendarEntry : public RecordingCalendarRecord<phone::IPhoneCalendarEntry>
{
public:
    QDateTime storedAlarm;
    bool storedHasTime = true;
    std::int32_t storedRepeat = 0;

    Code alarm(QDateTime& alarm) override { return give(alarm, storedAlarm); }
    Code setAlarm(const QDateTime& alarm) override { return take(storedAlarm, alarm); }
    Code alarmHasTime(bool& hasTime) override { return give(hasTime, storedHasTime); }
    Code setAlarmHasTime(bool hasTime) override { return take(storedHasTime, hasTime); }
    Code repeat(std::int32_t& code) override { return give(code, storedRepeat); }
    Code setRepeat(std::int32_t code) override { return take(storedRepeat, code); }
};

/// Refuses a lead above `longestLead` and an end before the start, as a phone does.
class RecordingCalendarItem : public RecordingCalendarRecord<phone::IPhoneCalendarItem>
{
public:
    // In minutes, so one day unless a target sets another limit.
    std::int32_t longestLead = 1440;
    QDateTime storedEnd;
    std::int32_t storedMode = 0;
    // The fields start out with no alarm and an unknown birth year, so a writer that sets neither
    // leaves those values to be read back.
    std::int32_t storedLead = phone::kNoAlarmLead;
    std::int32_t storedRepeat = 0;
    std::int32_t storedCount = 0;
    QString storedLocation;
    std::int32_t storedYear = phone::kUnknownBirthYear;

    Code end(QDateTime& end) override { return give(end, storedEnd); }
    // An end equal to the start is accepted, and without a valid start so is any valid end. The
    // check runs only here: setStart may later move the start past the stored end.
    Code setEnd(const QDateTime& end) override
    {
        if (!end.isValid() || (storedStart.isValid() && end < storedStart))
            return phone::ESARV_INVALID_PARAMETER;
        return take(storedEnd, end);
    }
    Code alarmMode(std::int32_t& mode) override { return give(mode, storedMode); }
    Code setAlarmMode(std::int32_t mode) override { return take(storedMode, mode); }
    Code alarmLead(std::int32_t& minutes) override { return give(minutes, storedLead); }
    Code setAlarmLead(std::int32_t minutes) override
    {
        // Both limits are included, so 0 and 1440 pass while -1 and 1441 are refused.
        if (minutes < 0 || minutes > longestLead)
            return phone::ESARV_INVALID_PARAMETER;
        return take(storedLead, minutes);
    }
    Code repeat(std::int32_t& hours) override { return give(hours, storedRepeat); }
    Code setRepeat(std::int32_t hours) override { return take(storedRepeat, hours); }
    Code occurrences(std::int32_t& count) override { return give(count, storedCount); }
    Code setOccurrences(std::int32_t count) override { return take(storedCount, count); }
    Code location(QString& location) override { return give(location, storedLocation); }
    Code setLocation(const QString& location) override { return take(storedLocation, location); }
    Code yearOfBirth(std::int32_t& year) override { return give(year, storedYear); }
    Code setYearOfBirth(std::int32_t year) override { return take(storedYear, year); }
};

} // namespace phonefuzz
