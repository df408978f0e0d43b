#pragma once

// One address book contact between the address book's properties and a vCard entry. An empty
// text leaves the stored property alone; a text of one blank asks for it to be removed.

#include "mapi/api/types.h"

#include <QByteArray>
#include <QMap>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <memory>
#include <vector>

namespace wadrb {

/// The text that asks for a stored property to be removed.
inline const QString kRemoved = QStringLiteral(" ");

class CContact
{
public:
    /// Empties every field but the identifier.
    void Clear();
    /// The number of property values that an insert or amend needs; kept in `propertyCount`.
    std::int32_t CountProps();

    QByteArray identifier;
    std::int32_t propertyCount = 0;
    std::int32_t defaultEmailIndex = 0;
    QString created;
    QString modified;
    QString displayName;
    QString email;
    QString comment;
    QString givenName;
    QString businessPhone;
    QString homePhone;
    QString surname;
    QString company;
    QString title;
    QString department;
    QString officeLocation;
    QString mobilePhone;
    QString pager;
    QString businessFax;
    QString homeFax;
    QString businessCountry;
    QString businessCity;
    QString businessState;
    QString businessStreet;
    QString businessPostalCode;
    QString birthday;
    QString middleName;
    QString prefix;
    QString spouse;
    QString businessHomePage;
    QString personalHomePage;
    QString homeCity;
    QString homeCountry;
    QString homePostalCode;
    QString homeState;
    QString homeStreet;
    QStringList emailAddresses;
    /// The further addresses that an entry gives as EMAIL;2 to EMAIL;4, by that number; the
    /// removal blank removes one. They go into the address list after the default address.
    QMap<int, QString> furtherEmails;
    QString phoneticGivenName;
    QString phoneticSurname;
    QString anniversary;
    QStringList children;
    QString nickname;
    bool childrenRemoved = false;
};

using ContactArray = std::vector<std::unique_ptr<CContact>>;

/// A text field and its Unicode property tag, for the fields that are plain texts.
struct TextField
{
    mapi::ULONG tag;
    QString CContact::*field;
};

/// The plain text fields in the order of their properties.
const std::vector<TextField>& TextFields();
/// Whether the property of that identifier is one of them.
bool IsTextField(mapi::ULONG id);

/// A field that holds a value: not empty and not the removal blank.
inline bool HasValue(const QString& text)
{
    return !text.isEmpty() && text != kRemoved;
}

} // namespace wadrb
