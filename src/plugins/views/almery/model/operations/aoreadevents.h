#pragma once

#include "almery/model/calendaritem.h"
#include "corbane/async/asyncoperation.h"
#include "phone/api/content.h"

#include <QList>
#include <QMutex>

#include <atomic>
#include <memory>

/// Reads every calendar entry of one phone, and on request its calendar field description.
///
/// Each read fills a list of its own, which it hands over with `EntriesRead` when it ends without
/// a cancel; so a cancelled read that runs on never touches entries that someone else reads.
class CAOReadEvents : public CAsyncOperation, public phone::ICANotify
{
    Q_OBJECT

public:
    CAOReadEvents(CAsyncManager* manager, int dependency, const QString& imei);
    ~CAOReadEvents() override;

    /// `list` is the read's own and belongs to the operation from here on; null reads the entries
    /// and keeps them nowhere.
    void setParameters(QList<CCalendarItem>* list, bool readCapability, bool silent);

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
    /// Comes just before `EventsEnumerated`; the receiver owns the list.
    void EntriesRead(QList<CCalendarItem>* entries);

protected:
    void run() override;

private:
    void reportConnectionLost();

    bool m_readCapability = true;
    bool m_silent = false;
    QMutex m_runLock;
    QString m_imei;
    std::unique_ptr<QList<CCalendarItem>> m_list;
    std::atomic<bool> m_connectionLost{false};
};
