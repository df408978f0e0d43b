#pragma once

// The data servers of a phone that is synchronised directly, without SyncML: components created
// by class id, each working on the phone that is connected (the selected one, when several are).
//
// Every call answers a Code; a failure also sets the server's last status, which tells why.

#include "phone/api/codes.h"
#include "platform/component.h"

#include <QDateTime>
#include <QString>

#include <vector>

namespace phone {

/// Tells which phone the servers work on.
inline constexpr platform::Guid kPhoneInfoObjectClass =
    platform::Guid::of("{A610B401-E596-11D1-A292-0060977D8743}");

class IPhoneInfoObject : public platform::IComponent
{
public:
    static constexpr platform::Guid kInterfaceId =
        platform::Guid::of("{D40EB3F0-E5A3-11D1-A292-0060977D8743}");

    /// Empty when no phone is connected.
    virtual Code serial(QString& serial) = 0;
    virtual Code close() = 0;

protected:
    ~IPhoneInfoObject() = default;
};

// The types of a contact's fields.
namespace directfield {
inline constexpr std::int32_t kName = 1;
inline constexpr std::int32_t kNote = 3;
inline constexpr std::int32_t kEmail = 4;
inline constexpr std::int32_t kAddress = 5;
inline constexpr std::int32_t kGeneralNumber = 7;
inline constexpr std::int32_t kHomeNumber = 8;
inline constexpr std::int32_t kMobileNumber = 9;
inline constexpr std::int32_t kFaxNumber = 10;
inline constexpr std::int32_t kWorkNumber = 12;
/// What a new general number is added as; it reads back as kGeneralNumber.
inline constexpr std::int32_t kOtherNumber = 18;
inline constexpr std::int32_t kWebAddress = 24;
inline constexpr std::int32_t kReadingName = 25;
inline constexpr std::int32_t kCarNumber = 26;
inline constexpr std::int32_t kHomeMobileNumber = 27;
} // namespace directfield

// The last status of a server.
inline constexpr std::int32_t kDirectStatusOk = 0;
inline constexpr std::int32_t kDirectAddFailed = 7684;
inline constexpr std::int32_t kDirectLocationEmpty = 7689;
inline constexpr std::int32_t kDirectMemoryFull = 7696;
inline constexpr std::int32_t kDirectFailed = 7935;

/// Where a new contact goes: the phone book's memory and the kind of entry that it makes there.
inline constexpr std::int32_t kContactMemory = 2;
inline constexpr std::int32_t kContactEntryKind = 5;

/// One contact: an ordered list of typed text fields, addressed from 1. A value longer than the
/// phone keeps is cut when the contact is stored.
class IPhoneContact : public platform::IComponent
{
public:
    static constexpr platform::Guid kInterfaceId =
        platform::Guid::of("{3E1B3C52-8A7D-4F0E-9C61-5D2B7A40C8E1}");

    /// The set-up of a new contact, before it is first stored: its memory, then its kind of
    /// entry. A contact fetched from the phone has both already. ESARV_INVALID_PARAMETER for a
    /// memory or kind that the phone book does not hold.
    virtual Code setMemory(std::int32_t memory) = 0;
    virtual Code setEntryKind(std::int32_t kind) = 0;

    virtual std::int32_t fieldCount() = 0;
    virtual Code fieldType(std::int32_t index, std::int32_t& type) = 0;
    virtual Code fieldValue(std::int32_t index, QString& value) = 0;
    virtual Code setFieldValue(std::int32_t index, const QString& value) = 0;
    virtual Code addField(std::int32_t type, const QString& value) = 0;
    virtual Code deleteField(std::int32_t index) = 0;

protected:
    ~IPhoneContact() = default;
};

/// The contacts by their locations on the phone, which run from 1 to the total.
inline constexpr platform::Guid kPhoneContactServerClass =
    platform::Guid::of("{FAB877D8-D79F-11D1-99A5-0060979AC1B6}");

/// A location that stands for the first free one, where a new contact is stored.
inline constexpr std::uint32_t kFirstFreeLocation = 0xFFFF;
inline constexpr std::uint32_t kMostContactLocations = 1024;

enum class ContactFetch : std::int32_t { ByLocation = 0, First = 1, Next = 3 };

struct ContactCounts
{
    std::uint32_t total = 0;
    std::uint32_t used = 0;
    std::uint32_t free = 0;
};

class IPhoneContactServer : public platform::IComponent
{
public:
    static constexpr platform::Guid kInterfaceId =
        platform::Guid::of("{24E2A501-C2A2-11D3-AA8F-0004AC969B31}");

