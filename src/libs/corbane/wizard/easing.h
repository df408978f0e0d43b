#pragma once

#include <QtGlobal>

#include <cmath>

namespace corbane {

/// How far, from 0 to 1, a movement that starts and ends gently has come after `elapsedMs`.
inline double easedFraction(qint64 elapsedMs, int durationMs)
{
    constexpr double kHalfTurn = 3.14;
    if (elapsedMs >= durationMs)
        return 1;
    return (std::cos(double(elapsedMs) / durationMs * kHalfTurn + kHalfTurn) + 1) / 2;
}

} // namespace corbane
