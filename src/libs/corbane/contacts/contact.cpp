/*
 * Fills a contact from a phone's record and answers questions about its names, numbers and e-mail
 * addresses. `FromStruct` empties the object, sorts the record's fields into members with the help
 * of the address kind tables, and settles uid and vCard; the getters then work on those members.
 * Numbers and e-mail addresses stay in two lists, in the record's order, and the recipient mode
 * decides which of them a query sees. The static functions turn a type into an icon or label
 * without needing a contact.
 */
#include "corbane/contacts/contact.h"

#include "corbane/contacts/addresskinds.h"
#include "corbane/contacts/contactmanager.h"
#include "corbane/contacts/numbermatching.h"
#include "corbane/contacts/records.h"
#include "phone/versitconverter.h"

#include <algorithm>

namespace {

QString textOf(const phone::CA_FIELD_RECORD& field)
{
    return phone::fromWide(field.value.text);
}

QByteArray convertToVCard(const phone::CA_DATA_CONTACT& data)
{
    const auto vCard = phone::VersitConverter().toText(data);
    return vCard ? *vCard : QByteArray();
}

const corbane::AddressKind& emailKindOrGeneral(int type)
{
    // ENoEmail and unknown values fall back to the general e-mail row. That row is in the table,
    // so the second lookup is not null and can be dereferenced.
    const corbane::AddressKind* kind = corbane::emailKind(type);
    return kind ? *kind : *corbane::emailKind(CContact::EGeneralEmail);
}

} // namespace

bool CContact::FromStruct(const phone::CA_DATA_CONTACT* data, std::uint32_t uidLength,
                          const std::uint8_t* uid, const char* vcard, std::uint32_t vcardLength)
{
    // Emptied before the check, so that a rejected record leaves nothing of the previous contact
    // behind. This also resets the id, so `SetId` has to come after this call.
    clear();
    if (!data || data->size != sizeof(*data))
        return false;

    readPersonalFields(*data);
    readAddresses(*data);
    m_uid = corbane::UidToString(uidLength, uid);
    // Has to wait until all personal fields are read. A record with just the company "Bakery" gets
    // the first name "Bakery" and keeps its company name too; if there is a last name, the first
    // name stays empty.
    if (m_firstName.isEmpty() && m_lastName.isEmpty())
        m_firstName = m_companyName;
    m_vCard = vcard && vcardLength > 0 ? QByteArray(vcard, vcardLength) : convertToVCard(*data);
    return true;
}

void CContact::clear()
{
    m_id = 0;
    m_firstName.clear();
    m_lastName.clear();
    m_companyName.clear();
    m_numbers.clear();
    m_emails.clear();
    m_thumbnail = {};
    m_vCard.clear();
    m_uid.clear();
}

void CContact::readPersonalFields(const phone::CA_DATA_CONTACT& data)
{
    for (const auto& field : corbane::elements(data.personalFields, data.personalCount)) {
        if (field.category != phone::kCategoryPersonal)
            continue;

        if (field.subType == phone::field::kThumbnail) {
            // The picture record carries a size of its own to check. Bytes that QImage cannot
            // decode leave a null thumbnail.
            const phone::PictureRecord* picture = field.value.picture;
            if (picture && picture->size == sizeof(*picture))
                m_thumbnail =
                    QImage::fromData(phone::fromBytes(picture->data, picture->dataLength));
        } else if (field.subType == phone::field::kFirstName && field.value.text) {
            m_firstName = textOf(field);
        } else if (field.subType == phone::field::kLastName && field.value.text) {
            m_lastName = textOf(field);
        } else if (field.subType == phone::field::kCompany && field.value.text) {
            m_companyName = textOf(field);
        }
    }
}

