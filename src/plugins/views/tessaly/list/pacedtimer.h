#pragma once

#include <QElapsedTimer>
#include <QObject>
#include <QTimer>

/// Puts off work that is asked for again and again, as while a folder loads, so that it runs in
/// the next turn of the event loop but no sooner than a gap after it last ran. Requests made while
/// it waits are one run. The owner connects `timeout` to the work, which calls `Ran`; it may also
/// run the work at once, and then calls `Ran` too.
class CPacedTimer : public QObject
{
    Q_OBJECT

public:
    explicit CPacedTimer(int gapMs, QObject* parent = nullptr);

    void SetGap(int gapMs) { m_gapMs = gapMs; }
    /// The work will run; at once when the gap has passed.
    void Request();
    bool IsPending() const { return m_timer.isActive(); }
    /// The work ran: what waits is done, and the gap starts now.
    void Ran();
    /// Nothing waits any more; the gap stays as it was.
    void Cancel() { m_timer.stop(); }

signals:
    void timeout();

private:
    int m_gapMs;
    QTimer m_timer;
    QElapsedTimer m_sinceRun;
};
