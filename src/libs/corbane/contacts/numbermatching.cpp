#include "corbane/contacts/numbermatching.h"

#include "phone/dialcharacters.h"

namespace corbane {

namespace {

/// What a national number has in common with its international form.
constexpr qsizetype kSignificantDigits = 7;

bool isVoipAddress(const CContact::SAddress& stored)
{
    return stored.type == CContact::EGeneralVoip || stored.type == CContact::EHomeVoip
           || stored.type == CContact::EBusinessVoip;
}

QString withoutPunctuation(QString number)
{
    phone::KeepOnly(number, phone::kPhoneNumberCharacters);
    return number;
}

} // namespace

bool numberMatches(const CContact::SAddress& stored, const QString& number)
{
    if (isVoipAddress(stored))
        return stored.address == number;

    const QString dialled = withoutPunctuation(stored.address);
    if (dialled.startsWith(u'+') == number.startsWith(u'+'))
        return dialled == number;
    return matchKey(dialled) == matchKey(number);
}

QString matchKey(const CContact::SAddress& stored)
{
    return matchKey(isVoipAddress(stored) ? stored.address : withoutPunctuation(stored.address));
}

QString matchKey(const QString& number)
{
    return number.right(kSignificantDigits);
}

} // namespace corbane
