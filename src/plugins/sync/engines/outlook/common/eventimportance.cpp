#include "eventimportance.h"

#include "syncmodel/vobject/importance.h"

namespace outlook {

namespace {

using syncmodel::Importance;

/// PR_IMPORTANCE's values.
constexpr std::int32_t kLow = 0;
constexpr std::int32_t kNormal = 1;
constexpr std::int32_t kHigh = 2;

} // namespace

std::int32_t ImportanceOfEventPriority(const QString& priority)
{
    switch (syncmodel::ImportanceOfEventPriority(priority)) {
    case Importance::High:
        return kHigh;
    case Importance::Low:
        return kLow;
    case Importance::Normal:
        break;
    }
    return kNormal;
}

QString EventPriorityOf(std::int32_t importance)
{
    if (importance == kHigh)
        return syncmodel::EventPriorityOf(Importance::High);
    if (importance == kLow)
        return syncmodel::EventPriorityOf(Importance::Low);
    return syncmodel::EventPriorityOf(Importance::Normal);
}

} // namespace outlook
