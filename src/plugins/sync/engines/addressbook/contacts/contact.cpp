/*
 * Ties the plain text fields of a contact to their property tags, empties a record for reuse and
 * counts the values it would write. The table in TextFields drives the lookups by property
 * identifier, while CountProps works from its own list because dates, children and e-mail
 * addresses need separate treatment. The count reads the record as it stands, so it has to be
 * taken again after a field changes.
 */
#include "contact.h"

#include "wab/wabapi.h"

#include "mapi/api/tags.h"

#include <algorithm>

namespace wadrb {

using namespace mapi;

const std::vector<TextField>& TextFields()
{
    // Built once, on the first call, and shared by reference afterwards. The member pointers let
    // one loop read or write a field of whichever record it is given.
    static const std::vector<TextField> fields{
        {PR_DISPLAY_NAME, &CContact::displayName},
        {PR_COMMENT, &CContact::comment},
        {PR_GIVEN_NAME, &CContact::givenName},
        {PR_BUSINESS_TELEPHONE_NUMBER, &CContact::businessPhone},
        {PR_HOME_TELEPHONE_NUMBER, &CContact::homePhone},
        {PR_SURNAME, &CContact::surname},
        {PR_COMPANY_NAME, &CContact::company},
        {PR_TITLE, &CContact::title},
        {PR_DEPARTMENT_NAME, &CContact::department},
        {PR_OFFICE_LOCATION, &CContact::officeLocation},
        {PR_MOBILE_TELEPHONE_NUMBER, &CContact::mobilePhone},
        {PR_PAGER_TELEPHONE_NUMBER, &CContact::pager},
        {PR_BUSINESS_FAX_NUMBER, &CContact::businessFax},
        {PR_HOME_FAX_NUMBER, &CContact::homeFax},
        {PR_COUNTRY, &CContact::businessCountry},
        {PR_LOCALITY, &CContact::businessCity},
        {PR_STATE_OR_PROVINCE, &CContact::businessState},
        {PR_STREET_ADDRESS, &CContact::businessStreet},
        {PR_POSTAL_CODE, &CContact::businessPostalCode},
        {PR_MIDDLE_NAME, &CContact::middleName},
        {PR_DISPLAY_NAME_PREFIX, &CContact::prefix},
        {PR_SPOUSE_NAME, &CContact::spouse},
        {PR_NICKNAME, &CContact::nickname},
        {PR_PERSONAL_HOME_PAGE, &CContact::personalHomePage},
        {PR_BUSINESS_HOME_PAGE, &CContact::businessHomePage},
        {PR_HOME_ADDRESS_CITY, &CContact::homeCity},
        {PR_HOME_ADDRESS_COUNTRY, &CContact::homeCountry},
        {PR_HOME_ADDRESS_POSTAL_CODE, &CContact::homePostalCode},
        {PR_HOME_ADDRESS_STATE_OR_PROVINCE, &CContact::homeState},
        {PR_HOME_ADDRESS_STREET, &CContact::homeStreet},
        {wab::PR_WAB_PHONETIC_GIVEN_NAME, &CContact::phoneticGivenName},
        {wab::PR_WAB_PHONETIC_SURNAME, &CContact::phoneticSurname},
    };
    return fields;
}

bool IsTextField(ULONG id)
{
    // Compares identifiers only, so the type half of a tag plays no part: 0x3001001E and
    // 0x3001001F both have the identifier 0x3001.
    return std::ranges::any_of(TextFields(),
                               [id](const TextField& field) { return PROP_ID(field.tag) == id; });
}

void CContact::Clear()
{
    // The identifier is moved out first because the assignment below resets the whole object,
    // including the default address index, the count and childrenRemoved.
    QByteArray kept = std::move(identifier);
    *this = CContact();
    identifier = std::move(kept);
}

std::int32_t CContact::CountProps()
{
    std::int32_t count = 0;
    // An address brings its address type along, which makes 2; when an address list is held, the
    // default index and the list are written too, which makes 4.
    if (HasValue(email))
        count += emailAddresses.isEmpty() ? 2 : 4;
    else if (email == kRemoved && emailAddresses.size() > 1)
        count += 4;
    // The default index, the addresses and their types, as addEmailList writes them.
    if (!furtherEmails.isEmpty())
        count += 3;
    const QString* counted[] = {
        &comment,
        &givenName,
        &businessPhone,
        &homePhone,
        &surname,
        &company,
        &title,
        &department,
        &officeLocation,
        &mobilePhone,
        &pager,
        &businessFax,
        &homeFax,
        &businessCountry,
        &businessCity,
        &businessState,
        &businessStreet,
        &businessPostalCode,
        &birthday,
        &middleName,
        &prefix,
        &spouse,
        &businessHomePage,
        &personalHomePage,
        &homeCity,
        &homeCountry,
        &homePostalCode,
        &homeState,
        &homeStreet,
        &phoneticGivenName,
        &phoneticSurname,
        &anniversary,
    };
    for (const QString* text : counted) {
        // A removal blank is not counted, since a removal deletes a property instead of setting
        // one.
        if (HasValue(*text))
            ++count;
    }
    if (!children.isEmpty())
        ++count;
    if (HasValue(nickname))
        ++count;
    propertyCount = count;
    return count;
}

} // namespace wadrb
