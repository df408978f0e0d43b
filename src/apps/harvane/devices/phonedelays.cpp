#include "harvane/devices/phonedelays.h"

#include <QElapsedTimer>
#include <QThread>

#include <algorithm>

namespace harvane {

PhoneDelays& phoneDelays()
{
    static PhoneDelays delays;
    return delays;
}

bool sleepUnlessStopped(int milliseconds, const std::function<bool()>& stopped)
{
    constexpr int kSlice = 50;
    QElapsedTimer slept;
    slept.start();
    while (!stopped()) {
        const qint64 left = milliseconds - slept.elapsed();
        if (left <= 0)
            return true;
        QThread::msleep(static_cast<unsigned long>(std::min<qint64>(left, kSlice)));
    }
    return false;
}

} // namespace harvane
