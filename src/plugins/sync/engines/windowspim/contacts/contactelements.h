#pragma once

// The names of a contact's collection elements, as the conversions in both directions find them.

#include "wincontacts/contacts.h"

#include "syncmodel/results.h"

#include <QString>
#include <QStringList>

#include <array>
#include <utility>

namespace windowspim {

/// The collections and elements that the conversions name themselves.
inline const QString kNameCollection = u"NameCollection"_qs;
inline const QString kNameElement = u"/Name"_qs;
inline const QString kPositionCollection = u"PositionCollection"_qs;
inline const QString kPositionElement = u"/Position"_qs;
inline const QString kEmailCollection = u"EmailAddressCollection"_qs;
inline const QString kAddressPart = u"/Address"_qs;
inline const QString kUrlCollection = u"UrlCollection"_qs;
inline const QString kInstantMessagingCollection = u"IMAddressCollection"_qs;
inline const QString kValuePart = u"/Value"_qs;

/// The fields of an ADR value and the parts of an address element they are kept in; the
/// extended address (field 2) has none.
inline constexpr std::array<std::pair<int, const char16_t*>, 6> kAddressParts = {{
    {0, u"/POBox"},
    {2, u"/Street"},
    {3, u"/Locality"},
    {4, u"/Region"},
    {5, u"/PostalCode"},
    {6, u"/Country"},
}};

/// The names that the contact lists for the collection: its elements with every one of the
/// labels, or, with no labels, every value of every element. `result` gets the listing's answer.
QStringList ElementNames(wincontacts::IContactProperties* properties, const QString& collection,
                         const QStringList& labels, syncmodel::HRESULT* result = nullptr);
/// The elements with every one of the labels that have none of the others: the mobile numbers
/// that are neither business nor personal ones.
QStringList ElementsWithout(wincontacts::IContactProperties* properties, const QString& collection,
                            const QStringList& labels, const QStringList& others,
                            syncmodel::HRESULT* result = nullptr);
/// The first of them, or an empty text.
QString FirstElement(wincontacts::IContactProperties* properties, const QString& collection,
                     const QStringList& labels);
/// The labels that give an e-mail or web address its kind: WORK and HOME.
inline const QString kBusinessLabel = u"Business"_qs;
inline const QString kPersonalLabel = u"Personal"_qs;
inline const QString kPreferredLabel = u"Preferred"_qs;
/// The labels of a preferred number that is neither a business nor a personal one: the phone's
/// TEL;PREF.
inline const QStringList kPreferredNumberLabels = {kPreferredLabel, u"Voice"_qs};
/// The label of a number of no kind, the phone's TEL, which is the only one such a number has.
inline const QString kVoiceLabel = u"Voice"_qs;
/// The label of a mobile number, which a business or personal one has beside its own.
inline const QString kCellularLabel = u"Cellular"_qs;

/// The elements of a collection labelled neither "Business" nor "Personal", in their order with
/// a "Preferred" one first: the general addresses. `result` gets the listing's answer.
QStringList GeneralElements(wincontacts::IContactProperties* properties, const QString& collection,
                            syncmodel::HRESULT* result = nullptr);
/// Every element of a collection that holds a value, in the contact's order, whatever its labels.
QStringList EveryElement(wincontacts::IContactProperties* properties, const QString& collection,
                         syncmodel::HRESULT* result = nullptr);
/// The element that a name of ElementNames without labels lies in: "EmailAddressCollection/
/// EmailAddress[2]" of "EmailAddressCollection/EmailAddress[2]/Address".
QString ElementOf(const QString& name);
/// The first element of a collection that has no labels to choose by: "NameCollection/Name[1]"
/// from "NameCollection" and "/Name".
QString FirstNumberedElement(const QString& collection, const QString& element);
/// The properties of the contact; null when it has none.
wincontacts::IContactProperties* PropertiesOf(wincontacts::IContact* contact);

} // namespace windowspim
