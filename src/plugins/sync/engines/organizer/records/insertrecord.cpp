/*
 * Keeps a new record as raw byte values and gives the writers one interface to either such a
 * buffer or an open record. The constructor fixes which fields exist and gives each a default; the
 * setters then replace bytes through the slot lookup, and the getters decode them again. Writers
 * read back what they stored a moment before, so setters and getters must reach the same place.
 * Once the values are set, the buffer hands out an array of pointers into its own bytes.
 */
#include "insertrecord.h"

#include "platform/codepage.h"

#include <cstring>

namespace org50 {

using namespace organizer;

namespace {

constexpr std::int32_t kAddressExtraFields[] = {
    111, 113, 120, 45, 46, 47, 99,  97, 101, 64, 85,  49,  51,
    124, 74,  92,  62, 76, 78, 121, 65, 79,  94, 103, 125, 123,
};
constexpr std::int32_t kDateExtraFields[] = {124, 125};

// The bytes are in the machine's own order, and the type alone sets the width: an int16 gives 2
// bytes, an int32 gives 4.
template<typename Number>
QByteArray bytesOf(Number number)
{
    return QByteArray(reinterpret_cast<const char*>(&number), sizeof number);
}

template<typename Number>
std::optional<Number> numberOf(const QByteArray* bytes)
{
    // A value narrower than the number counts as absent: the 2 bytes of a short read as an int32
    // give nullopt, while a longer value yields its leading bytes.
    if (!bytes || bytes->size() < qsizetype(sizeof(Number)))
        return std::nullopt;
    Number number = 0;
    std::memcpy(&number, bytes->constData(), sizeof number);
    return number;
}

QByteArray emptyValue(OrgFieldKind kind)
{
    switch (kind) {
    case kTextListField:
        return QByteArray(1, '\0');
    case kDateField: {
        const OrgDate empty = emptyOrgDate();
        return QByteArray(reinterpret_cast<const char*>(&empty), sizeof empty);
    }
    case kNumberField:
        return bytesOf(std::int32_t(0));
    case kShortField:
        return bytesOf(std::int16_t(0));
    default:
        return QByteArray(1, '\0');
    }
}

} // namespace

COrgInsertRecord::COrgInsertRecord(std::int32_t sectionType)
    : m_sectionType(sectionType)
    , m_layout(orgInsertLayout(sectionType))
{
    // Values stand in layout order, so an index into one is an index into the other; slot() and
    // setNumberAt() depend on that.
    for (const OrgInsertValue& value : m_layout)
        m_values.push_back(emptyValue(value.kind));
    const OrgDate empty = emptyOrgDate();
    switch (sectionType) {
    case kAppointmentSection:
        // Extras are entered into the map directly, because the setters change existing values
        // only and never create one.
        m_extras[15] = bytesOf(std::int32_t(0));
        break;
    case kPlannerSection:
        setShort(15, 1);
        setShort(16, 14);
        break;
    case kAnniversarySection:
        m_extras[7] = QByteArray(reinterpret_cast<const char*>(&empty), sizeof empty);
        // The same bit as kNoRepeatBit in the calendar writer: a new anniversary does not repeat
        // until a rule clears it, even if its date is written first.
        m_extras[15] = bytesOf(std::int32_t(0x10000));
        m_extras[17] = bytesOf(std::int16_t(0));
        break;
    case kTaskSection:
        // Status 1 is a current task and priority 3 means none, so a task whose entry names
        // neither keeps these.
        setNumber(17, 1);
        setNumber(15, 3);
        break;
    case kAddressSection:
        for (const std::int32_t field : kAddressExtraFields)
            m_extras[field] = QByteArray(1, '\0');
        for (const std::int32_t field : kDateExtraFields)
            m_extras[field] = QByteArray(reinterpret_cast<const char*>(&empty), sizeof empty);
        break;
    default:
        break;
    }
}

OrgInsertRecord COrgInsertRecord::values()
{
    // Rebuilt on each call, since a setter may have replaced a value's bytes and left an older
    // pointer dangling. The memory stays owned by this object.
    m_pointers.clear();
    for (QByteArray& value : m_values)
        m_pointers.push_back(value.data());
    return m_pointers.data();
}

QByteArray* COrgInsertRecord::slot(std::int32_t field)
{
    // The const was added only for sharing the lookup, and this object is not const, so removing
    // it is allowed.
    return const_cast<QByteArray*>(std::as_const(*this).slot(field));
}

const QByteArray* COrgInsertRecord::slot(std::int32_t field) const
{
    // The layout is searched first, so a field present in both places resolves to the insert
    // record's value and not to the extra.
    for (std::size_t index = 0; index < m_layout.size(); ++index) {
        if (m_layout[index].field == field)
            return &m_values[index];
    }
    const auto extra = m_extras.find(field);
    return extra == m_extras.end() ? nullptr : &extra->second;
}

const QByteArray* COrgInsertRecord::extra(std::int32_t field) const
{
    const auto found = m_extras.find(field);
    return found == m_extras.end() ? nullptr : &found->second;
}

void COrgInsertRecord::setBytes(std::int32_t field, QByteArray bytes)
{
    // A field that this section has in neither place is ignored silently.
    if (QByteArray* value = slot(field))
        *value = std::move(bytes);
}

void COrgInsertRecord::setText(std::int32_t field, const QString& text)
{
    setBytes(field, TextValue(text));
}

void COrgInsertRecord::setList(std::int32_t field, const QStringList& texts)
{
    setBytes(field, ListValue(texts));
}

void COrgInsertRecord::setDate(std::int32_t field, const OrgDate& date)
{
    setBytes(field, QByteArray(reinterpret_cast<const char*>(&date), sizeof date));
}

void COrgInsertRecord::setNumber(std::int32_t field, std::int32_t number)
{
    setBytes(field, bytesOf(number));
}

void COrgInsertRecord::setShort(std::int32_t field, std::int16_t number)
{
    setBytes(field, bytesOf(number));
}

// Takes an index into the layout, not a field number; one past the end is ignored.
void COrgInsertRecord::setNumberAt(std::size_t position, std::int32_t number)
{
    if (position < m_values.size())
        m_values[position] = bytesOf(number);
}

std::optional<QString> COrgInsertRecord::text(std::int32_t field) const
{
    const QByteArray* value = slot(field);
    if (!value)
        return std::nullopt;
    // The text ends at the first zero byte, so a default value reads as an empty string and not as
    // nullopt.
    return platform::fromSystemCodePage(value->constData());
}

std::optional<OrgDate> COrgInsertRecord::date(std::int32_t field) const
{
    const QByteArray* value = slot(field);
    // Only missing or short bytes give nullopt. An empty date is still returned as a value, so
    // callers must test for it separately.
    if (!value || value->size() < qsizetype(sizeof(OrgDate)))
        return std::nullopt;
    OrgDate date{};
    std::memcpy(&date, value->constData(), sizeof date);
    return date;
}

std::optional<std::int32_t> COrgInsertRecord::number(std::int32_t field) const
{
    return numberOf<std::int32_t>(slot(field));
}

std::optional<std::int16_t> COrgInsertRecord::shortNumber(std::int32_t field) const
{
    return numberOf<std::int16_t>(slot(field));
}

void CRecordTarget::noteLetters(const QString& text) const
{
    // Once set, the flag stays set for the target's life, and later texts are no longer checked.
    if (!m_replacedLetters && !platform::fitsSystemCodePage(text))
        m_replacedLetters = true;
}

void CRecordTarget::setText(std::int32_t field, const QString& text) const
{
    noteLetters(text);
    // Each constructor sets either the buffer or the fields, so a null buffer means that the
    // fields and the record handle are in use.
    if (m_buffer)
        m_buffer->setText(field, text);
    else
        m_fields->setText(m_record, field, text);
}

void CRecordTarget::setList(std::int32_t field, const QStringList& texts) const
{
    for (const QString& text : texts)
        noteLetters(text);
    if (m_buffer)
        m_buffer->setList(field, texts);
    else
        m_fields->setList(m_record, field, texts);
}

void CRecordTarget::setDate(std::int32_t field, const OrgDate& date) const
{
    if (m_buffer)
        m_buffer->setDate(field, date);
    else
        m_fields->setDate(m_record, field, date);
}

void CRecordTarget::setNumber(std::int32_t field, std::int32_t number) const
{
    if (m_buffer)
        m_buffer->setNumber(field, number);
    else
        m_fields->setNumber(m_record, field, number);
}

// Short fields need this setter and not setNumber(), which would store 4 bytes in the buffer
// instead of 2.
void CRecordTarget::setShort(std::int32_t field, std::int16_t number) const
{
    if (m_buffer)
        m_buffer->setShort(field, number);
    else
        m_fields->setShort(m_record, field, number);
}

std::optional<QString> CRecordTarget::text(std::int32_t field) const
{
    return m_buffer ? m_buffer->text(field) : m_fields->text(m_record, field);
}

std::optional<OrgDate> CRecordTarget::date(std::int32_t field) const
{
    return m_buffer ? m_buffer->date(field) : m_fields->date(m_record, field);
}

std::optional<std::int32_t> CRecordTarget::number(std::int32_t field) const
{
    return m_buffer ? m_buffer->number(field) : m_fields->number(m_record, field);
}

} // namespace org50
