/*
 * Stores a contact's fields in four containers, one for each category, keyed by sub-type. Personal
 * data holds one field for each sub-type; numbers, addresses and general data may hold several, of
 * which GetField returns the first. Setters treat an empty value as a removal, so a cleared field
 * is absent and not blank. The name, phone and picture methods are built on these stores and add
 * the fallbacks and the order of the parts.
 */
#include "rostik/model/contact/contactitem.h"

#include "corbane/contacts/contactmanager.h"
#include "rostik/common/helpers.h"

using namespace phone::field;

namespace {

constexpr std::uint32_t kPersonal = phone::kCategoryPersonal;
constexpr std::uint32_t kNumber = phone::kCategoryNumber;
constexpr std::uint32_t kAddress = phone::kCategoryAddress;
constexpr std::uint32_t kGeneral = phone::kCategoryGeneral;

// Both ends are included, so this relies on the postal sub-types having consecutive values from
// kGeneralAddress to kHomeAddress.
bool isPostalAddress(std::uint32_t subType)
{
    return subType >= kGeneralAddress && subType <= kHomeAddress;
}

// Empty parts leave double blanks, which simplified reduces to one: "Ann", "" and "Lee" give "Ann
// Lee". It also trims the ends and collapses runs of blanks inside a part.
QString joinedSimplified(const QStringList& parts)
{
    return parts.join(u' ').simplified();
}

} // namespace

const CContactItem::Fields* CContactItem::fields(std::uint32_t category) const
{
    // The lookup merely picks a member's address and changes nothing, and the pointer is const
    // again on return.
    return const_cast<CContactItem*>(this)->mutableFields(category);
}

// Null for an unknown category and also for personal data, which callers must handle first because
// its container is of another kind.
CContactItem::Fields* CContactItem::mutableFields(std::uint32_t category)
{
    switch (category) {
    case kNumber:
        return &m_numbers;
    case kAddress:
        return &m_addresses;
    case kGeneral:
        return &m_general;
    default:
        return nullptr;
    }
}

// A missing field or unknown category gives a default CDataItem, so callers need no check for
// presence before they read a value.
CDataItem CContactItem::GetField(std::uint32_t category, std::uint32_t subType) const
{
    if (category == kPersonal) {
        const auto found = m_personal.find(subType);
        return found == m_personal.end() ? CDataItem() : found->second;
    }
    const Fields* store = fields(category);
    if (!store)
        return {};
    const auto found = store->find(subType); // the first of equal keys
    return found == store->end() ? CDataItem() : found->second;
}

// Further fields of the same sub-type keep their values and their places; just the one that
// GetField would return is changed.
void CContactItem::replaceFirst(Fields& store, const CDataItem& field)
{
    if (const auto found = store.find(field.subType()); found != store.end())
        found->second = field;
    else
        store.emplace(field.subType(), field); // after the others of its sub-type
}

void CContactItem::SetField(std::uint32_t category, std::uint32_t subType, const QString& text)
{
    if (text.isEmpty()) {
        RemoveField(category, subType);
        return;
    }
    const CDataItem field(0, category, subType, text);
    if (category == kPersonal) {
        m_personal.insert_or_assign(subType, field);
        return;
    }
    // Text for an unknown category is dropped silently.
    Fields* store = mutableFields(category);
    if (!store)
        return;
    // This must be asked before replaceFirst, after which the sub-type is always present.
    const bool replaces = store->contains(subType);
    replaceFirst(*store, field);
    // The entry under kDefaultNumber repeats the number of the sub-type in m_defaultNumberSubType,
    // so changing that number has to change the copy as well. A number newly added under the
    // sub-type leaves the copy alone.
    if (category == kNumber && replaces && m_defaultNumberSubType == subType)
        followDefaultNumber(text);
}

// Updates an existing default entry and never creates one.
void CContactItem::followDefaultNumber(const QString& number)
{
    if (const auto entry = m_numbers.find(kDefaultNumber); entry != m_numbers.end())
        entry->second = CDataItem(0, kNumber, kDefaultNumber, number);
}

// General data loses every field of the sub-type, but numbers and addresses lose just the first.
// With two numbers under one sub-type, GetField returns the second one after a removal.
void CContactItem::RemoveField(std::uint32_t category, std::uint32_t subType)
{
    if (category == kPersonal) {
        m_personal.erase(subType);
    } else if (category == kGeneral) {
        m_general.erase(subType);
    } else if (Fields* store = mutableFields(category)) {
        if (const auto found = store->find(subType); found != store->end())
            store->erase(found);
    }
}

void CContactItem::SetPostalAddress(std::uint32_t subType, const CPostalAddress& address)
{
    if (address.isEmpty()) {
        RemoveField(kAddress, subType);
        return;
    }
    // A filled address is stored only under a postal sub-type; for others the call does nothing.
    if (isPostalAddress(subType))
        replaceFirst(m_addresses, CDataItem(0, kAddress, subType, address));
}

void CContactItem::SetPostalAddressParts(std::uint32_t subType, const QString& poBox,
                                         const QString& extension, const QString& street,
                                         const QString& city, const QString& state,
                                         const QString& postalCode, const QString& country)
{
    // The constructor takes the parts in another order, with the extension last. All are strings,
    // so the compiler would not notice a swap.
    SetPostalAddress(subType,
                     CPostalAddress(poBox, street, postalCode, city, state, country, extension));
}

