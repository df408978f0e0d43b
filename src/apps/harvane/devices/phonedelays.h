#pragma once

#include <functional>

namespace harvane {

/// The waits of the phone threads, in milliseconds. Tests shorten them before phones appear.
struct PhoneDelays
{
    /// From a call or battery thread's start to its first session.
    int firstSession = 2000;
    /// Between two attempts to open a session.
    int sessionRetry = 1000;
    /// From the message thread's start to its first reading.
    int firstMessageReading = 7000;
    /// After the senders were resolved, before the list is handed over.
    int messageSettle = 3000;
    /// From the contact reader's start to its first call.
    int contactReading = 15000;
    /// Between two openings of the file system while the phone is busy.
    int busyMemoryRetry = 2000;
    /// The pauses of the notification-support check.
    int notificationProbe = 500;
};

PhoneDelays& phoneDelays();

/// Sleeps in short slices; false, at once, when `stopped` turns true.
bool sleepUnlessStopped(int milliseconds, const std::function<bool()>& stopped);

} // namespace harvane