    virtual std::int32_t status() = 0;
    /// First and Next skip empty locations and store the location found; ByLocation reads the one
    /// given. ESARV_ITEM_NOT_FOUND, with status kDirectLocationEmpty, when there is none.
    virtual Code fetch(ContactFetch mode, std::uint32_t& location,
                       platform::ComponentPtr<IPhoneContact>& contact) = 0;
    /// Replaces the contact at `location`, or adds it at the first free one and stores where.
    virtual Code store(std::uint32_t& location, IPhoneContact* contact) = 0;
    virtual Code remove(std::uint32_t location) = 0;
    virtual Code counts(ContactCounts& counts) = 0;
    virtual platform::ComponentPtr<IPhoneContact> newContact() = 0;

protected:
    ~IPhoneContactServer() = default;
};

/// One note: its whole text, whose first line is its subject. Its attribute is 0 for a note that
/// may be changed.
class IPhoneNote : public platform::IComponent
{
public:
    static constexpr platform::Guid kInterfaceId =
        platform::Guid::of("{B6EE107F-8095-438D-9391-E52A6B2487C2}");

    virtual Code attribute(std::int32_t& attribute) = 0;
    virtual Code text(QString& text) = 0;
    virtual Code setText(const QString& text) = 0;

protected:
    ~IPhoneNote() = default;
};

/// Makes a note that no server holds yet, as IPhoneNoteServer::newNote() does.
inline constexpr platform::Guid kNewNoteClass =
    platform::Guid::of("{A9A7E1E4-663A-489C-81A5-ECA2834CD8EE}");

inline constexpr platform::Guid kPhoneNoteServerClass =
    platform::Guid::of("{5BE444AE-C4FF-48F1-960F-71BE661BD984}");

/// The notes by their ids. A failed call leaves a text that says why.
class IPhoneNoteServer : public platform::IComponent
{
public:
    static constexpr platform::Guid kInterfaceId =
        platform::Guid::of("{1CB9D08A-90C8-4620-8A88-BFEEF1020A51}");

    virtual Code list(std::vector<std::int32_t>& ids) = 0;
    virtual Code remove(std::int32_t id) = 0;
    virtual Code fetch(std::int32_t id, platform::ComponentPtr<IPhoneNote>& note) = 0;
    virtual Code add(IPhoneNote* note, std::int32_t& id) = 0;
    virtual Code store(std::int32_t id, IPhoneNote* note) = 0;
    virtual platform::ComponentPtr<IPhoneNote> newNote() = 0;
    virtual QString errorText() = 0;

protected:
    ~IPhoneNoteServer() = default;
};

// The alarm flag of a to-do.
inline constexpr std::int32_t kTodoAlarmOff = 0;
inline constexpr std::int32_t kTodoAlarmOn = 2;

/// One to-do. A due date that is not valid stands for none; the alarm comes its lead in minutes
/// before the due date.
class IPhoneTodo : public platform::IComponent
{
public:
    static constexpr platform::Guid kInterfaceId =
        platform::Guid::of("{09828608-5D68-481D-B4E1-0255FEBDF331}");

