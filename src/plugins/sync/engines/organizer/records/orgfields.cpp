/*
 * Moves single field values between an open record and Qt or plain types. The readers start from
 * `value()`, whose null answer means that the field is absent and comes out as an empty optional.
 * The setters turn their value into bytes and a size, and all end in `update()`, which reads the
 * field before and after the library call. What it finds there feeds the one piece of state that
 * changes, the count of refused writes.
 */
#include "orgfields.h"

#include "platform/codepage.h"

#include <algorithm>
#include <cstring>

namespace org50 {

using namespace organizer;

QByteArray TextValue(const QString& text)
{
    QByteArray bytes = platform::toSystemCodePage(text);
    // The text ends at its first zero, so bytes after one inside it would be taken for another
    // entry when the value stands in a list.
    const qsizetype zero = bytes.indexOf('\0');
    if (zero >= 0)
        bytes.truncate(zero);
    bytes.append('\0');
    return bytes;
}

QByteArray ListValue(const QStringList& texts)
{
    QByteArray bytes;
    for (const QString& text : texts) {
        // An empty text would put a second zero after the one before it and so end the list early.
        // "a", "", "b" becomes a, 0, b, 0, 0; an empty list is a single zero.
        if (!text.isEmpty())
            bytes += TextValue(text);
    }
    bytes.append('\0');
    return bytes;
}

const void* COrgFields::value(OrgHandle record, std::int32_t field) const
{
    return m_api.get<OrgFunction::FieldGet>()(record, field);
}

bool COrgFields::has(OrgHandle record, std::int32_t field) const
{
    return value(record, field) != nullptr;
}

std::optional<OrgUniqueId> COrgFields::uniqueId(OrgHandle record) const
{
    const void* bytes = value(record, 0);
    if (!bytes)
        return std::nullopt;
    OrgUniqueId id{};
    // Copying the bytes asks nothing of the alignment of the library's pointer; the date and
    // number readers do the same.
    std::memcpy(&id, bytes, sizeof id);
    return id;
}

std::optional<QString> COrgFields::text(OrgHandle record, std::int32_t field) const
{
    const void* bytes = value(record, field);
    if (!bytes)
        return std::nullopt;
    return platform::fromSystemCodePage(static_cast<const char*>(bytes));
}

std::optional<QString> COrgFields::firstOfList(OrgHandle record, std::int32_t field) const
{
    // A list begins with its first text and that text's zero, so reading the field as one text
    // stops there.
    return text(record, field);
}

std::optional<OrgDate> COrgFields::date(OrgHandle record, std::int32_t field) const
{
    const void* bytes = value(record, field);
    if (!bytes)
        return std::nullopt;
    OrgDate date{};
    std::memcpy(&date, bytes, sizeof date);
    return date;
}

std::optional<std::int32_t> COrgFields::number(OrgHandle record, std::int32_t field) const
{
    const void* bytes = value(record, field);
    if (!bytes)
        return std::nullopt;
    std::int32_t number = 0;
    std::memcpy(&number, bytes, sizeof number);
    return number;
}

std::optional<std::int16_t> COrgFields::shortNumber(OrgHandle record, std::int32_t field) const
{
    const void* bytes = value(record, field);
    if (!bytes)
        return std::nullopt;
    std::int16_t number = 0;
    std::memcpy(&number, bytes, sizeof number);
    return number;
}

std::optional<QByteArray> COrgFields::textBytes(OrgHandle record, std::int32_t field) const
{
    const char* bytes = static_cast<const char*>(value(record, field));
    if (!bytes)
        return std::nullopt;
    const std::int32_t size = m_api.has(OrgFunction::FieldGetSize)
                                  ? m_api.get<OrgFunction::FieldGetSize>()(record, field)
                                  : std::int32_t(std::strlen(bytes));
    // QByteArray takes a negative length as "up to the zero", so such a size is raised to 0 and
    // gives empty bytes.
    return QByteArray(bytes, std::max(0, size));
}

namespace {

/// The bytes that an update hands over: a zero-ended text up to its zero, else `size` bytes.
QByteArray updateBytes(std::int32_t size, const void* value)
{
    const char* bytes = static_cast<const char*>(value);
    return size == kTextSize ? QByteArray(bytes) : QByteArray(bytes, std::max(0, size));
}

} // namespace

std::optional<QByteArray> COrgFields::storedBytes(OrgHandle record, std::int32_t field,
                                                  std::int32_t size) const
{
    // A text is compared up to its zero alone, as `updateBytes` measures it, so that both sides of
    // the comparison in `update()` have the same extent.
    if (size != kTextSize)
        return textBytes(record, field);
    const void* bytes = value(record, field);
    if (!bytes)
        return std::nullopt;
    return QByteArray(static_cast<const char*>(bytes));
}

void COrgFields::update(OrgHandle record, std::int32_t field, std::int32_t size,
                        const void* value) const
{
    // This must be read before the library call, since the old value is the only measure of a
    // refusal. "A" that stays "A" after writing "B" counts; writing "A" over "A" does not, nor
    // does writing an empty text to a field that stays absent.
    const std::optional<QByteArray> before = storedBytes(record, field, size);
    m_api.get<OrgFunction::FieldUpdate>()(record, field, size, value);
    const std::optional<QByteArray> after = storedBytes(record, field, size);
    // The library may store a value in a form of its own, and an empty one as no field, so only
    // a field that kept its old value counts as a write that was not taken.
    if (after == before && after.value_or(QByteArray()) != updateBytes(size, value))
        ++m_refusedWrites;
}

void COrgFields::setTextBytes(OrgHandle record, std::int32_t field, const QByteArray& bytes,
                              std::int32_t size) const
{
    update(record, field, size, bytes.constData());
}

void COrgFields::setText(OrgHandle record, std::int32_t field, const QString& text) const
{
    setTextBytes(record, field, TextValue(text), kTextSize);
}

void COrgFields::setList(OrgHandle record, std::int32_t field, const QStringList& texts) const
{
    const QByteArray bytes = ListValue(texts);
    // The size is given in full, closing zero included, because a zero-ended text would stop after
    // the first entry.
    setTextBytes(record, field, bytes, std::int32_t(bytes.size()));
}

void COrgFields::setDate(OrgHandle record, std::int32_t field, const OrgDate& date) const
{
    update(record, field, kDateSize, &date);
}

void COrgFields::setNumber(OrgHandle record, std::int32_t field, std::int32_t number) const
{
    update(record, field, kNumberSize, &number);
}

void COrgFields::setShort(OrgHandle record, std::int32_t field, std::int16_t number) const
{
    update(record, field, kShortSize, &number);
}

} // namespace org50
