#pragma once

#include "phone/api/items.h"
#include "rostik/model/contact/cadate.h"
#include "rostik/model/contact/imppidentity.h"
#include "rostik/model/contact/picture.h"
#include "rostik/model/contact/postaladdress.h"

#include <QDate>

#include <cstdint>

/// One field of a contact. Its sub-type decides which of the values is meaningful.
class CDataItem
{
public:
    CDataItem() = default;
    CDataItem(std::uint32_t source, std::uint32_t category, std::uint32_t subType,
              const QString& text);
    CDataItem(std::uint32_t source, std::uint32_t category, std::uint32_t subType,
              const CPostalAddress& address);
    CDataItem(std::uint32_t source, std::uint32_t category, std::uint32_t subType,
              const CPicture& picture);
    /// A null date gives an empty one.
    CDataItem(std::uint32_t source, std::uint32_t category, std::uint32_t subType,
              const QDate& date);
    /// A field as the phone's library gave it; an empty one for a record of the wrong size.
    explicit CDataItem(const phone::CA_FIELD_RECORD& record);
    virtual ~CDataItem() = default;
    CDataItem(const CDataItem&) = default;
    CDataItem& operator=(const CDataItem&) = default;

    std::uint32_t source() const { return m_source; }
    std::uint32_t category() const { return m_category; }
    std::uint32_t subType() const { return m_subType; }
    const QString& text() const { return m_text; }
    const CPostalAddress& postalAddress() const { return m_address; }
    const CCaDate& date() const { return m_date; }
    const CPicture& picture() const { return m_picture; }
    std::uintptr_t rawValue() const { return m_rawValue; }
    const CImppIdentity& identity() const { return m_identity; }

    /// Fills `record` with new copies of the value, which `releaseFieldRecord` frees.
    void toFieldRecord(phone::CA_FIELD_RECORD& record) const;
    static void releaseFieldRecord(phone::CA_FIELD_RECORD& record);

private:
    void readValue(const phone::FieldValue& value);

    std::uint32_t m_source = 0;
    std::uint32_t m_category = 0;
    std::uint32_t m_subType = 0;
    QString m_text;
    CPostalAddress m_address;
    CCaDate m_date;
    CPicture m_picture;
    std::uintptr_t m_rawValue = 0;
    CImppIdentity m_identity;
};
