#pragma once

#include "platform/timeout.h"

#include <QDeadlineTimer>

namespace platform {

inline QDeadlineTimer deadlineAfter(Timeout timeout)
{
    if (timeout == kForever)
        return QDeadlineTimer::Forever;
    return QDeadlineTimer(std::max(timeout, Timeout::zero()), Qt::PreciseTimer);
}

inline Timeout timeLeft(const QDeadlineTimer& deadline)
{
    return deadline.isForever() ? kForever : Timeout(deadline.remainingTime());
}

} // namespace platform
