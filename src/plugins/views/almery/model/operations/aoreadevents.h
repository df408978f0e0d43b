#pragma once

#include "almery/model/calendaritem.h"
#include "corbane/async/asyncoperation.h"
#include "phone/api/content.h"

#include <QList>
#include <QMutex>

#include <atomic>

/// Reads every calendar entry of one phone, and on request its calendar field description.
///
/// Each read fills a list of its own, which it hands over with `EntriesRead` when it ends without
/// a cancel; so a cancelled read that runs on never touches entries that someone else reads. The
/// list travels by value: a report that is never delivered, because its receiver has gone, takes
/// its entries with it.
class CAOReadEvents : public CAsyncOperation, public phone::ICANotify
{
    Q_OBJECT

public:
    CAOReadEvents(CAsyncManager* manager, int dependency, const QString& imei);
    ~CAOReadEvents() override;

    void setParameters(bool readCapability, bool silent);

    /// Reason 7, a lost connection, cancels the read. Called on a thread of the layer.
    phone::Code OnCANotify(std::uint32_t reason, std::uint32_t status,
                           const phone::CA_ITEM_ID* item) override;

signals:
    /// The read ended; `status` is 0 or the code that ended it.
    void EventsEnumerated(bool bSilent, std::uint32_t status);
    /// One entry of a silent read.
    void UpdateEvent(CCalendarItem pCalendar);
    void PhoneContentUpdate(bool bSuccess, QString strContent);
    void ConnectionLost();
    /// Comes just before `EventsEnumerated`, with every entry read.
    void EntriesRead(QList<CCalendarItem> entries);

protected:
    void run() override;

private:
    void reportConnectionLost();

    bool m_readCapability = true;
    bool m_silent = false;
    QMutex m_runLock;
    QString m_imei;
    QList<CCalendarItem> m_entries;
    std::atomic<bool> m_connectionLost{false};
};
