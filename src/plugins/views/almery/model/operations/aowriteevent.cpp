/*
 * Writes entries to a phone in two stages and sorts out those that failed. `queueWrites` hands
 * each entry to the operation, and `takeCommitFailures` matches the results of the commit to the
 * queued entries by position. So `entries` must still hold the queued ones, in queue order, when
 * the commit returns. `report` passes on and empties `m_entries`, which is the whole batch when
 * the operation never began and the failures afterwards.
 */
#include "almery/model/operations/aowriteevent.h"

#include "almery/model/operations/statuscodes.h"
#include "phone/contentconnection.h"

#include <QMutexLocker>

namespace {

CCalendarItem failedEntry(const CCalendarItem& entry, phone::Code code)
{
    CCalendarItem failed = entry;
    failed.setWriteError(std::uint32_t(code));
    return failed;
}

/// Queues every entry; those that the phone refuses at once move from `entries` to `failures`.
void queueWrites(const phone::ContentOperation& operation, std::uint32_t folderId,
                 QList<CCalendarItem>& entries, QList<CCalendarItem>& failures)
{
    for (qsizetype i = 0; i < entries.size();) {
        CCalendarItem entry = entries[i];
        phone::CA_CALENDAR_ENTRY record;
        // Stands when `toStruct` fails, so an entry that cannot be converted takes the same way
        // out as one the phone refuses.
        phone::Code code = almery::kEntryNotConvertible;
        if (entry.toStruct(&record)) {
            const QByteArray uid = entry.uid().toByteArray();
            code = operation.write(phone::itemId(uid, folderId), record);
        }
        // Comes after `write`, which reads the record, and also runs when the conversion failed.
        CCalendarItem::freeStruct(&record);
        if (phone::failed(code)) {
            failures.append(failedEntry(entries[i], code));
            entries.removeAt(i);
            continue;
        }
        ++i;
    }
}

/// The entries whose change the commit reports as failed move to `failures`.
std::uint32_t takeCommitFailures(const phone::CommitResult& result, QList<CCalendarItem>& entries,
                                 QList<CCalendarItem>& failures)
{
    if (phone::failed(result.code))
        return std::uint32_t(result.code);
    if (result.items.empty())
        return almery::kNoCommitResults;
    // The entry that the next result belongs to; it stays put when an entry is taken out. With A,
    // B, C and the results good, failed, good, B leaves index 1 and the third result meets C
    // there.
    qsizetype entry = 0;
    for (const phone::CommittedItem& item : result.items) {
        if (entry >= entries.size())
            break;
        if (item.status != phone::SARV_OK) {
            failures.append(failedEntry(entries[entry], item.status));
            entries.removeAt(entry);
            continue;
        }
        ++entry;
    }
    return 0;
}

} // namespace

CAOWriteEvent::CAOWriteEvent(CAsyncManager* manager, int dependency, const QString& imei)
    : CAsyncOperation(manager, dependency)
    , m_imei(imei)
{}

CAOWriteEvent::~CAOWriteEvent() = default;

void CAOWriteEvent::report(std::uint32_t status, int count, bool updates)
{
    emit eventsCreated(status, count, std::exchange(m_entries, {}), updates);
}

void CAOWriteEvent::run()
{
    const QMutexLocker locker(&m_runLock);
    if (m_imei.isEmpty()) {
        report(almery::kNoPhoneSelected, 0, false);
        return;
    }
    if (m_entries.isEmpty()) {
        report(almery::kNothingToWrite, 0, false);
        return;
    }
    // Both values are taken before the failures replace `m_entries`, so the report describes the
    // whole batch.
    const int count = int(m_entries.size());
    const bool updates = count > 1 || m_entries.first().uid().isValid();

    const phone::ApiScope strings(phone::Api::Common);
    const auto connection = phone::ContentConnection::open(m_imei, phone::Target::Calendar);
    if (!connection) {
        report(std::uint32_t(connection.error()), count, updates);
        return;
    }
    std::uint32_t status = 0;
    const auto folder = connection->rootFolder();
    const auto operation =
        folder ? connection->begin() : phone::Result<phone::ContentOperation>(folder.error());
    if (!operation) {
        status = std::uint32_t(operation.error());
    } else {
        QList<CCalendarItem> failures;
        queueWrites(*operation, folder->id, m_entries, failures);
        status = takeCommitFailures(operation->commit(), m_entries, failures);
        // From here on the member holds only failures, which is what `report` sends.
        m_entries = failures;
    }
    if (!isCancelled())
        report(status, count, updates);
}
