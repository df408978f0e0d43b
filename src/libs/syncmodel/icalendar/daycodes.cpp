/*
 * Converts weekday numbers to codes and back through one table, where a code's position is its
 * number.
 */
#include "syncmodel/icalendar/daycodes.h"

#include <array>

namespace syncmodel {

namespace {

constexpr std::array<const char16_t*, 7> kDayCodes = {u"SU", u"MO", u"TU", u"WE",
                                                      u"TH", u"FR", u"SA"};

} // namespace

QString DayCode(int weekday)
{
    // A negative number becomes a huge index, so at() throws as it does for 7.
    return QString::fromUtf16(kDayCodes.at(std::size_t(weekday)));
}

int DayCodeIndex(QStringView code)
{
    for (std::size_t day = 0; day < kDayCodes.size(); ++day) {
        if (code == QStringView(kDayCodes[day]))
            return int(day);
    }
    return -1;
}

} // namespace syncmodel
