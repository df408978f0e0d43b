/*
 * Maps priorities to three levels and back, keeping the level but not the number: 3 reads as high
 * and is written as 1, 7 reads as low and is written as 9.
 */
#include "engineshell/eventimportance.h"

namespace engineshell {

namespace {

constexpr int kHighestHigh = 4;
constexpr int kNormalPriority = 5;
constexpr int kLowestLow = 9;

} // namespace

Importance ImportanceOfEventPriority(const QString& priority)
{
    bool number = false;
    const int value = priority.trimmed().toInt(&number);
    // Text that is no number, 0 and 12 all count as normal, like 5.
    if (!number || value < 1 || value > kLowestLow || value == kNormalPriority)
        return Importance::Normal;
    return value <= kHighestHigh ? Importance::High : Importance::Low;
}

QString EventPriorityOf(Importance importance)
{
    switch (importance) {
    case Importance::High:
        return u"1"_qs;
    case Importance::Low:
        return QString::number(kLowestLow);
    case Importance::Normal:
        break;
    }
    return {};
}

} // namespace engineshell
