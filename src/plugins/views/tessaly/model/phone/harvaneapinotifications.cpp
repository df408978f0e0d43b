#include "tessaly/model/phone/harvaneapinotifications.h"

#include "phone/contentconnection.h"

#include <QMetaMethod>

namespace {

constexpr std::uint32_t kRegister = 16;
constexpr std::uint32_t kUnregister = 32;
constexpr std::uint32_t kTargetBit = 0x80000000;

void release(phone::CA_ITEM_ID* item)
{
    delete[] item->uid;
    delete item;
}

/// A copy of an item id that crosses to the GUI thread, with a uid of its own.
std::shared_ptr<phone::CA_ITEM_ID> copyOf(const phone::CA_ITEM_ID& item)
{
    auto* copy = new phone::CA_ITEM_ID(item);
    auto* uid = new std::uint8_t[item.uidLength];
    std::copy_n(item.uid, item.uidLength, uid);
    copy->uid = uid;
    return std::shared_ptr<phone::CA_ITEM_ID>(copy, release);
}

} // namespace

CHarvaneAPI_Notifications::CHarvaneAPI_Notifications()
{
    qRegisterMetaType<phone::CA_ITEM_ID*>();
    qRegisterMetaType<std::shared_ptr<phone::CA_ITEM_ID>>();
    connect(this, &CHarvaneAPI_Notifications::ObjectAddedAsync, this,
            &CHarvaneAPI_Notifications::OnObjectAddedAsync, Qt::QueuedConnection);
    connect(this, &CHarvaneAPI_Notifications::ObjectDeletedAsync, this,
            &CHarvaneAPI_Notifications::OnObjectDeletedAsync, Qt::QueuedConnection);
    connect(this, &CHarvaneAPI_Notifications::ObjectUpdatedAsync, this,
            &CHarvaneAPI_Notifications::OnObjectUpdatedAsync, Qt::QueuedConnection);
    connect(this, &CHarvaneAPI_Notifications::ObjectMovedAsync, this,
            &CHarvaneAPI_Notifications::OnObjectMovedAsync, Qt::QueuedConnection);
}

CHarvaneAPI_Notifications::~CHarvaneAPI_Notifications()
{
    Unregister();
}

bool CHarvaneAPI_Notifications::Register(const QString& serial, std::uint32_t contentType,
                                         QObject* view)
{
    m_contentType = contentType;
    if (!serial.isEmpty() && serial == m_serial && m_handle && !m_lost)
        return true;

    m_serial.clear();
    Unregister();
    const phone::Code opened = phone::CAAPI_Initialize(phone::kContentApiVersion);
    if (phone::failed(opened))
        return false;
    std::uint32_t media = 1;
    const std::u16string wide = serial.toStdU16String();
    phone::CAHandle handle = nullptr;
    if (phone::failed(phone::DAOpenCA(wide.c_str(), &media, contentType | kTargetBit, &handle))) {
        phone::CAAPI_Terminate();
        return false;
    }
    if (phone::failed(phone::CARegisterNotifyIF(handle, kRegister, this))) {
        phone::DACloseCA(handle);
        phone::CAAPI_Terminate();
        return false;
    }
    m_handle = handle;
    m_serial = serial;
    m_lost = false;
    if (view && !isSignalConnected(QMetaMethod::fromSignal(&CHarvaneAPI_Notifications::RefreshAll)))
        connect(this, SIGNAL(RefreshAll()), view, SLOT(ActivateAction_Refresh()),
                Qt::QueuedConnection);
    return true;
}

void CHarvaneAPI_Notifications::Unregister()
{
    if (!m_handle)
        return;
    // Waits for a notification that runs; none of them waits for this thread.
    phone::CARegisterNotifyIF(m_handle, kUnregister, this);
    phone::DACloseCA(m_handle);
    phone::CAAPI_Terminate();
    m_handle = nullptr;
}

phone::Code CHarvaneAPI_Notifications::OnCANotify(std::uint32_t reason, std::uint32_t,
                                                  const phone::CA_ITEM_ID* item)
{
    if (reason == phone::CA_REASON_CONNECTION_LOST) {
        // The handle died with the connection: the next Register opens a new one, also for the
        // same phone.
        m_lost = true;
        emit Disconnect();
        return 0;
    }
    const bool itemReason =
        reason == phone::CA_REASON_ITEM_ADDED || reason == phone::CA_REASON_ITEM_DELETED
        || reason == phone::CA_REASON_ITEM_UPDATED || reason == phone::CA_REASON_ITEM_MOVED
        || reason == phone::CA_REASON_ITEM_REPLACED || reason == phone::CA_REASON_MSG_DELIVERY;
    if (!item || item->uidLength == 0 || !item->uid) {
        if (itemReason)
            emit RefreshAll();
        return 0;
    }
    if (m_ignore || !itemReason)
        return 0;

    switch (reason) {
    case phone::CA_REASON_ITEM_ADDED:
    case phone::CA_REASON_MSG_DELIVERY:
        emit ObjectAddedAsync(copyOf(*item));
        break;
    case phone::CA_REASON_ITEM_DELETED:
        emit ObjectDeletedAsync(copyOf(*item));
        break;
    case phone::CA_REASON_ITEM_UPDATED:
    case phone::CA_REASON_ITEM_REPLACED:
        emit ObjectUpdatedAsync(copyOf(*item));
        break;
    case phone::CA_REASON_ITEM_MOVED:
        emit ObjectMovedAsync(copyOf(*item));
        break;
    }
    return 0;
}

