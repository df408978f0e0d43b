#pragma once

#include "phone/api/items.h"

#include <QString>

/// A postal address: seven parts, kept as they were given.
class CPostalAddress
{
public:
    CPostalAddress() = default;
    CPostalAddress(const QString& poBox, const QString& street, const QString& postalCode,
                   const QString& city, const QString& state, const QString& country,
                   const QString& extension);
    /// Empty unless the record's size is right; a null part stays empty.
    explicit CPostalAddress(const phone::PostalAddressRecord& record);
    virtual ~CPostalAddress() = default;
    CPostalAddress(const CPostalAddress&) = default;
    CPostalAddress& operator=(const CPostalAddress&) = default;

    // Trimmed at both ends, except the street, which keeps its lines and their indentation unless
    // it is blank.
    QString poBox() const { return m_poBox.trimmed(); }
    QString street() const;
    QString postalCode() const { return m_postalCode.trimmed(); }
    QString city() const { return m_city.trimmed(); }
    QString state() const { return m_state.trimmed(); }
    QString country() const { return m_country.trimmed(); }
    QString extension() const { return m_extension.trimmed(); }

    /// All seven stored parts are empty; a blank part counts as filled.
    bool isEmpty() const;

    /// Sets the size and points each part at a new copy, which the caller frees. Pointers that
    /// the record held are overwritten.
    void toRecord(phone::PostalAddressRecord& record) const;

    /// The address as the user reads it, in the order of the default locale, on several lines or
    /// on one.
    QString toText(bool multiLine) const;

    bool operator==(const CPostalAddress&) const = default;

private:
    QString m_poBox;
    QString m_street;
    QString m_postalCode;
    QString m_city;
    QString m_state;
    QString m_country;
    QString m_extension;
};
