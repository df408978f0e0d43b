#pragma once

// A new Organizer record before it is inserted: the values of its section's insert record, each
// a value of its own, and the extra values that are written into the record after the insert.
// Values are addressed by the field they fill.

#include "sync/engines/organizer/records/orgfields.h"

#include "organizer/insertlayout.h"
#include "organizer/orgapi.h"

#include "syncmodel/vobject/aalarm.h"

#include <QByteArray>
#include <QString>

#include <cstdint>
#include <map>
#include <optional>
#include <vector>

namespace org50 {

class COrgInsertRecord
{
public:
    /// A buffer with the values of a new record of the section type.
    explicit COrgInsertRecord(std::int32_t sectionType);

    std::int32_t sectionType() const { return m_sectionType; }
    /// The insert record, valid until the next change of a value.
    organizer::OrgInsertRecord values();

    void setText(std::int32_t field, const QString& text);
    void setList(std::int32_t field, const QStringList& texts);
    void setDate(std::int32_t field, const organizer::OrgDate& date);
    void setNumber(std::int32_t field, std::int32_t number);
    void setShort(std::int32_t field, std::int16_t number);
    /// A value of the insert record that fills no field.
    void setNumberAt(std::size_t position, std::int32_t number);

    std::optional<QString> text(std::int32_t field) const;
    std::optional<organizer::OrgDate> date(std::int32_t field) const;
    std::optional<std::int32_t> number(std::int32_t field) const;
    std::optional<std::int16_t> shortNumber(std::int32_t field) const;
    /// The bytes of an extra value, which the insert record does not carry.
    const QByteArray* extra(std::int32_t field) const;

    /// The second copies of an appointment's start and end.
    organizer::OrgDate startCopy = organizer::emptyOrgDate();
    organizer::OrgDate endCopy = organizer::emptyOrgDate();

private:
    QByteArray* slot(std::int32_t field);
    const QByteArray* slot(std::int32_t field) const;
    void setBytes(std::int32_t field, QByteArray bytes);

    std::int32_t m_sectionType;
    std::span<const organizer::OrgInsertValue> m_layout;
    std::vector<QByteArray> m_values;
    std::vector<void*> m_pointers;
    std::map<std::int32_t, QByteArray> m_extras;
};

/// Where a writer stores: an open record, each value at once, or a new-record buffer.
class CRecordTarget
{
public:
    CRecordTarget(const COrgFields& fields, organizer::OrgHandle record)
        : m_fields(&fields)
        , m_record(record)
    {}
    explicit CRecordTarget(COrgInsertRecord& buffer)
        : m_buffer(&buffer)
    {}

    organizer::OrgHandle record() const { return m_record; }
    COrgInsertRecord* buffer() const { return m_buffer; }
    const COrgFields* fields() const { return m_fields; }

    void setText(std::int32_t field, const QString& text) const;
    void setList(std::int32_t field, const QStringList& texts) const;
    void setDate(std::int32_t field, const organizer::OrgDate& date) const;
    void setNumber(std::int32_t field, std::int32_t number) const;
    void setShort(std::int32_t field, std::int16_t number) const;
    std::optional<QString> text(std::int32_t field) const;
    std::optional<organizer::OrgDate> date(std::int32_t field) const;
    std::optional<std::int32_t> number(std::int32_t field) const;
    /// Whether a text held letters that the file's code page lacks, written as "?".
    bool replacedLetters() const { return m_replacedLetters; }

private:
    void noteLetters(const QString& text) const;

    const COrgFields* m_fields = nullptr;
    organizer::OrgHandle m_record = 0;
    COrgInsertRecord* m_buffer = nullptr;
    // Noted by the setters, which change the record and not the target.
    mutable bool m_replacedLetters = false;
};

} // namespace org50
