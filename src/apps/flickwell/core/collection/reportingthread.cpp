/*
 * Carries events from a worker thread to the parent, on the parent's own thread. report() queues
 * an event under the lock and asks for deliver(), which sends events in order until its turn is
 * over and then asks for another turn. The two threads meet in m_events and m_deliveryPending.
 */
#include "flickwell/core/collection/reportingthread.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QPointer>

namespace flickwell {
namespace {

constexpr std::chrono::milliseconds kLongestTurn{20};

} // namespace

ReportingThread::ReportingThread(QObject* parent)
    : QThread(parent)
{
    connect(this, &QThread::finished, this, [this] {
        m_finished = true;
        deleteOnceEnded();
    });
}

void ReportingThread::report(std::unique_ptr<QScanFileEvent> event)
{
    const QMutexLocker locker(&m_lock);
    m_events.push_back(std::move(event));
    if (!std::exchange(m_deliveryPending, true))
        deliverLater();
}

void ReportingThread::stopAndWait()
{
    requestStop();
    wait();
}

void ReportingThread::deliverLater()
{
    QMetaObject::invokeMethod(this, &ReportingThread::deliver, Qt::QueuedConnection);
}

std::unique_ptr<QScanFileEvent> ReportingThread::takeEvent()
{
    const QMutexLocker locker(&m_lock);
    if (m_events.empty()) {
        // Cleared under the same lock that found the queue empty, so an event reported just
        // afterwards asks for a new delivery instead of being left behind.
        m_deliveryPending = false;
        return nullptr;
    }
    std::unique_ptr<QScanFileEvent> event = std::move(m_events.front());
    m_events.pop_front();
    return event;
}

void ReportingThread::deliver()
{
    // The parent may delete this object while it handles an event, so after sendEvent() no member
    // is touched until this has been checked.
    const QPointer<ReportingThread> alive(this);
    const QDeadlineTimer turn(kLongestTurn);
    while (!turn.hasExpired()) {
        const std::unique_ptr<QScanFileEvent> event = takeEvent();
        if (!event || m_silenced)
            return;
        QCoreApplication::sendEvent(parent(), event.get());
        if (!alive)
            return;
        if (event->value() == QScanFileEvent::kEnd) {
            m_endDelivered = true;
            deleteOnceEnded();
        }
    }
    deliverLater();
}

/// Only once the thread has emitted finished(): deleting earlier would race with that emission.
void ReportingThread::deleteOnceEnded()
{
    // Either flag may be set last, so both places that set one call this.
    if (m_endDelivered && m_finished)
        deleteLater();
}

} // namespace flickwell
