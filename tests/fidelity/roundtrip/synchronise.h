#pragma once

// One synchronisation of a partnership as the sync application runs it when the user presses
// Synchronise: the partnership's settings read, the sync control server started with the
// transport over the connected phone, and the run waited for. A run afresh is one after the user
// reset the partnership, which compares both sides in full.

#include <QString>

class PhoneLink;

namespace support {
class RecordingSink;
}

namespace roundtrip {

struct RunReport
{
    bool succeeded = false;
    /// The result, what the run reported and logged, and its log as the log viewer reads it.
    QString text;
    /// The partnership's calendar window, in a line of its own; empty without a calendar.
    QString calendarWindow;
};

/// `sink`, where given, takes what the run reports in place of a new recording sink.
RunReport synchronise(PhoneLink& link, const QString& settingsFile, bool afresh = false,
                      support::RecordingSink* sink = nullptr);

} // namespace roundtrip
