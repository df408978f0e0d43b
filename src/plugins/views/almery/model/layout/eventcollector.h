#pragma once

#include "almery/model/defaultcalendaritem.h"

#include <QDateTime>
#include <QMap>
#include <QThread>

#include <atomic>

class CGraphicModel;

/// Walks a range of days once on its own thread and writes, for each day, its entries or only
/// whether it has any into the maps of the view that owns it. The view reads the maps only after
/// `Sig_eventsEnumeratingDone`, and to get rid of a collector it calls `stop`, waits and deletes
/// it.
class CEventCollector : public QThread
{
    Q_OBJECT

public:
    /// Both maps are keyed by Julian day number; `entryMap` holds each day's entries in display
    /// order. A negative `maxPerDay` has no limit.
    CEventCollector(QDateTime from, QDateTime to, int maxPerDay, CGraphicModel* model,
                    QMap<int, QList<CDefaultCalendarItem>>* entryMap, QMap<int, bool>* busyMap,
                    QObject* parent, bool busyOnly);

    /// The day in hand is finished, and nothing is emitted.
    void stop() { m_stopRequested = true; }

signals:
    void Sig_eventsEnumeratingDone();

protected:
    void run() override;

private:
    void collectEntries();
    void collectBusyDays();

    bool m_busyOnly;
    std::atomic<bool> m_stopRequested{false};
    QDateTime m_from;
    QDateTime m_to;
    int m_maxPerDay;
    CGraphicModel* m_model;
    QMap<int, QList<CDefaultCalendarItem>>* m_entryMap;
    QMap<int, bool>* m_busyMap;
};
