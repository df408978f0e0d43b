#pragma once

#include <QDateTime>

/// The PC's time zone as the calling thread last found it. Each thread keeps its own copy, and the
/// stretches of time around the moments it was last asked about in which the zone's offset from
/// UTC stays the same, so that the threads that read a phone's messages neither take the process's
/// locks of the zone and of the environment for every message nor search the zone's transitions.
///
/// The zone is looked at again at every call: the environment's TZ at once, and the system's own
/// zone, which TZ overrides, when it was last looked at a second ago or more. While a `Hold` lives
/// on a thread, the thread keeps the zone that it found when the hold began.
class CLocalZone
{
public:
    /// The offset from UTC of the PC's local time at that moment. Before 1970, after 2037 and when
    /// the PC's zone cannot be known, the C library's, asked for that moment alone.
    static int OffsetFromUtc(const QDateTime& moment);

    /// For a loop over many moments, such as a read of a phone's messages: the zone is looked at
    /// when the first hold of the thread begins, and not again until it ends.
    class Hold
    {
    public:
        Hold();
        ~Hold();
        Hold(const Hold&) = delete;
        Hold& operator=(const Hold&) = delete;
    };
};
