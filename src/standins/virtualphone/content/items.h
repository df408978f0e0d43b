#pragma once

// What a phone keeps, as values. records.h converts them to and from the layer's records.

#include "phone/api/content.h"
#include "virtualphone/core/model.h"

#include <QStringList>

#include <variant>
#include <vector>

namespace virtualphone {

/// The numbers are those of the content targets, and are stored.
enum class Kind : std::uint32_t {
    Contact = 1,
    CalendarEntry = 2,
    TextMessage = 4,
    MultimediaMessage = 5,
    Group = 8,
    Note = 16,
    Bookmark = 32,
    Email = 64
};

constexpr bool isMessage(Kind kind)
{
    return kind == Kind::TextMessage || kind == Kind::MultimediaMessage;
}

/// What a phone must have to keep items of a kind; 0 for a number that is no kind.
Feature featureOf(Kind kind);

using Date = phone::CA_DATE_RECORD;

struct Picture
{
    QString format;
    QByteArray data;

    bool operator==(const Picture&) const = default;
};

struct PostalAddress
{
    QString poBox;
    QString extension;
    QString street;
    QString city;
    QString state;
    QString postalCode;
    QString country;

    bool operator==(const PostalAddress&) const = default;
};

struct Impp
{
    std::uint32_t first = 0;
    std::uint32_t second = 0;
    QString address;

    bool operator==(const Impp&) const = default;
};

struct Field
{
    /// In the order of phone::ValueKind.
    using Value =
        std::variant<QString, Date, Picture, PostalAddress, Impp, std::uint32_t, std::monostate>;

    std::uint32_t category = 0;
    std::uint32_t subType = 0;
    Value value;
    std::uint32_t source = 0;

    phone::ValueKind kind() const { return phone::ValueKind(value.index()); }
    /// Empty for a value that is no text.
    QString text() const;

    bool operator==(const Field&) const = default;
};

using Fields = std::vector<Field>;

/// The text of the first field of that sub-type.
QString textOf(const Fields& fields, std::uint32_t subType);

struct Contact
{
    Fields fields;

    /// Appends a field in the category that its sub-type belongs to.
    void add(std::uint32_t subType, Field::Value value);
    /// First, middle and last name; failing those, whatever else names the contact.
    QString displayName() const;

    bool operator==(const Contact&) const = default;
};

/// A phone number without the characters that only make it easier to read.
QString dialledForm(QStringView number);

struct GroupMember
{
    QByteArray uid;
    QByteArray extra;
};

struct Group
{
    QString name;
    std::vector<GroupMember> members;
};

struct CalendarEntry
{
    std::uint32_t type = phone::kEntryMeeting;
    Date start;
    Date end;
    std::uint32_t alarmState = phone::kAlarmNotSet;
    Date alarm;
    std::uint32_t recurrenceWord = 0;
    phone::CA_RECURRENCE_RECORD recurrence;
    Date recurrenceEnd;
    std::vector<Date> exceptions;
    Fields fields;

    void add(std::uint32_t subType, Field::Value value);
    /// Whether start and end are local times rather than UTC.
    bool lastsWholeDays() const;

    /// The one rule that the short and the extended form describe together.
    phone::CA_RECURRENCE_RECORD rule() const;
    void setRule(const phone::CA_RECURRENCE_RECORD& rule);

    bool operator==(const CalendarEntry&) const = default;
};

struct MessageAddress
{
    QString address;
    std::uint32_t info = phone::kAddressNumber;

    bool operator==(const MessageAddress&) const = default;
};

struct Message
{
    bool isMultimedia = false;
    std::uint32_t info = 0;
    std::vector<MessageAddress> addresses;
    Date date;
    QByteArray data; ///< UTF-16LE text or the encoded multimedia message, as it was given.

    static Message fromText(const QString& text, std::uint32_t type, std::uint32_t status);
    static Message fromMultimedia(const QByteArray& encoded, std::uint32_t type,
                                  std::uint32_t status);

    QString text() const;
    std::uint32_t type() const { return phone::messageTypeOf(info); }
    std::uint32_t status() const { return phone::messageStatusOf(info); }
    void setStatus(std::uint32_t status);

    bool operator==(const Message&) const = default;
};

/// A note's first line is its subject.
struct Note
{
    QString text;
    Date modified;

    bool operator==(const Note&) const = default;
};

/// A link or a folder of them. A folder is always added before what it holds.
struct Bookmark
{
    QString title;
    QString url; ///< Empty for a folder.
    bool isFolder = false;
    qint64 parent = 0; ///< The number of the folder that holds it; 0 at the top.

    bool operator==(const Bookmark&) const = default;
};

// The folders of e-mail, which are the folder ids of its items.
inline constexpr std::uint32_t kEmailInbox = 1;
inline constexpr std::uint32_t kEmailOutbox = 2;
inline constexpr std::uint32_t kEmailDraft = 3;
inline constexpr std::uint32_t kEmailSent = 4;

/// "Inbox", "Outbox", "Draft" or "Sent"; empty for another id.
QString emailFolderName(std::uint32_t folderId);

struct Attachment
{
    QString name;
    QString mimeType;
    QByteArray data;

    bool operator==(const Attachment&) const = default;
};

struct Email
{
    bool isRead = false;
    QString from;
    QStringList to;
    QStringList cc;
    QString subject;
    QString body;
    Date date;
    std::vector<Attachment> attachments;

    bool operator==(const Email&) const = default;
};

/// The alternatives keep their order, which is stored.
using Content = std::variant<Contact, Group, CalendarEntry, Message, Note, Bookmark, Email>;

Kind kindOf(const Content& content);

/// Whether every list of an item is short enough for the one-byte counts of its record.
bool fitsRecord(const Content& content);

/// A visitor made of one function for each alternative.
template<typename... Functions>
struct Overloaded : Functions...
{
    using Functions::operator()...;
};

template<typename... Functions>
Overloaded(Functions...) -> Overloaded<Functions...>;

} // namespace virtualphone
