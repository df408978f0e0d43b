/*
 * Converts a postal address between the phone's record and seven strings, and lays it out as
 * readable text. Record conversion uses the stored strings as they are, while the layout goes
 * through the trimming accessors. toText picks the separator and the order of parts, japaneseText
 * or westernText joins the filled parts, and cleanedUp removes what empty parts left behind. Only
 * the country has no separator after it, so the joined text may end in one, and cleanedUp has to
 * run last.
 */
#include "rostik/model/contact/postaladdress.h"

#include "phone/api/conversions.h"
#include "rostik/common/helpers.h"
#include "rostik/model/contact/wide.h"

#include <QLocale>

namespace {

/// Adds `part` and the separator when the part is not empty.
void append(QString& text, const QString& part, const QString& separator)
{
    // Skipping the separator too keeps an empty part from leaving a blank line or a stray comma.
    if (!part.isEmpty())
        text += part + separator;
}

QString japaneseText(const CPostalAddress& address, const QString& separator)
{
    const QString state = address.state();
    // State before city: "Tokyo" and "Minato" give "Tokyo Minato".
    const QString region = state.isEmpty() ? address.city() : state + u' ' + address.city();
    QString text;
    append(text, address.postalCode(), separator);
    append(text, region, separator);
    append(text, address.street(), separator);
    append(text, address.extension(), separator);
    append(text, address.poBox(), separator);
    return text + address.country();
}

// Austin, TX and 78701 give "Austin TX, 78701" plus the separator. With all three empty nothing is
// added, not even the separator.
QString unitedStatesLocality(const CPostalAddress& address, const QString& separator)
{
    QString locality = address.city();
    const QString postalCode = address.postalCode();
    if (!address.state().isEmpty()) {
        if (!locality.isEmpty())
            locality += u' ';
        locality += address.state();
    }
    if (!postalCode.isEmpty())
        locality += u", "_qs + postalCode;
    return locality.isEmpty() ? QString() : locality + separator;
}

QString otherLocality(const CPostalAddress& address, bool multiLine, const QString& separator)
{
    const QString postalCode = address.postalCode();
    const QString city = address.city();
    const QString state = address.state();
    QString locality;
    // 10115 and Berlin give "10115 Berlin" plus the separator.
    if (!postalCode.isEmpty())
        locality = postalCode + u' ' + city + separator;
    else if (!city.isEmpty())
        locality = city + separator;
    if (state.isEmpty())
        return locality;
    rostik::trimTrailingSpaces(locality);
    if (postalCode.isEmpty() && city.isEmpty())
        return state + separator;
    if (multiLine)
        locality += u", "_qs;
    return locality + state + separator;
}

QString westernText(const CPostalAddress& address, bool multiLine, const QString& separator)
{
    QString street = address.street();
    if (!multiLine) {
        // The street keeps its own line breaks, which would split the one-line form. A "\r\n"
        // turns into two spaces here, and simplified() in cleanedUp merges them into one.
        for (const char16_t lineBreak : {u'\u2029', u'\n', u'\r'})
            street.replace(lineBreak, u' ');
    }
    QString text;
    append(text, address.poBox(), separator);
    append(text, address.extension(), separator);
    append(text, street, separator);
    // The territory decides here, not the language: English with a British territory takes
    // otherLocality.
    if (QLocale().territory() == QLocale::UnitedStates)
        text += unitedStatesLocality(address, separator);
    else
        text += otherLocality(address, multiLine, separator);
    return text + address.country();
}

QString cleanedUp(QString text, bool multiLine)
{
    if (multiLine) {
        rostik::trimTrailingSpaces(text);
    } else {
        text = text.simplified();
        // An address without a country ends in ", ". simplified() has already cut the space, so
        // just the comma is left to chop.
        while (text.endsWith(u','))
            text.chop(1);
    }
    const QString trimmed = text.trimmed();
    // A US postal code on its own arrives as ", 78701" and leaves as "78701". At most one leading
    // mark is dropped.
    if (trimmed.startsWith(u',') || trimmed.startsWith(u';'))
        text = trimmed.mid(1);
    return text.trimmed();
}

} // namespace

CPostalAddress::CPostalAddress(const QString& poBox, const QString& street,
                               const QString& postalCode, const QString& city, const QString& state,
                               const QString& country, const QString& extension)
    : m_poBox(poBox)
    , m_street(street)
    , m_postalCode(postalCode)
    , m_city(city)
    , m_state(state)
    , m_country(country)
    , m_extension(extension)
{}

CPostalAddress::CPostalAddress(const phone::PostalAddressRecord& record)
{
    if (record.size != sizeof(phone::PostalAddressRecord))
        return;
    m_poBox = phone::fromWide(record.poBox);
    m_street = phone::fromWide(record.street);
    m_postalCode = phone::fromWide(record.postalCode);
    m_city = phone::fromWide(record.city);
    m_state = phone::fromWide(record.state);
    m_country = phone::fromWide(record.country);
    m_extension = phone::fromWide(record.extension);
}

QString CPostalAddress::street() const
{
    // The trimmed copy serves only the test: " \n" gives an empty street, but "  Unit 4\nMain St"
    // comes back with its indentation.
    return m_street.trimmed().isEmpty() ? QString() : m_street;
}

bool CPostalAddress::isEmpty() const
{
    // Looks at the stored strings, so a city of one space makes this false although toText gives
    // an empty text.
    return m_poBox.isEmpty() && m_street.isEmpty() && m_postalCode.isEmpty() && m_city.isEmpty()
           && m_state.isEmpty() && m_country.isEmpty() && m_extension.isEmpty();
}

void CPostalAddress::toRecord(phone::PostalAddressRecord& record) const
{
    record.size = sizeof(phone::PostalAddressRecord);
    // Copies the stored strings and not the trimmed ones, so spaces read from the phone go back to
    // it. An empty part becomes a buffer with just the terminator, not null.
    record.poBox = newWideCopy(m_poBox);
    record.street = newWideCopy(m_street);
    record.postalCode = newWideCopy(m_postalCode);
    record.city = newWideCopy(m_city);
    record.state = newWideCopy(m_state);
    record.country = newWideCopy(m_country);
    record.extension = newWideCopy(m_extension);
}

QString CPostalAddress::toText(bool multiLine) const
{
    const QString separator = multiLine ? u"\n"_qs : u", "_qs;
    // The language is tested before the territory, so a Japanese-language locale in the United
    // States still gets the Japanese order.
    const QString text = QLocale().language() == QLocale::Japanese
                             ? japaneseText(*this, separator)
                             : westernText(*this, multiLine, separator);
    return cleanedUp(text, multiLine);
}
