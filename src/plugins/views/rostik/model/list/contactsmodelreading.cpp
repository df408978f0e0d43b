// Selecting a phone, reading it and following its changes.

#include "rostik/model/list/contactsmodel.h"

#include "corbane/async/asyncmanager.h"
#include "rostik/model/contact/contactitem.h"
#include "rostik/model/groups/contactgroupsmodel.h"
#include "rostik/model/phone/aoreadcontacts.h"

#include <QTimer>

namespace {

constexpr int kWatchDelayMs = 5000;

// Failures of a read with a meaning of their own.
constexpr std::uint32_t kUiNotIdle = 0x80700000;
constexpr std::uint32_t kGroupsUnsupported = 0x80100023;
constexpr std::uint32_t kGroupsUnsupportedByDevice = 0x80700506;

} // namespace

void CContactsModel::phoneSelected(QString strImei)
{
    if (m_updating && strImei == m_phoneSerial)
        return;
    if (strImei.isEmpty()) {
        mp_shownGroup = nullptr;
        beginResetModel();
        dropContactList();
        endResetModel();
        emit progressEnd(QString::fromLatin1(kStatusAllRead));
        return;
    }
    if (!m_phoneSerial.isEmpty() && m_phoneSerial != strImei) {
        m_firstRead = true;
        UnregisterNotifications();
        CloseHandle();
        m_phoneSerial.clear();
        mp_shownGroup = nullptr;
    }
    if (m_phoneSerial.isEmpty())
        m_phoneSerial = strImei;
    if (m_pendingOperation)
        mp_asyncManager->cancel(m_pendingOperation);
    StartRefresh();
}

void CContactsModel::StartRefresh()
{
    if (!mp_asyncManager || m_phoneSerial.isEmpty())
        return;
    auto* operation = new CAOReadContacts(mp_asyncManager.get(), 0, m_phoneSerial);
    m_updating = true;
    // A phone that was unplugged and came back has ended the old registration with its handles;
    // the next onFinishUpdating makes a new one.
    dropRegistration();
    // A read that was cancelled may still report; only the latest one is heard.
    const int read = operation->getOperationID();
    m_latestRead = read;
    const auto latest = [this, read](auto slot) {
        return [this, read, slot](auto... arguments) {
            if (read == m_latestRead)
                (this->*slot)(arguments...);
        };
    };
    if (!m_firstRead) {
        emit progressBegin(100, QString::fromLatin1(kStatusReadStarted));
        connect(operation, &CAsyncOperation::progress, this, latest(&CContactsModel::onProgress));
    }
    m_contactsBeingRead = makeSharedContactList();
    operation->setContactList(m_contactsBeingRead, m_firstRead);
    connect(operation, &CAOReadContacts::ContactsEnumerated, this,
            latest(&CContactsModel::onContactsEnumerated));
    connect(operation, &CAOReadContacts::ThumbnailSupported, this,
            latest(&CContactsModel::onThumbnailSupported));
    m_groupsBeingRead.reset();
    if (mp_groupsModel) {
        m_groupsBeingRead = makeSharedGroupList();
        operation->setGroupList(m_groupsBeingRead);
        connect(operation, &CAOReadContacts::ContactGroupsEnumerated, this,
                latest(&CContactsModel::onContactGroupsEnumerated));
    }
    m_pendingOperation = mp_asyncManager->addOperation(operation);
    mp_asyncManager->scheduleThreads();
}

void CContactsModel::onProgress(int, int iProgress)
{
    emit progressStep(iProgress);
}

void CContactsModel::takeContacts(QList<CContactItem*>* contacts)
{
    QList<CContactItem*>* previous = mp_contacts;
    beginResetModel();
    mp_contacts = contacts;
    invalidateIndex();
    endResetModel();
    announceLayout();
    DeleteContactList(previous);
}

void CContactsModel::announceLayout()
{
    // The proxies expect the two signals in pairs.
    emit layoutAboutToBeChanged();
    emit layoutChanged();
}

void CContactsModel::dropContactList()
{
    DeleteContactList(std::exchange(mp_contacts, nullptr));
    invalidateIndex();
}

