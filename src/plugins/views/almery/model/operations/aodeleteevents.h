#pragma once

#include "almery/model/calendaritem.h"
#include "corbane/async/asyncoperation.h"
#include "phone/api/content.h"

#include <QList>
#include <QMutex>

#include <memory>

/// Deletes a batch of entries in one commit. Entries without a uid are passed over.
class CAODeleteEvents : public CAsyncOperation, public phone::ICANotify
{
    Q_OBJECT

public:
    CAODeleteEvents(CAsyncManager* manager, int dependency, const QString& imei);
    ~CAODeleteEvents() override;

    /// The list belongs to the operation from here on.
    void setItems(QList<CCalendarItem>* list) { m_list.reset(list); }

    /// Reason 7, a lost connection, cancels the delete. Called on a thread of the layer.
    phone::Code OnCANotify(std::uint32_t reason, std::uint32_t status,
                           const phone::CA_ITEM_ID* item) override;

signals:
    void EventsDeleted(std::uint32_t status);
    void ConnectionLost();

protected:
    void run() override;

private:
    QMutex m_runLock;
    QString m_imei;
    std::unique_ptr<QList<CCalendarItem>> m_list;
};

/// Removes the entries from index `from` on that carry the uid, and returns how many they were.
int removeEntriesWithUid(QList<CCalendarItem>* list, const CItemUid& uid, int from);
/// The index of the first entry with the uid, or -1.
int indexOfEntryWithUid(QList<CCalendarItem>* list, const CItemUid& uid);