void CContact::readAddresses(const phone::CA_DATA_CONTACT& data)
{
    for (const auto& field : corbane::elements(data.numberFields, data.numberCount)) {
        if (field.category != phone::kCategoryNumber)
            continue;
        // A number of unknown subtype is kept as a general phone, whereas the loop below drops an
        // address of unknown subtype.
        const corbane::AddressKind* kind = corbane::numberKindOfSubType(field.subType);
        if (const QString number = textOf(field); !number.isEmpty())
            m_numbers.append({kind ? kind->type : EGeneralPhone, number});
    }

    for (const auto& field : corbane::elements(data.addressFields, data.addressCount)) {
        const corbane::AddressKind* kind = corbane::emailKindOfSubType(field.subType);
        if (field.category != phone::kCategoryAddress || !kind)
            continue;
        if (const QString address = textOf(field); !address.isEmpty())
            m_emails.append({kind->type, address});
    }
}

QString CContact::GetName() const
{
    // Read once into a local: the order may change while a worker thread names a contact, and two
    // separate reads could then pick the same name twice.
    const bool firstNameFirst = CContactManager::GetNameOrder();
    const QString& leading = firstNameFirst ? m_firstName : m_lastName;
    const QString& trailing = firstNameFirst ? m_lastName : m_firstName;
    // A contact with one of the two names reads as that name alone, without a stray space.
    if (leading.isEmpty() || trailing.isEmpty())
        return leading + trailing;
    return leading + u' ' + trailing;
}

bool CContact::GetVCard(QByteArray& out) const
{
    if (m_vCard.isEmpty())
        return false;
    out = m_vCard;
    return true;
}

QList<QString> CContact::GetAddresses(ERecipientMode mode) const
{
    QList<QString> addresses;
    if (takesNumbers(mode)) {
        for (const SAddress& number : m_numbers)
            addresses.append(number.address);
    }
    if (takesEmails(mode)) {
        for (const SAddress& email : m_emails)
            addresses.append(email.address);
    }
    return addresses;
}

int CContact::CountNumbers(ERecipientMode mode) const
{
    // Equals the length of the list that `GetAddresses` returns for the same mode, without
    // building it.
    return static_cast<int>((takesNumbers(mode) ? m_numbers.size() : 0)
                            + (takesEmails(mode) ? m_emails.size() : 0));
}

QString CContact::GetFirstNumber(ERecipientMode mode) const
{
    // An empty list gives an empty string. With ERecipientAll the result is an e-mail address only
    // if the contact has no number, because numbers come first.
    return GetAddresses(mode).value(0);
}

QString CContact::GetDefaultNumber() const
{
    // The order here is the priority, whatever the order in the record: a home mobile stored
    // before a general mobile still loses to it. Without any of these types the first number is
    // taken whatever its kind, so it may be a fax or a pager.
    for (const ENumber type : {EPreferred, EGeneralMobile, EHomeMobile, EBusinessMobile}) {
        if (const QString number = GetNumber(type); !number.isEmpty())
            return number;
    }
    return GetFirstNumber(ERecipientNumbers);
}

QString CContact::GetNumber(ENumber type) const
{
    for (const SAddress& number : m_numbers) {
        if (number.type == type)
            return number.address;
    }
    return {};
}

bool CContact::HasNumber(const QString& number) const
{
    return std::any_of(m_numbers.begin(), m_numbers.end(), [&](const SAddress& stored) {
        return corbane::numberMatches(stored, number);
    });
}

bool CContact::HasEmail(const QString& address) const
{
    return std::any_of(m_emails.begin(), m_emails.end(), [&](const SAddress& stored) {
        return stored.address.compare(address, Qt::CaseInsensitive) == 0;
    });
}

bool CContact::HasAddress(const QString& address) const
{
    return HasNumber(address) || HasEmail(address);
}

QIcon CContact::GetNumberIcon(ENumber type)
{
    const corbane::AddressKind* kind = corbane::numberKind(type);
    return (kind ? kind : corbane::numberKind(EGeneralPhone))->icon();
}

QIcon CContact::GetEmailIcon(EEmail type)
{
    return emailKindOrGeneral(type).icon();
}

QString CContact::GetNumberTypeString(int type)
{
    // An unknown type gives an empty string here, not the general label that the e-mail
    // counterpart falls back to.
    const corbane::AddressKind* kind = corbane::numberKind(type);
    return kind ? kind->translatedText() : QString();
}

QString CContact::GetEmailTypeString(int type)
{
    return emailKindOrGeneral(type).translatedText();
}
