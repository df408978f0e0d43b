/*
 * Reads the calendar entries of one phone one by one and hands them over as a list, followed by a
 * status. Once the connection is open, an error from the folder, the listing or the start of the
 * operation is passed along to the same closing report. `OnCANotify` can interrupt from another
 * thread; it reaches `run` through the cancel state, while the atomic `m_connectionLost` lets
 * `ConnectionLost` out at most once per object.
 */
#include "almery/model/operations/aoreadevents.h"

#include "almery/model/operations/statuscodes.h"
#include "phone/contentconnection.h"

#include <QMutexLocker>

#include <utility>

namespace {

constexpr std::uint32_t kReadOptions = phone::kReadCached;

} // namespace

CAOReadEvents::CAOReadEvents(CAsyncManager* manager, int dependency, const QString& imei)
    : CAsyncOperation(manager, dependency)
    , m_imei(imei)
{}

CAOReadEvents::~CAOReadEvents() = default;

void CAOReadEvents::setParameters(bool readCapability, bool silent)
{
    m_readCapability = readCapability;
    m_silent = silent;
}

phone::Code CAOReadEvents::OnCANotify(std::uint32_t reason, std::uint32_t status,
                                      const phone::CA_ITEM_ID* item)
{
    Q_UNUSED(status);
    Q_UNUSED(item);
    if (reason == phone::CA_REASON_CONNECTION_LOST)
        reportConnectionLost();
    return phone::SARV_OK;
}

void CAOReadEvents::reportConnectionLost()
{
    cancel();
    // The exchange lets a single caller through when the callback and `run` notice the loss at the
    // same time.
    if (!m_connectionLost.exchange(true))
        emit ConnectionLost();
}

void CAOReadEvents::run()
{
    const QMutexLocker locker(&m_runLock);
    if (m_imei.isEmpty()) {
        emit EventsEnumerated(m_silent, almery::kNoPhoneSelected);
        return;
    }
    auto connection = phone::ContentConnection::open(m_imei, phone::Target::Calendar);
    if (!connection) {
        emit EventsEnumerated(m_silent, std::uint32_t(connection.error()));
        return;
    }
    auto registration = connection->listen(this);

    if (m_readCapability) {
        const auto capability = connection->capability();
        emit PhoneContentUpdate(bool(capability), capability ? *capability : QString());
    }

    std::uint32_t status = 0;
    const auto folder = connection->rootFolder();
    const auto ids =
        folder ? connection->list(folder->id, m_readCapability && !m_silent ? phone::kListQuick
                                                                            : phone::kListDefault)
               : phone::Result<phone::IdList>(folder.error());
    const auto operation =
        ids ? connection->begin() : phone::Result<phone::ContentOperation>(ids.error());
    if (!operation)
        status = std::uint32_t(operation.error());

    // Empty when the listing failed, so the loop has nothing to index.
    const auto list = ids ? ids->ids() : std::span<const phone::CA_ITEM_ID>();
    for (std::size_t i = 0; operation && i < list.size() && !isCancelled(); ++i) {
        const phone::CA_ITEM_ID& id = list[i];
        const auto item = operation->read<phone::CA_CALENDAR_ENTRY>(id, kReadOptions);
        if (!item) {
            // Entries read before the failure are still handed over with this status, unless a
            // lost phone has cancelled the read.
            status = std::uint32_t(item.error());
            if (phone::isPhoneGone(item.error()))
                reportConnectionLost();
            break;
        }
        phone::CA_CALENDAR_ENTRY record = **item;
        CCalendarItem entry;
        // An entry that does not convert is passed over and leaves `status` alone.
        if (entry.fromStruct(int(id.temporaryId), &record)) {
            entry.setUid(int(id.uidLength), id.uid);
            if (m_silent)
                emit UpdateEvent(entry);
            m_entries.append(entry);
        }
        // Counts the entries before this one: four entries give 0, 25, 50 and 75.
        emit progress(getOperationID(), int(i * 100 / list.size()));
    }
    if (registration)
        registration->reset();

    if (isCancelled())
        return;
    emit EntriesRead(std::exchange(m_entries, {}));
    emit EventsEnumerated(m_silent, status);
}
