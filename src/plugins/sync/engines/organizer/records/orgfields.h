#pragma once

// Reading and writing the fields of open Organizer records, with texts in the system code page.

#include "organizer/orgapilibrary.h"

#include <QString>
#include <QStringList>

#include <cstddef>
#include <cstdint>
#include <optional>

namespace org50 {

class COrgFields
{
public:
    explicit COrgFields(const organizer::COrgApiLibrary& api)
        : m_api(api)
    {}

    const organizer::COrgApiLibrary& api() const { return m_api; }

    bool has(organizer::OrgHandle record, std::int32_t field) const;
    std::optional<organizer::OrgUniqueId> uniqueId(organizer::OrgHandle record) const;
    std::optional<QString> text(organizer::OrgHandle record, std::int32_t field) const;
    /// The first text of a text list.
    std::optional<QString> firstOfList(organizer::OrgHandle record, std::int32_t field) const;
    std::optional<organizer::OrgDate> date(organizer::OrgHandle record, std::int32_t field) const;
    std::optional<std::int32_t> number(organizer::OrgHandle record, std::int32_t field) const;
    std::optional<std::int16_t> shortNumber(organizer::OrgHandle record, std::int32_t field) const;
    /// The field's bytes as `OrgAPIFieldGetSize` measures them, or its text's length without
    /// that entry point.
    std::optional<QByteArray> textBytes(organizer::OrgHandle record, std::int32_t field) const;

    void setText(organizer::OrgHandle record, std::int32_t field, const QString& text) const;
    void setList(organizer::OrgHandle record, std::int32_t field, const QStringList& texts) const;
    void setDate(organizer::OrgHandle record, std::int32_t field,
                 const organizer::OrgDate& date) const;
    void setNumber(organizer::OrgHandle record, std::int32_t field, std::int32_t number) const;
    void setShort(organizer::OrgHandle record, std::int32_t field, std::int16_t number) const;
    /// The text's bytes with `size` as given (-1 for a zero-ended text).
    void setTextBytes(organizer::OrgHandle record, std::int32_t field, const QByteArray& bytes,
                      std::int32_t size) const;

    /// How many field writes the file did not take so far. `OrgAPIFieldUpdate` answers
    /// nothing, so a write counts as not taken when the field reads back as it was before and
    /// not as what was written; a file that is full or held by another program changes nothing.
    std::size_t refusedWrites() const { return m_refusedWrites; }

private:
    const void* value(organizer::OrgHandle record, std::int32_t field) const;
    /// The field's value measured as an update of that size gives it.
    std::optional<QByteArray> storedBytes(organizer::OrgHandle record, std::int32_t field,
                                          std::int32_t size) const;
    void update(organizer::OrgHandle record, std::int32_t field, std::int32_t size,
                const void* value) const;

    const organizer::COrgApiLibrary& m_api;
    mutable std::size_t m_refusedWrites = 0;
};

/// The zero-ended bytes of a text, and of a text list of one or more texts.
QByteArray TextValue(const QString& text);
QByteArray ListValue(const QStringList& texts);

} // namespace org50
