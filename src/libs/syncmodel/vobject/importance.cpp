/*
 * Converts between priority numbers and the three importance levels, with the bounds below shared
 * by both directions.
 */
#include "syncmodel/vobject/importance.h"

namespace syncmodel {

namespace {

constexpr int kHighestHigh = 1;
constexpr int kLowestHigh = 4;
constexpr int kNormalPriority = 5;
constexpr int kLowestLow = 9;

} // namespace

std::optional<Importance> ImportanceOnTheScale(int priority)
{
    if (priority < kHighestHigh || priority > kLowestLow)
        return std::nullopt;
    if (priority <= kLowestHigh)
        return Importance::High;
    // Numbers below 1 and above 9 are gone by now, so what is left besides 5 is 6 to 9.
    return priority == kNormalPriority ? Importance::Normal : Importance::Low;
}

Importance ImportanceOfEventPriority(const QString& priority)
{
    bool number = false;
    const int value = priority.trimmed().toInt(&number);
    // Text such as "2" gives High; "0", "12", an empty text and anything not a number give Normal.
    return number ? ImportanceOnTheScale(value).value_or(Importance::Normal) : Importance::Normal;
}

QString EventPriorityOf(Importance importance)
{
    switch (importance) {
    case Importance::High:
        return QString::number(kHighestHigh);
    case Importance::Low:
        return QString::number(kLowestLow);
    case Importance::Normal:
        // The level survives a round trip but the number may not: 3 reads as High and is written
        // back as 1.
        break;
    }
    return {};
}

} // namespace syncmodel
