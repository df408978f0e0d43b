/*
 * Converts raw property values into display text: compound values are reordered and joined,
 * address lists reduced to names, and ISO dates written in the default locale's short format. The
 * functions keep no state, and a date that cannot be parsed comes back unchanged.
 */
#include "quenlolv/viewer/entryvalues.h"

#include "syncmodel/datetime/datetime.h"
#include "syncmodel/datetime/isodate.h"
#include "syncmodel/vobject/compoundvalue.h"

#include <QDateTime>
#include <QLocale>

#include <array>
#include <span>

namespace quenlolv {

namespace {

// The span refers to the constant arrays below and owns nothing.
struct Order
{
    std::span<const int> components;
    const char16_t* separator;
};

// Numbers are component positions in the stored value. "Doe;Jane;Q" becomes "Jane Q Doe" here and
// "Doe Jane" with the family name first.
constexpr int kNameOrder[] = {1, 2, 0};
constexpr int kFamilyFirstNameOrder[] = {0, 1};
constexpr int kTwoComponents[] = {0, 1};
constexpr int kAddressOrder[] = {0, 1, 2, 3, 4, 5, 6};
constexpr int kFamilyFirstAddressOrder[] = {6, 5, 4, 3, 2, 1, 0};

Order orderOf(int kind, bool familyFirst)
{
    switch (kind) {
    case kStructuredName:
        return familyFirst ? Order{kFamilyFirstNameOrder, u" "} : Order{kNameOrder, u" "};
    case kStructuredOrganisation:
    case kStructuredSoundOrganisation:
        return {kTwoComponents, u", "};
    case kStructuredAddress:
        return familyFirst ? Order{kFamilyFirstAddressOrder, u" "} : Order{kAddressOrder, u", "};
    case kStructuredSoundName:
        return {kTwoComponents, u""};
    // An unknown kind has no components, so its formatted value is empty.
    default:
        return {{}, u""};
    }
}

} // namespace

QString FormatStructuredValue(const QString& value, int count, int kind, std::uint16_t order,
                              const QString& separator)
{
    const syncmodel::CvCompoundValue compound(count, true, &value);
    const Order chosen = orderOf(kind, (order & kFamilyNameFirst) != 0);
    // A separator from the caller replaces the one of the chosen order, also when the family name
    // comes first.
    const QString joiner = separator.isEmpty() || chosen.components.empty()
                               ? QString::fromUtf16(chosen.separator)
                               : separator;
    QStringList parts;
    // The count limits how many positions of the order are used: a sound organisation asked for
    // with 1 yields component 0 only.
    const std::size_t positions =
        std::min(chosen.components.size(), std::size_t(std::max(count, 0)));
    for (const int component : chosen.components.first(positions)) {
        QString text;
        if (compound.GetComponent(component, text) && !text.trimmed().isEmpty())
            parts.append(text.trimmed());
    }
    QString result = parts.join(joiner);
    // Repeated because one pass over four spaces still leaves two.
    while (result.contains(u"  "))
        result.replace(u"  "_qs, u" "_qs);
    return result;
}

QStringList ParseAddressNames(const QString& list)
{
    QStringList names;
    for (const QString& item : list.split(u';')) {
        if (item.trimmed().isEmpty())
            continue;
        const qsizetype open = item.indexOf(u'<');
        QString name = open >= 0 ? item.left(open) : item;
        name.remove(u'"');
        name = name.trimmed();
        // Without a name the text inside the brackets is used, or everything after "<" if ">" is
        // missing. "<>" still adds an empty name, which sameAddresses accepts as a match.
        if (name.isEmpty() && open >= 0) {
            const qsizetype close = item.indexOf(u'>', open);
            name = item.mid(open + 1, close < 0 ? -1 : close - open - 1);
            name.remove(u'"');
            name = name.trimmed();
        }
        names.append(name);
    }
    return names;
}

QString FormatIsoDate(const QString& text, bool withTime)
{
    syncmodel::CDateTime date;
    syncmodel::ParseIsoDateTime(&text, date);
    if (!date.IsValid())
        return text;
    const QDateTime moment(QDate(date.GetYear(), date.GetMonth(), date.GetDay()),
                           QTime(date.GetHour(), date.GetMinute(), date.GetSecond()));
    const QLocale locale;
    if (!withTime)
        return locale.toString(moment.date(), QLocale::ShortFormat);
    return locale.toString(moment, QLocale::ShortFormat);
}

// Text that is not a valid date is not midnight; dateText then asks for a time and gets the text
// back unchanged.
bool IsMidnight(const QString& text)
{
    syncmodel::CDateTime date;
    syncmodel::ParseIsoDateTime(&text, date);
    return date.IsValid() && date.GetHour() == 0 && date.GetMinute() == 0 && date.GetSecond() == 0;
}

} // namespace quenlolv