    /// 0 for a to-do that may be changed.
    virtual Code attribute(std::int32_t& attribute) = 0;
    virtual Code priority(std::int32_t& priority) = 0;
    virtual Code setPriority(std::int32_t priority) = 0;
    virtual Code text(QString& text) = 0;
    virtual Code setText(const QString& text) = 0;
    /// 0 for one that was not stored yet.
    virtual Code recordId(std::int32_t& id) = 0;
    /// 1 done, 0 open.
    virtual Code status(std::int32_t& status) = 0;
    virtual Code setStatus(std::int32_t status) = 0;
    virtual Code dueDate(QDateTime& due) = 0;
    virtual Code setDueDate(const QDateTime& due) = 0;
    virtual Code alarmFlag(std::int32_t& flag) = 0;
    virtual Code setAlarmFlag(std::int32_t flag) = 0;
    virtual Code alarmLead(std::int32_t& minutes) = 0;
    virtual Code setAlarmLead(std::int32_t minutes) = 0;

protected:
    ~IPhoneTodo() = default;
};

/// The content of a to-do on phones that keep only its text and priority.
class IPhoneTodoBasic : public platform::IComponent
{
public:
    static constexpr platform::Guid kInterfaceId =
        platform::Guid::of("{CE0BD0BD-5DF0-449E-AC67-04146130927A}");

    virtual Code priority(std::int32_t& priority) = 0;
    virtual Code setPriority(std::int32_t priority) = 0;
    virtual Code text(QString& text) = 0;
    virtual Code setText(const QString& text) = 0;
    /// 0 for one that was not stored yet.
    virtual Code recordId(std::int32_t& id) = 0;

protected:
    ~IPhoneTodoBasic() = default;
};

inline constexpr platform::Guid kPhoneToDoServerClass =
    platform::Guid::of("{17D73319-4375-4A3F-88F4-3C7EDC04C863}");

/// The to-dos of the phone's calendar by their ids. A failed call leaves a text that says why.
class IPhoneToDoServer : public platform::IComponent
{
public:
    static constexpr platform::Guid kInterfaceId =
        platform::Guid::of("{CA247E80-E68E-4D74-B5A5-E9CECCD2D19E}");

