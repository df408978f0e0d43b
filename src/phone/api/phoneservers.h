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
} // namespace directfield

// The last status of a server.
inline constexpr std::int32_t kDirectStatusOk = 0;
inline constexpr std::int32_t kDirectAddFailed = 7684;
inline constexpr std::int32_t kDirectLocationEmpty = 7689;
inline constexpr std::int32_t kDirectMemoryFull = 7696;
inline constexpr std::int32_t kDirectFailed = 7935;

/// One contact: an ordered list of typed text fields, addressed from 1. A value longer than the
/// phone keeps is cut when the contact is stored.
class IPhoneContact : public platform::IComponent
{
public:
    static constexpr platform::Guid kInterfaceId =
        platform::Guid::of("{3E1B3C52-8A7D-4F0E-9C61-5D2B7A40C8E1}");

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

inline constexpr platform::Guid kPhoneTodoServerClass =
    platform::Guid::of("{17D73319-4375-4A3F-88F4-3C7EDC04C863}");

/// The to-dos of the phone's calendar by their ids. A failed call leaves a text that says why.
class IPhoneTodoServer : public platform::IComponent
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
    ~IPhoneTodoServer() = default;
};

} // namespace phone
