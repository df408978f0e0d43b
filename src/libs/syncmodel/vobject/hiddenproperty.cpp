/*
 * Decides by name, data type and testing level whether a property is hidden. The tests run from
 * strongest to weakest: UID first, then the debugging bit, the exceptions by type and last the
 * list of names.
 */
#include "syncmodel/vobject/hiddenproperty.h"

#include <algorithm>
#include <array>

namespace syncmodel {

namespace {

constexpr std::array kHiddenNames = {
    u"PRODID",
    u"CLASS",
    u"X-CLASS",
    u"DALARM",
    u"CATEGORIES",
    u"X-CATEGORIES",
    u"X-GWJ-CAT",
    u"X-IRMC-LUID",
    u"X-VELOAGENDAENTRYTYPE",
    u"REV",
    u"STATUS",
    u"PRIORITY",
    u"X-VOSSA-ORIGUID",
    u"SEQUENCE",
    u"X-METHOD",
    u"X-MORLITH-LUID",
    u"X-VELO-TODOLIST",
    u"ATTENDEE",
    u"LAST-MODIFIED",
    u"X-VOSSA-PARENT-UID",
};

constexpr std::uint16_t kDebuggingLevels = 0x1000;

} // namespace

bool IsHiddenProperty(const QString& name, int dataType, std::uint16_t testingLevel)
{
    if (name == u"UID")
        return true;
    if (testingLevel & kDebuggingLevels)
        return false;
    // STATUS and PRIORITY are in the list too, so this must come before the search. For type 0
    // STATUS is shown but PRIORITY stays hidden.
    const bool shownStatus =
        (name == u"STATUS" && (dataType == 0 || dataType == 3 || dataType == 6))
        || (name == u"PRIORITY" && (dataType == 3 || dataType == 6));
    if (shownStatus)
        return false;
    return std::any_of(kHiddenNames.begin(), kHiddenNames.end(),
                       [&name](const char16_t* hidden) { return name == QStringView(hidden); });
}

} // namespace syncmodel