void CContactItem::GetPostalAddressParts(std::uint32_t subType, QString& poBox, QString& extension,
                                         QString& street, QString& city, QString& state,
                                         QString& postalCode, QString& country) const
{
    // For a sub-type that is not postal, an empty address is used, so all seven outputs are
    // overwritten in either case.
    const CPostalAddress address =
        isPostalAddress(subType) ? GetField(kAddress, subType).postalAddress() : CPostalAddress();
    poBox = address.poBox();
    extension = address.extension();
    street = address.street();
    city = address.city();
    state = address.state();
    postalCode = address.postalCode();
    country = address.country();
}

// GetName steps in only when the first name is missing too. A contact with just a first name keeps
// an empty last name.
QString CContactItem::GetLastName() const
{
    const QString last = text(kPersonal, kLastName);
    if (last.isEmpty() && GetFirstName().isEmpty())
        return GetName();
    return last;
}

CCaDate CContactItem::GetBirthday() const
{
    return GetField(kPersonal, kBirthday).date();
}

void CContactItem::SetBirthday(const QDate& date)
{
    const CDataItem field(0, kPersonal, kBirthday, date);
    // The check is on the converted date, so an invalid QDate removes the birthday.
    if (field.date().isEmpty())
        m_personal.erase(kBirthday);
    else
        m_personal.insert_or_assign(kBirthday, field);
}

void CContactItem::SetBirthdayText(const QString& text)
{
    // Text that is not an ISO date, such as an empty one, leaves the present birthday untouched,
    // unlike an invalid date given to SetBirthday.
    if (const QDate date = QDate::fromString(text, Qt::ISODate); date.isValid())
        SetBirthday(date);
}

QPixmap CContactItem::GetThumbnail() const
{
    QPixmap pixmap;
    const QByteArray bytes = GetField(kPersonal, kThumbnail).picture().bytes();
    // The format is detected from the bytes; if they cannot be decoded, the pixmap stays null, as
    // it does without a picture.
    if (!bytes.isEmpty())
        pixmap.loadFromData(bytes);
    return pixmap;
}

void CContactItem::SetThumbnail(const QPixmap& pixmap)
{
    if (pixmap.isNull())
        m_personal.erase(kThumbnail);
    else
        m_personal.insert_or_assign(kThumbnail,
                                    CDataItem(0, kPersonal, kThumbnail, CPicture(pixmap)));
}

QString CContactItem::GetGeneralPhone() const
{
    const QString general = text(kNumber, kGeneralPhone);
    return general.isEmpty() ? text(kNumber, kPreferredPhone) : general;
}

QString CContactItem::GetDisplayName() const
{
    const QString first = GetFirstName();
    const QString last = GetLastName();
    // When the first name is empty, GetLastName may already have supplied GetName, so the fallback
    // reaches the display name too.
    return joinedSimplified(CContactManager::GetNameOrder() ? QStringList{first, last}
                                                            : QStringList{last, first});
}

QString CContactItem::GetFullName() const
{
    const bool firstFirst = CContactManager::GetNameOrder();
    const QString x = firstFirst ? GetFirstName() : GetLastName();
    const QString y = firstFirst ? GetLastName() : GetFirstName();
    // Only first and last name trade places: "Dr", "Ann", "May" and "Lee" give "Dr Ann May Lee" or
    // "Dr Lee May Ann".
    return joinedSimplified({GetTitle(), x, GetMiddleName(), y, GetSuffix()});
}

QString CContactItem::GetPronunciation() const
{
    const QString first = GetFirstNamePronunciation();
    const QString last = GetLastNamePronunciation();
    return first + (first.isEmpty() || last.isEmpty() ? QString() : u" "_qs) + last;
}

QString CContactItem::GetPreferredPhone() const
{
    // Home comes before business and general, as in the mobile and e-mail versions below.
    // GetGeneralPhone brings its own fallback to kPreferredPhone.
    return rostik::preferredValue(GetHomePhone(), GetBusinessPhone(), GetGeneralPhone(), nullptr);
}

QString CContactItem::GetPreferredMobile() const
{
    return rostik::preferredValue(GetHomeMobile(), GetBusinessMobile(), GetGeneralMobile(),
                                  nullptr);
}

QString CContactItem::GetPreferredEmail() const
{
    return rostik::preferredValue(GetHomeEmail(), GetBusinessEmail(), GetGeneralEmail(), nullptr);
}

QStringList CContactItem::GetAllNumbers() const
{
    QStringList numbers;
    // A number that stands under two of these labels is listed twice.
    for (const QString& number : {GetGeneralPhone(), GetHomePhone(), GetBusinessPhone(),
                                  GetGeneralMobile(), GetHomeMobile(), GetBusinessMobile()}) {
        if (!number.isEmpty())
            numbers.append(number);
    }
    return numbers;
}

void CContactItem::UpdateFormattedName()
{
    // A contact without a formatted name does not gain one here. If the full name has become
    // empty, SetField removes the field.
    if (!text(kPersonal, kFormattedName).isEmpty())
        SetField(kPersonal, kFormattedName, GetFullName());
}

bool CContactItem::IsEmpty() const
{
    // The uid does not count, so a contact that has nothing else is empty.
    return m_personal.empty() && m_numbers.empty() && m_addresses.empty() && m_general.empty();
}

void CContactItem::Clear()
{
    m_uid.clear();
    m_personal.clear();
    m_numbers.clear();
    m_addresses.clear();
    m_general.clear();
}