void CHarvaneAPI_Notifications::OnObjectAddedAsync(std::shared_ptr<phone::CA_ITEM_ID> item)
{
    ObjectAdded(item.get());
}

void CHarvaneAPI_Notifications::OnObjectDeletedAsync(std::shared_ptr<phone::CA_ITEM_ID> item)
{
    emit OnObjectDeleted(item.get());
}

void CHarvaneAPI_Notifications::OnObjectUpdatedAsync(std::shared_ptr<phone::CA_ITEM_ID> item)
{
    ObjectUpdated(item.get());
}

void CHarvaneAPI_Notifications::OnObjectMovedAsync(std::shared_ptr<phone::CA_ITEM_ID> item)
{
    emit OnObjectDeleted(item.get());
    ObjectAdded(item.get());
}

template<typename Record>
void CHarvaneAPI_Notifications::ReadAndEmit(
    phone::CA_ITEM_ID* item, void (CHarvaneAPI_Notifications::*signal)(phone::CA_ITEM_ID*, Record*))
{
    // Only for a receiver, which takes the record before it is freed.
    if (!isSignalConnected(QMetaMethod::fromSignal(signal)))
        return;
    Record record;
    if (phone::failed(ReadItem(item, &record, false)))
        return;
    (this->*signal)(item, &record);
    phone::CAFreeItemData(nullptr, phone::kFormatRecord, &record);
}

void CHarvaneAPI_Notifications::ObjectAdded(phone::CA_ITEM_ID* item)
{
    using Self = CHarvaneAPI_Notifications;
    if (m_contentType == kTextMessages)
        ReadAndEmit(item, qOverload<phone::CA_ITEM_ID*, phone::CA_DATA_MSG*>(&Self::OnObjectAdded));
    else
        ReadAndEmit(item, qOverload<phone::CA_ITEM_ID*, phone::CA_MMS_DATA*>(&Self::OnObjectAdded));
}

void CHarvaneAPI_Notifications::ObjectUpdated(phone::CA_ITEM_ID* item)
{
    using Self = CHarvaneAPI_Notifications;
    if (m_contentType == kTextMessages)
        ReadAndEmit(item,
                    qOverload<phone::CA_ITEM_ID*, phone::CA_DATA_MSG*>(&Self::OnObjectUpdated));
    else
        ReadAndEmit(item,
                    qOverload<phone::CA_ITEM_ID*, phone::CA_MMS_DATA*>(&Self::OnObjectUpdated));
}

template<typename Record>
phone::Code CHarvaneAPI_Notifications::ReadItemOf(std::uint32_t contentType,
                                                  const phone::CA_ITEM_ID* item, Record* record,
                                                  bool markRead)
{
    if (m_contentType != contentType || !item || !record)
        return phone::ESARV_BAD_ARGUMENT;
    const auto connection =
        phone::ContentConnection::open(m_serial, phone::Target(contentType | kTargetBit));
    if (!connection)
        return connection.error();
    const auto operation = connection->begin();
    if (!operation)
        return operation.error();
    *record = Record{};
    const phone::Code read = phone::CAReadItem(
        operation->handle(), item, markRead ? phone::kReadMarkRead : phone::kReadDefault,
        phone::kFormatRecord, record);
    if (phone::failed(read) || !markRead)
        return read;
    const phone::CommitResult committed = operation->commit();
    return contentType == kMultimediaMessages ? committed.code : read;
}

phone::Code CHarvaneAPI_Notifications::ReadItem(const phone::CA_ITEM_ID* item,
                                                phone::CA_DATA_MSG* record, bool markRead)
{
    return ReadItemOf(kTextMessages, item, record, markRead);
}

phone::Code CHarvaneAPI_Notifications::ReadItem(const phone::CA_ITEM_ID* item,
                                                phone::CA_MMS_DATA* record, bool markRead)
{
    return ReadItemOf(kMultimediaMessages, item, record, markRead);
}

void CHarvaneAPI_Notifications::SetSMSToRead(phone::CA_ITEM_ID* pItemId)
{
    phone::CA_DATA_MSG record;
    if (phone::succeeded(ReadItem(pItemId, &record, true)))
        phone::CAFreeItemData(nullptr, phone::kFormatRecord, &record);
    delete pItemId;
}

void CHarvaneAPI_Notifications::SetMMSToRead(phone::CA_ITEM_ID* pItemId)
{
    if (m_contentType == kMultimediaMessages && pItemId) {
        if (const auto connection =
                phone::ContentConnection::open(m_serial, phone::Target::MultimediaMessages)) {
            if (const auto operation = connection->begin()) {
                pItemId->temporaryId = 0;
                phone::CA_MMS_DATA record;
                if (phone::succeeded(phone::CAReadItem(operation->handle(), pItemId,
                                                       phone::kReadMarkMmsRead,
                                                       phone::kFormatRecord, &record))) {
                    phone::CAFreeItemData(nullptr, phone::kFormatRecord, &record);
                    operation->commit();
                }
            }
        }
    }
    delete pItemId;
}
