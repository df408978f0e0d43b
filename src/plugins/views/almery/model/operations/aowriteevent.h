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
    ~CAOWriteEvent() override;

    /// Takes the list, which `eventsCreated` hands back to its receiver. A write that is cancelled
    /// reports nothing and deletes the list with itself.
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
    void report(std::uint32_t status, int count, bool updates);

    QMutex m_runLock;
    QString m_imei;
    QList<CCalendarItem>* m_list = nullptr;
    bool m_reported = false;
};