void CContactsModel::onContactsEnumerated(quint32 dwErrorCode)
{
    if (!m_groupsBeingRead)
        m_pendingOperation = 0;
    if (dwErrorCode != 0) {
        beginResetModel();
        dropContactList();
        endResetModel();
        m_updating = false;
        m_contactsBeingRead.reset();
        emit progressEnd(
            QString::fromLatin1(dwErrorCode == kUiNotIdle ? kStatusPhoneBusy : kStatusReadFailed));
        return;
    }
    auto* contacts = new QList<CContactItem*>;
    if (m_contactsBeingRead)
        contacts->swap(*m_contactsBeingRead);
    m_contactsBeingRead.reset();
    takeContacts(contacts);
    if (!m_groupsBeingRead) {
        emit progressEnd(QString::fromLatin1(kStatusAllRead));
        FinishUpdating();
    }
}

void CContactsModel::onContactGroupsEnumerated(quint32 dwErrorCode)
{
    m_pendingOperation = 0;
    const SharedGroupList groups = std::exchange(m_groupsBeingRead, nullptr);
    if (dwErrorCode != 0) {
        m_updating = false;
        if (dwErrorCode == kGroupsUnsupported || dwErrorCode == kGroupsUnsupportedByDevice) {
            emit progressEnd(QString::fromLatin1(kStatusNoGroups));
            FinishUpdating();
        } else {
            emit progressEnd(QString::fromLatin1(dwErrorCode == kUiNotIdle ? kStatusPhoneBusy
                                                                           : kStatusReadFailed));
        }
        return;
    }
    if (mp_groupsModel && groups) {
        // The shown group goes with the old list: its rows go first, while it still exists.
        if (mp_shownGroup) {
            beginResetModel();
            mp_shownGroup = nullptr;
            endResetModel();
        }
        auto* taken = new QList<rostik::CContactGroup*>;
        taken->swap(*groups);
        mp_groupsModel->SetContactGroupList(taken);
    }
    emit progressEnd(QString::fromLatin1(kStatusAllRead));
    FinishUpdating();
}

void CContactsModel::onThumbnailSupported(bool bSupported)
{
    m_picturesSupported = bSupported;
}

void CContactsModel::StartUpdating()
{
    m_updating = true;
}

void CContactsModel::FinishUpdating()
{
    if (m_firstRead) {
        m_firstRead = false;
        StartRefresh();
        return;
    }
    m_updating = false;
    QTimer::singleShot(kWatchDelayMs, this, &CContactsModel::onFinishUpdating);
}

// Following the phone.

void CContactsModel::onFinishUpdating()
{
    m_pendingOperation = 0;
    if (m_registered || m_phoneSerial.isEmpty())
        return;
    auto connection = phone::ContentConnection::open(m_phoneSerial, phone::Target::Contacts);
    if (!connection)
        return;
    auto registration = connection->listen(this);
    if (!registration)
        return;
    m_notifyConnection.emplace(std::move(*connection));
    m_registration = std::move(*registration);
    m_registered = true;
}

void CContactsModel::UnregisterNotifications()
{
    dropRegistration();
    m_picturesSupported = true;
}

void CContactsModel::dropRegistration()
{
    m_registration.reset();
    m_notifyConnection.reset();
    m_registered = false;
}

phone::Code CContactsModel::OnCANotify(std::uint32_t reason, std::uint32_t,
                                       const phone::CA_ITEM_ID* item)
{
    // This runs on a thread of the phone's library: only copy, and let the GUI thread act.
    if (reason == phone::CA_REASON_CONNECTION_LOST) {
        QMetaObject::invokeMethod(
            this, [this] { UnregisterNotifications(); }, Qt::QueuedConnection);
        return phone::SARV_OK;
    }
    if (reason == phone::CA_REASON_ENUMERATING || !item)
        return phone::SARV_OK;
    const CUid id(std::int32_t(item->uidLength), item->uid);
    QMetaObject::invokeMethod(
        this, [this, reason, id] { onNotified(reason, id); }, Qt::QueuedConnection);
    return phone::SARV_OK;
}

void CContactsModel::onNotified(std::uint32_t reason, const CUid& id)
{
    if (m_phoneSerial.isEmpty() || m_updating || m_pendingOperation)
        return;
    CUid changed = id;
    if (reason == phone::CA_REASON_ITEM_DELETED)
        RemoveContact(changed);
    else if (reason == phone::CA_REASON_ITEM_ADDED || reason == phone::CA_REASON_ITEM_UPDATED
             || reason == phone::CA_REASON_ITEM_REPLACED)
        UpdateContact(changed);
}
