#pragma once

// The clock of the times that a document writes without a zone of their own.

#include "virtualphone/pellucar/versit/document.h"

#include <QDateTime>

#include <vector>

namespace virtualphone::versit {

/// How the phone writes the times of its entries: in UTC, or on its own clock beside the lines
/// that name its zone.
enum class TimeForm { Utc, PhoneClock };

class Clock
{
public:
    /// The phone's own local time.
    static Clock phone();
    static Clock utc();
    /// A clock `offset` seconds east of UTC all year.
    static Clock fixed(int offset);
    /// The zone that a vCalendar 1.0 names by its TZ and its DAYLIGHT lines: the TZ's offset, or
    /// a DAYLIGHT's in the period that it gives. An `entry` with a TZ of its own names the zone in
    /// place of its `calendar`. The phone's own clock where neither has a TZ that can be read.
    static Clock ofCalendar(const Component& calendar, const Component* entry = nullptr);
    /// Whether a TZ's or a DAYLIGHT's offset is one that a clock has, such as "+01", "-0530" or
    /// "-03:30": within 14 hours of UTC, with minutes up to 59.
    static bool isClockOffset(const QString& text);

    /// That time of that day on this clock. In a zone's change to daylight time, a time that the
    /// clock skips is read in standard time; in the hour that the change back repeats, the first
    /// of the two is meant.
    QDateTime at(QDate date, QTime time) const;

private:
    /// One DAYLIGHT line: daylight time at `offset` from its `start` up to its `end`, both UTC.
    /// A start after the end, as south of the equator, gives daylight time in the start's year
    /// outside the period from the end to the start.
    struct Daylight
    {
        int offset = 0;
        QDateTime start;
        QDateTime end;

        bool holds(const QDateTime& moment, int year) const;
    };

    enum class Kind { Phone, Utc, Zone };

    static Clock ofZone(const Component& component);

    Kind m_kind = Kind::Phone;
    int m_standard = 0; ///< Seconds east of UTC.
    std::vector<Daylight> m_daylight;
};

} // namespace virtualphone::versit
