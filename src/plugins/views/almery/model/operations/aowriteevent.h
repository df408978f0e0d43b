#pragma once

#include "almery/model/calendaritem.h"
#include "corbane/async/asyncoperation.h"

#include <QList>
#include <QMutex>

#include <utility>

/// Writes a batch of entries, new ones and changed ones, in one commit; the phone reports on each.
class CAOWriteEvent : public CAsyncOperation
{
    Q_OBJECT

public:
    CAOWriteEvent(CAsyncManager* manager, int dependency, const QString& imei);
    ~CAOWriteEvent() override;

    void setItems(QList<CCalendarItem> entries) { m_entries = std::move(entries); }

signals:
    /// `listResult` holds the entries that failed, each with its code as its write error, or all
    /// of them when `status` tells that none was written. `bNew` is true when more than one entry
    /// was written or the one entry was already on the phone. A write that is cancelled reports
    /// nothing.
    void eventsCreated(std::uint32_t status, int nrItems, QList<CCalendarItem> listResult,
                       bool bNew);

protected:
    void run() override;

private:
    void report(std::uint32_t status, int count, bool updates);

    QMutex m_runLock;
    QString m_imei;
    QList<CCalendarItem> m_entries;
};
