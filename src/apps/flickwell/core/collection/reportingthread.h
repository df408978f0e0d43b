#pragma once

#include "flickwell/core/collection/scanfileevent.h"

#include <QMutex>
#include <QThread>

#include <deque>
#include <memory>
#include <stop_token>

namespace flickwell {

/// A thread for one run, whose events reach its parent in order and in short turns, so that the
/// window stays alive under thousands of them. It may be deleted at any time, also while its parent
/// handles one of them: that stops it and waits. After an event with the value kEnd, once its
/// thread has ended, it deletes itself.
class ReportingThread : public QThread
{
    Q_OBJECT

protected:
    explicit ReportingThread(QObject* parent);

    /// Called from run().
    void report(std::unique_ptr<QScanFileEvent> event);
    std::stop_token stopToken() const { return m_stop.get_token(); }

    void requestStop() { m_stop.request_stop(); }
    /// No further event arrives, not even one that was reported already.
    void silence() { m_silenced = true; }
    /// A subclass calls this in its destructor.
    void stopAndWait();

private:
    void deliverLater();
    void deliver();
    std::unique_ptr<QScanFileEvent> takeEvent();
    void deleteOnceEnded();

    std::stop_source m_stop;
    bool m_silenced = false;
    QMutex m_lock;
    std::deque<std::unique_ptr<QScanFileEvent>> m_events;
    bool m_deliveryPending = false;
    // Both on the GUI thread.
    bool m_endDelivered = false;
    bool m_finished = false;
};

} // namespace flickwell
