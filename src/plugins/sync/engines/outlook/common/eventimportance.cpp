#include "eventimportance.h"

namespace outlook {

namespace {

/// PR_IMPORTANCE's values.
constexpr std::int32_t kLow = 0;
constexpr std::int32_t kNormal = 1;
constexpr std::int32_t kHigh = 2;

constexpr int kHighestHigh = 4;
constexpr int kNormalPriority = 5;
constexpr int kLowestLow = 9;

} // namespace

std::int32_t ImportanceOfEventPriority(const QString& priority)
{
    bool number = false;
    const int value = priority.trimmed().toInt(&number);
    if (!number || value < 1 || value > kLowestLow || value == kNormalPriority)
        return kNormal;
    return value <= kHighestHigh ? kHigh : kLow;
}

QString EventPriorityOf(std::int32_t importance)
{
    if (importance == kHigh)
        return u"1"_qs;
    if (importance == kLow)
        return QString::number(kLowestLow);
    return {};
}

} // namespace outlook
