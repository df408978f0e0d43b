// The background collection of the shown days' entries, and the repopulation it defers.

#include "almery/model/layout/eventcollector.h"
#include "almery/views/genericview.h"
#include "almery/views/graphicview.h"

#include <QScrollBar>
#include <QTimer>

// The wait has to come before the delete, because a QThread must not be destroyed while it still
// runs. Without a collector the call does nothing.
void CGenericView::stopCollector()
{
    QMutexLocker locker(&m_collectorLock);
    if (!m_collector)
        return;
    m_collector->stop();
    m_collector->wait();
    delete m_collector.data();
    m_collector.clear();
}

bool CGenericView::deferPopulate()
{
    if (!m_collector)
        return false;
    QMutexLocker locker(&m_pendingLock);
    m_pendingPopulate = true;
    m_pendingTimer->stop();
    // Disconnecting first keeps a single connection however many requests arrive, so one timeout
    // calls the slot once.
    disconnect(m_pendingTimer.get(), &QTimer::timeout, this, &CGenericView::doPendingEventsTimer);
    connect(m_pendingTimer.get(), &QTimer::timeout, this, &CGenericView::doPendingEventsTimer);
    m_pendingTimer->start();
    return true;
}

// The collector receives pointers to m_dayEntries and m_dayFlags, so both maps must outlive its
// run.
void CGenericView::startCollector(const QDateTime& from, const QDateTime& to, int maxPerDay,
                                  bool busyOnly)
{
    m_busy = true;
    auto* collector = new CEventCollector(from, to, maxPerDay, m_model, &m_dayEntries, &m_dayFlags,
                                          this, busyOnly);
    m_collector = collector;
    // Connected before the start, so that even a very short collection cannot finish unheard.
    connect(collector, &CEventCollector::Sig_eventsEnumeratingDone, this,
            &CGenericView::doEventsEnumerated);
    collector->start(QThread::InheritPriority);
}

void CGenericView::doPendingEventsTimer()
{
    // While a collector exists, the pending flag stays set and the request is not lost.
    if (m_collector || !m_pendingTimer)
        return;
    bool pending = false;
    {
        // The lock ends with this block, before populateView, which may come back to deferPopulate
        // and lock the same mutex.
        QMutexLocker locker(&m_pendingLock);
        m_pendingTimer->stop();
        pending = std::exchange(m_pendingPopulate, false);
    }
    if (pending)
        populateView();
}

void CGenericView::doEventsEnumerated()
{
    QMutexLocker locker(&m_collectorLock);
    if (m_collector) {
        m_collector->wait();
        delete m_collector.data();
        m_collector.clear();
    }
    // Runs with m_collectorLock held. QMutex is not recursive here, so an override must not take
    // that lock again, for instance through stopCollector.
    handleEventsEnumerated();
    if (isVisible())
        m_shownBefore = true;
    bool pending = false;
    {
        QMutexLocker pendingLocker(&m_pendingLock);
        pending = m_pendingPopulate;
    }
    // With another population pending, the kept scroll position waits for that one.
    if (!pending)
        restoreKeptScrollValue();
}

void CGenericView::doDataChanged()
{
    if (isVisible() && m_shownBefore) {
        m_keptScrollValue = m_mainPane->verticalScrollBar()->value();
        m_scrollToHourAllowed = false;
    }
    populateView();
    // The entries are placed when the collection ends; until then the user's scroll position
    // waits, or the placing would scroll to the default hour.
    if (!m_collector)
        restoreKeptScrollValue();
    if (isVisible())
        m_shownBefore = true;
}

void CGenericView::restoreKeptScrollValue()
{
    m_scrollToHourAllowed = true;
    // The exchange empties the kept value, so it is applied at most once; views without time rows
    // just drop it.
    const std::optional<int> value = std::exchange(m_keptScrollValue, std::nullopt);
    if (value && isTimeView())
        m_mainPane->verticalScrollBar()->setValue(*value);
}
