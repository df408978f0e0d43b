/*
 * Walks a range of days on the collector's thread and fills one of two maps, cleared beforehand.
 * The stop flag is read before each day and again before the signal, so a stopped run can leave a
 * map that covers only part of the range.
 */
#include "almery/model/layout/eventcollector.h"

#include "almery/model/layout/graphicmodel.h"

CEventCollector::CEventCollector(QDateTime from, QDateTime to, int maxPerDay, CGraphicModel* model,
                                 QMap<int, QList<CDefaultCalendarItem>>* entryMap,
                                 QMap<int, bool>* busyMap, QObject* parent, bool busyOnly)
    : QThread(parent)
    , m_busyOnly(busyOnly)
    , m_from(from)
    , m_to(to)
    , m_maxPerDay(maxPerDay)
    , m_model(model)
    , m_entryMap(entryMap)
    , m_busyMap(busyMap)
{}

void CEventCollector::run()
{
    if (m_busyOnly)
        collectBusyDays();
    else
        collectEntries();
}

void CEventCollector::collectEntries()
{
    if (!m_entryMap || !m_model || m_maxPerDay == 0 || m_stopRequested)
        return;
    m_entryMap->clear();
    QList<CDefaultCalendarItem> list;
    // Date and time both count at the end of the range: from 1 June 12:00 to 3 June 00:00, only 1
    // and 2 June are walked.
    for (QDateTime day = m_from; !m_stopRequested && day <= m_to; day = day.addDays(1)) {
        m_model->getEventListForDay(day, &list, m_maxPerDay);
        if (!list.isEmpty())
            m_entryMap->insert(int(day.date().toJulianDay()), list);
    }
    if (!m_stopRequested)
        emit Sig_eventsEnumeratingDone();
}

void CEventCollector::collectBusyDays()
{
    if (!m_busyMap || !m_model || m_stopRequested)
        return;
    m_busyMap->clear();
    // A free day is stored as false here, whereas the entry map gets no key for a day without
    // entries.
    for (QDateTime day = m_from; !m_stopRequested && day <= m_to; day = day.addDays(1))
        m_busyMap->insert(int(day.date().toJulianDay()), m_model->hasEventsForDay(day));
    if (!m_stopRequested)
        emit Sig_eventsEnumeratingDone();
}
