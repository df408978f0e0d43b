#pragma once

#include <QByteArray>
#include <QDate>

#include <memory>
#include <optional>
#include <utility>
#include <vector>

class QProcess;

namespace support {

/// For as long as it lives, the programs that this process starts run on one clock, which showed
/// the first noon after the real time as it began and runs on from there: however close to
/// midnight a test begins, each of its programs lives on the same day, twelve hours from either
/// end of it, and the test dates what it makes from that day. The clock is ahead of the real one,
/// since the times of files stay real: a store takes a file written after the time that it
/// stamped on the file's item as its user's edit. Elapsed time stays real, for the waits. The
/// programs share the clock's state with one that faketime runs beside the test, so that a
/// program killed on the clock leaves none of its own behind. What the environment held comes
/// back when it ends, also when the test stops early.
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
    /// Gives the variable `value`, keeping what it held first.
    void change(const char* name, const QByteArray& value);

    QDate m_day;
    /// faketime's program, which keeps the clock's shared state while its input is open.
    std::unique_ptr<QProcess> m_holder;
    /// Each variable that it changed, with what it held: nothing where it was not set.
    std::vector<std::pair<const char*, std::optional<QByteArray>>> m_kept;
};

} // namespace support
