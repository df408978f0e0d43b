/*
 * Queues the removal of a list of entries on one phone connection, commits them together and
 * reports one status. `run` takes the list over, so a further run without a new `setItems` has
 * nothing to remove. A lost connection arrives through `OnCANotify`, which cancels the operation;
 * the loop notices that between two entries, and the report at the end is then left out.
 */
#include "almery/model/operations/aodeleteevents.h"

#include "almery/model/operations/statuscodes.h"
#include "phone/contentconnection.h"

#include <QMutexLocker>

CAODeleteEvents::CAODeleteEvents(CAsyncManager* manager, int dependency, const QString& imei)
    : CAsyncOperation(manager, dependency)
    , m_imei(imei)
{}

CAODeleteEvents::~CAODeleteEvents() = default;

phone::Code CAODeleteEvents::OnCANotify(std::uint32_t reason, std::uint32_t status,
                                        const phone::CA_ITEM_ID* item)
{
    Q_UNUSED(status);
    Q_UNUSED(item);
    if (reason == phone::CA_REASON_CONNECTION_LOST) {
        // Cancelled before the signal, so that a slot called directly already finds the operation
        // cancelled.
        cancel();
        emit ConnectionLost();
    }
    return phone::SARV_OK;
}

void CAODeleteEvents::run()
{
    const QMutexLocker locker(&m_runLock);
    const std::unique_ptr<QList<CCalendarItem>> entries = std::move(m_list);
    if (m_imei.isEmpty()) {
        emit EventsDeleted(almery::kNoPhoneSelected);
        return;
    }
    const auto connection = phone::ContentConnection::open(m_imei, phone::Target::Calendar);
    if (!connection) {
        emit EventsDeleted(std::uint32_t(connection.error()));
        return;
    }
    auto registration = connection->listen(this);

    std::uint32_t status = 0;
    // Set once a refused removal has been reported; it skips the commit and keeps the end of `run`
    // from reporting again.
    bool reported = false;
    const auto folder = connection->rootFolder();
    const auto operation =
        folder ? connection->begin() : phone::Result<phone::ContentOperation>(folder.error());
    if (!operation) {
        status = std::uint32_t(operation.error());
    } else {
        QList<CCalendarItem> list = entries ? *entries : QList<CCalendarItem>();
        for (qsizetype i = 0; i < list.size() && !isCancelled();) {
            const QByteArray uid = list[i].uid().toByteArray();
            // `i` stays where it is, because the removal moves the next entry into this place.
            if (uid.isEmpty()) {
                list.removeAt(i);
                continue;
            }
            if (const phone::Code code = operation->remove(phone::itemId(uid, folder->id));
                phone::failed(code)) {
                emit EventsDeleted(std::uint32_t(code));
                reported = true;
                break;
            }
            ++i;
        }
        if (!reported)
            status = std::uint32_t(operation->commit().code);
    }
    if (registration)
        registration->reset();
    if (!isCancelled() && !reported)
        emit EventsDeleted(status);
}

int removeEntriesWithUid(QList<CCalendarItem>* list, const CItemUid& uid, int from)
{
    if (!list || !uid.isValid() || from < 0 || from >= list->size())
        return 0;
    int removed = 0;
    // The index moves only past entries that stay: for uids A, A, B and a search for A from 0,
    // index 0 is removed twice and the result is 2.
    for (qsizetype i = from; i < list->size();) {
        if ((*list)[i].uid() == uid) {
            list->removeAt(i);
            ++removed;
        } else {
            ++i;
        }
    }
    return removed;
}

int indexOfEntryWithUid(QList<CCalendarItem>* list, const CItemUid& uid)
{
    if (!list || !uid.isValid())
        return -1;
    for (qsizetype i = 0; i < list->size(); ++i) {
        if ((*list)[i].uid() == uid)
            return int(i);
    }
    return -1;
}
