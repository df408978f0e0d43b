#include "eventimportance.h"

#include "engineshell/eventimportance.h"

namespace outlook {

namespace {

/// PR_IMPORTANCE's values.
constexpr std::int32_t kLow = 0;
constexpr std::int32_t kNormal = 1;
constexpr std::int32_t kHigh = 2;

} // namespace

std::int32_t ImportanceOfEventPriority(const QString& priority)
{
    switch (engineshell::ImportanceOfEventPriority(priority)) {
    case engineshell::Importance::High:
        return kHigh;
    case engineshell::Importance::Low:
        return kLow;
    case engineshell::Importance::Normal:
        break;
    }
    return kNormal;
}

QString EventPriorityOf(std::int32_t importance)
{
    if (importance == kHigh)
        return engineshell::EventPriorityOf(engineshell::Importance::High);
    if (importance == kLow)
        return engineshell::EventPriorityOf(engineshell::Importance::Low);
    return engineshell::EventPriorityOf(engineshell::Importance::Normal);
}

} // namespace outlook
