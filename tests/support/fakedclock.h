#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QString>

#include <memory>
#include <optional>
#include <utility>
#include <vector>

class QProcess;

namespace support {

/// For as long as it lives, the programs that this process starts run on one faked clock, which
/// faketime keeps beside the test: the programs share the state of faketime's own clock, so that
/// a program killed on it leaves none of its own behind, and elapsed time stays real, for the
/// waits. It begins from the real clock, also where the test's programs ran on a faked clock
/// already. What the environment held comes back when it ends, also when the test stops early.
class FakedClock
{
public:
    /// The clock shows `time` as it begins, in the form of faketime's -f: "+0" for the real
    /// time, "@2031-05-06 07:08:09" for that moment, from which it runs on.
    explicit FakedClock(const QString& time);
    ~FakedClock();
    FakedClock(const FakedClock&) = delete;
    FakedClock& operator=(const FakedClock&) = delete;

    /// Whether faketime gave its clock; the programs keep the clock they had where it did not.
    bool running() const { return m_startedAt.isValid(); }
    /// The time that the clock showed as it began.
    QDateTime startedAt() const { return m_startedAt; }
    /// What faketime wrote of its errors, where it gave no clock.
    QByteArray errors() const { return m_errors; }

    /// From now on the programs' clock runs `seconds` ahead of the real one, on the same state.
    void setOffset(qint64 seconds);

private:
    /// Gives the variable `value`, keeping what it held first.
    void change(const char* name, const QByteArray& value);

    /// faketime's program, which keeps the clock's shared state while its input is open.
    std::unique_ptr<QProcess> m_holder;
    QDateTime m_startedAt;
    QByteArray m_errors;
    /// Each variable that it changed, with what it held: nothing where it was not set.
    std::vector<std::pair<const char*, std::optional<QByteArray>>> m_kept;
};

/// Removes the shared states of faked clocks whose faketime, or a program that made a state of its
/// own, ended without removing it, as one that was killed does: its semaphore and memory stay in
/// /dev/shm, named after its process id, until the machine starts again.
void removeClocksLeftBehind();

} // namespace support
