#pragma once

#include "almery/model/calendaritem.h"
#include "corbane/async/asyncoperation.h"

#include <QList>
#include <QMutex>

/// Writes a batch of entries, new ones and changed ones, in one commit; the phone reports on each.
class CAOWriteEvent : public CAsyncOperation
{
    Q_OBJECT

public:
    CAOWriteEvent(CAsyncManager* manager, int dependency, const QString& imei);

    /// The caller's list, which it must not touch until `eventsCreated` has arrived.
    void setItems(QList<CCalendarItem>* list) { m_list = list; }

signals:
    /// `listResult` is the list given, now holding only the entries that failed, each with its
    /// code as its write error. `bNew` is true when more than one entry was written or the one
    /// entry was already on the phone.
    void eventsCreated(std::uint32_t status, int nrItems, QList<CCalendarItem>* listResult,
                       bool bNew);

protected:
    void run() override;

private:
    QMutex m_runLock;
    QString m_imei;
    QList<CCalendarItem>* m_list = nullptr;
};