    virtual platform::ComponentPtr<IPhoneTodo> newTodo() = 0;
    virtual Code fetch(std::int32_t id, platform::ComponentPtr<IPhoneTodo>& todo) = 0;
    virtual Code remove(std::int32_t id) = 0;
    virtual Code add(IPhoneTodo* todo, std::int32_t& id) = 0;
    /// Replaces the to-do of `id`.
    virtual Code store(IPhoneTodo* todo, std::int32_t& id) = 0;
    virtual Code count(std::int16_t& count) = 0;
    virtual Code list(std::vector<std::int32_t>& ids) = 0;
    virtual QString errorText() = 0;

protected:
    ~IPhoneToDoServer() = default;
};

// The entry types of the calendar item server, which are also the bits of its list's type mask.
namespace itementry {
inline constexpr std::int32_t kMeeting = 1;
inline constexpr std::int32_t kCall = 2;
inline constexpr std::int32_t kBirthday = 4;
inline constexpr std::int32_t kMemo = 8;
inline constexpr std::int32_t kReminder = 512;
inline constexpr std::int32_t kAll = kMeeting | kCall | kBirthday | kMemo | kReminder;
} // namespace itementry

// The entry codes of the calendar server, which keeps no reminders.
namespace calendarentry {
inline constexpr std::int32_t kMeeting = 4;
inline constexpr std::int32_t kCall = 5;
inline constexpr std::int32_t kMemo = 6;
inline constexpr std::int32_t kBirthday = 7;
} // namespace calendarentry

// The repeat codes of the calendar server.
inline constexpr std::int32_t kCalendarRepeatNone = 0;
inline constexpr std::int32_t kCalendarRepeatDaily = 1;
inline constexpr std::int32_t kCalendarRepeatWeekly = 2;
inline constexpr std::int32_t kCalendarRepeatTwoWeekly = 3;
inline constexpr std::int32_t kCalendarRepeatYearly = 4;

// The repeat values of the calendar item server: a period in hours, a multiple of a day or of a
// week, or one of these.
inline constexpr std::int32_t kItemRepeatNone = 0;
inline constexpr std::int32_t kItemRepeatDaily = 24;
inline constexpr std::int32_t kItemRepeatWeekly = 168;
inline constexpr std::int32_t kItemRepeatTwoWeekly = 336;
/// On the start's day of every month.
inline constexpr std::int32_t kItemRepeatMonthly = 65534;
inline constexpr std::int32_t kItemRepeatYearly = 65535;

// The alarm modes of a calendar item.
inline constexpr std::int32_t kItemAlarmNone = 0;
/// Rings on the day; the entry's time of day does not count.
inline constexpr std::int32_t kItemAlarmOnDay = 1;
inline constexpr std::int32_t kItemAlarmAtTime = 2;
/// The lead of an item without an alarm.
inline constexpr std::int32_t kNoAlarmLead = -1;

/// The year of birth of a birthday whose year the phone does not know.
inline constexpr std::int32_t kUnknownBirthYear = 65535;

/// What an entry of the calendar server and one of the calendar item server have alike. Dates are
/// local times.
class IPhoneCalendarRecord : public platform::IComponent
{
public:
    /// One of calendarentry on the calendar server, one of itementry on the item server.
    virtual Code type(std::int32_t& type) = 0;
    virtual Code setType(std::int32_t type) = 0;
    /// 0 for one that was not stored yet.
    virtual Code recordId(std::int32_t& id) = 0;
    virtual Code text(QString& text) = 0;
    virtual Code setText(const QString& text) = 0;
    virtual Code start(QDateTime& start) = 0;
    /// The end and the alarm move with the start, keeping the entry's length and the alarm's lead.
    virtual Code setStart(const QDateTime& start) = 0;
    /// The number of a call; ESARV_INVALID_PARAMETER when another entry is given one.
    virtual Code phoneNumber(QString& number) = 0;
    virtual Code setPhoneNumber(const QString& number) = 0;

protected:
    ~IPhoneCalendarRecord() = default;
};

/// One entry of the calendar server: a meeting's place in brackets at the end of its text, and an
/// alarm at a moment of its own, none when it is not valid.
class IPhoneCalendarEntry : public IPhoneCalendarRecord
{
public:
    static constexpr platform::Guid kInterfaceId =
        platform::Guid::of("{5C0F1E7A-2B6D-4A9E-8F31-C7D2E4A5B690}");

    virtual Code alarm(QDateTime& alarm) = 0;
    virtual Code setAlarm(const QDateTime& alarm) = 0;
    /// Whether the alarm rings at its time of day rather than on its day.
    virtual Code alarmHasTime(bool& hasTime) = 0;
    virtual Code setAlarmHasTime(bool hasTime) = 0;
    /// One of the kCalendarRepeat codes. ESARV_NOT_SUPPORTED_DEVICE for a rule that none of them
    /// describes, which only another way to the calendar can give an entry.
    virtual Code repeat(std::int32_t& code) = 0;
    virtual Code setRepeat(std::int32_t code) = 0;

protected:
    ~IPhoneCalendarEntry() = default;
};

inline constexpr platform::Guid kPhoneCalendarServerClass =
    platform::Guid::of("{4C6C8998-830E-4944-8BE1-8EA43CD42C27}");

/// The meetings, calls, memos and birthdays of the phone's calendar by their ids.
class IPhoneCalendarServer : public platform::IComponent
{
public:
    static constexpr platform::Guid kInterfaceId =
        platform::Guid::of("{04ABAD23-B3C7-11D3-80E3-0004AC9662F1}");

