#pragma once

#include <QDate>

#include <memory>

namespace support {

class FakedClock;

/// For as long as it lives, the programs that this process starts run on one clock, which showed
/// the first noon after the real time as it began and runs on from there: however close to
/// midnight a test begins, each of its programs lives on the same day, twelve hours from either
/// end of it, and the test dates what it makes from that day. The clock is ahead of the real one,
/// since the times of files stay real: a store takes a file written after the time that it
/// stamped on the file's item as its user's edit. It is a `FakedClock`, with what that keeps.
class FixedDay
{
public:
    FixedDay();
    ~FixedDay();
    FixedDay(const FixedDay&) = delete;
    FixedDay& operator=(const FixedDay&) = delete;

    /// The day that the programs' clocks show, on the PC's clock.
    QDate day() const { return m_day; }

private:
    QDate m_day;
    std::unique_ptr<FakedClock> m_clock;
};

} // namespace support