    virtual Code newEntry(platform::ComponentPtr<IPhoneCalendarEntry>& entry) = 0;
    virtual Code fetch(std::int32_t id, platform::ComponentPtr<IPhoneCalendarEntry>& entry) = 0;
    virtual Code remove(std::int32_t id) = 0;
    virtual Code add(IPhoneCalendarEntry* entry, std::int32_t& id) = 0;
    /// Replaces the entry of `id`.
    virtual Code store(IPhoneCalendarEntry* entry, std::int32_t id) = 0;
    virtual Code list(std::vector<std::int32_t>& ids) = 0;
    virtual Code count(std::int16_t& count) = 0;
    /// Why the last call failed: kDirectStatusOk after one that succeeded.
    virtual std::int32_t status() = 0;

protected:
    ~IPhoneCalendarServer() = default;
};

/// One entry of the calendar item server: its place apart from its text, and an alarm its lead in
/// minutes before the start, a reminder's at its start.
class IPhoneCalendarItem : public IPhoneCalendarRecord
{
public:
    static constexpr platform::Guid kInterfaceId =
        platform::Guid::of("{AC5E0275-C77F-44C5-850D-C0002A448A2A}");

    virtual Code end(QDateTime& end) = 0;
    /// ESARV_INVALID_PARAMETER for an end before the start.
    virtual Code setEnd(const QDateTime& end) = 0;
    /// One of the kItemAlarm modes.
    virtual Code alarmMode(std::int32_t& mode) = 0;
    virtual Code setAlarmMode(std::int32_t mode) = 0;
    /// kNoAlarmLead without an alarm.
    virtual Code alarmLead(std::int32_t& minutes) = 0;
    /// ESARV_INVALID_PARAMETER for a lead that puts the alarm before the phone's earliest one.
    virtual Code setAlarmLead(std::int32_t minutes) = 0;
    /// One of the kItemRepeat values, or a multiple of a day or a week. ESARV_NOT_SUPPORTED_DEVICE
    /// for a rule that none of them describes.
    virtual Code repeat(std::int32_t& hours) = 0;
    virtual Code setRepeat(std::int32_t hours) = 0;
    /// The number of occurrences; 0 for a repeat without an end.
    virtual Code occurrences(std::int32_t& count) = 0;
    virtual Code setOccurrences(std::int32_t count) = 0;
    /// The place of a meeting, apart from its text.
    virtual Code location(QString& location) = 0;
    virtual Code setLocation(const QString& location) = 0;
    /// Of a birthday; kUnknownBirthYear when the phone does not know it.
    virtual Code yearOfBirth(std::int32_t& year) = 0;
    virtual Code setYearOfBirth(std::int32_t year) = 0;

protected:
    ~IPhoneCalendarItem() = default;
};

/// Makes an entry that no server holds yet, as IPhoneCalendarItemServer::newItem() does.
inline constexpr platform::Guid kNewCalendarItemClass =
    platform::Guid::of("{6CCD435E-41EB-4D86-B27E-BE7DF588A08A}");

inline constexpr platform::Guid kPhoneCalendarItemServerClass =
    platform::Guid::of("{C43B53E2-0D23-451D-A2F8-E7D40CCDE576}");

/// Every entry of the phone's calendar but its to-dos, by their ids; the same ids as those of the
/// calendar server.
class IPhoneCalendarItemServer : public platform::IComponent
{
public:
    static constexpr platform::Guid kInterfaceId =
        platform::Guid::of("{F91EA3BD-F4E8-4F54-8717-AD72BD270D05}");

    /// The entries whose types are bits of `typeMask`.
    virtual Code list(std::int32_t typeMask, std::vector<std::int32_t>& ids) = 0;
    virtual Code remove(std::int32_t id) = 0;
    virtual Code fetch(std::int32_t id, platform::ComponentPtr<IPhoneCalendarItem>& item) = 0;
    virtual Code add(IPhoneCalendarItem* item, std::int32_t& id) = 0;
    /// Replaces the entry of `id`.
    virtual Code store(std::int32_t id, IPhoneCalendarItem* item) = 0;
    virtual platform::ComponentPtr<IPhoneCalendarItem> newItem() = 0;

protected:
    ~IPhoneCalendarItemServer() = default;
};

} // namespace phone
