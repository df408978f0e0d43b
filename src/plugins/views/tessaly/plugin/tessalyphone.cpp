// How the message view follows the phone that the frame's left host selects.

#include "tessaly/plugin/tessaly.h"

#include "corbane/contacts/contactmanager.h"
#include "tessaly/list/messageslist.h"
#include "tessaly/list/messagesmodel.h"
#include "tessaly/list/messagessettingsdata.h"
#include "tessaly/list/messagessubnavigation.h"
#include "tessaly/model/folders/messagemanager.h"
#include "tessaly/model/phone/phonedevice.h"
#include "tessaly/model/utils/utils.h"
#include "tessaly/model/utils/windowsutils.h"
#include "tessaly/plugin/tessalyform.h"

namespace {

constexpr qint32 kServiceContactAsMms = 1103;
constexpr qint32 kServiceMediaAsMms = 1104;

/// The remembered folders that a phone starts with, in the order in which they are written.
struct FolderDefault
{
    QString (*key)(const QString& phoneId);
    const char* specialFolder;
};

const FolderDefault kFolderDefaults[] = {
    {&CTessaly::MakeImagesAndVideosPathKey, "My Pictures"},
    {&CTessaly::MakeImagesPathKey, "My Pictures"},
    {&CTessaly::MakeVideosPathKey, "My Videos"},
    {&CTessaly::MakeMusicPathKey, "My Music"},
    {&CTessaly::MakeAnyFilePathKey, "My Documents"},
    {&CTessaly::MakeSaveAttachmentsPathKey, "My Documents"},
    {&CTessaly::MakeExportPathKey, "My Documents"},
    {&CTessaly::MakeImportPathKey, "My Documents"},
};

} // namespace

void CTessaly::onPhoneSelected(QString a_strNewPhoneID, QString a_strOldPhoneID, qint32)
{
    if (QString::compare(a_strNewPhoneID, a_strOldPhoneID, Qt::CaseInsensitive) == 0)
        return;
    if (a_strNewPhoneID.isEmpty()) {
        m_messagingSupported = false;
        onPhoneDisconnected(a_strOldPhoneID);
        return;
    }
    m_messagingSupported = CUtils::IsMessagingSupported(a_strNewPhoneID);
    onPhoneConnected(a_strNewPhoneID);
}

void CTessaly::onPhoneConnected(const QString& id)
{
    CPhoneDevice* phone = m_phones.value(id);
    if (phone && phone == mp_currentPhone)
        return;
    if (!phone && !id.isEmpty()) {
        // Kept also when the phone's record cannot be read: the phone is still usable.
        phone = new CPhoneDevice(this);
        phone->ReadDeviceInfo(id);
        m_phones.insert(id, phone);
    }

    CContactManager* contacts = m_contactManagers.value(id);
    if (!contacts) {
        contacts = new CContactManager(this);
        contacts->SetPhoneImei(id);
        m_contactManagers.insert(id, contacts);
    }

    CMessageManager* manager = m_messageManagers.value(id);
    m_loading = true;
    if (manager) {
        manager->Refresh();
    } else {
        manager = createMessageManager();
        m_messageManagers.insert(id, manager);
    }

    CMessagesSettingsData* settings = m_settingsObjects.value(id);
    if (!settings)
        settings = createPhoneSettings(id);
    switchToPhone(phone, manager, contacts, settings);
}

CMessageManager* CTessaly::createMessageManager()
{
    auto* manager = new CMessageManager(mp_context, this);
    if (mp_messagesModel) {
        connect(manager, &CMessageManager::MessageChanged, mp_messagesModel,
                &CMessagesModel::MessageChanged);
        connect(manager, &CMessageManager::BeginMessageInserting, mp_messagesModel,
                &CMessagesModel::BeginMessageInserting);
        connect(manager, &CMessageManager::EndMessageInserting, mp_messagesModel,
                &CMessagesModel::EndMessageInserting);
        connect(manager, &CMessageManager::BeginMessageRemoving, mp_messagesModel,
                &CMessagesModel::BeginMessageRemoving);
        connect(manager, &CMessageManager::EndMessageRemoving, mp_messagesModel,
                &CMessagesModel::EndMessageRemoving);
        connect(manager, &CMessageManager::BeginMessageReordering, mp_messagesModel,
                &CMessagesModel::BeginMessageReordering);
        connect(manager, &CMessageManager::EndMessageReordering, mp_messagesModel,
                &CMessagesModel::EndMessageReordering);

        // The listeners emit on the GUI thread already; direct connections keep their order.
        using SmsSignal =
            void (CHarvaneAPI_Notifications::*)(phone::CA_ITEM_ID*, phone::CA_DATA_MSG*);
        using MmsSignal =
            void (CHarvaneAPI_Notifications::*)(phone::CA_ITEM_ID*, phone::CA_MMS_DATA*);
        using SmsSlot = void (CMessageManager::*)(phone::CA_ITEM_ID*, phone::CA_DATA_MSG*);
        using MmsSlot = void (CMessageManager::*)(phone::CA_ITEM_ID*, phone::CA_MMS_DATA*);
        connect(&m_smsListener, static_cast<SmsSignal>(&CHarvaneAPI_Notifications::OnObjectAdded),
                manager, static_cast<SmsSlot>(&CMessageManager::OnObjectAdded),
                Qt::DirectConnection);
        connect(&m_smsListener, &CHarvaneAPI_Notifications::OnObjectDeleted, manager,
                &CMessageManager::OnObjectDeleted, Qt::DirectConnection);
        // An update reaches the message and the dialog that shows it.
        connect(&m_smsListener, static_cast<SmsSignal>(&CHarvaneAPI_Notifications::OnObjectUpdated),
                manager, static_cast<SmsSlot>(&CMessageManager::OnObjectUpdated),
                Qt::DirectConnection);
        connect(&m_mmsListener, static_cast<MmsSignal>(&CHarvaneAPI_Notifications::OnObjectAdded),
                manager, static_cast<MmsSlot>(&CMessageManager::OnObjectAdded),
                Qt::DirectConnection);
        connect(&m_mmsListener, static_cast<MmsSignal>(&CHarvaneAPI_Notifications::OnObjectUpdated),
                manager, static_cast<MmsSlot>(&CMessageManager::OnObjectUpdated),
                Qt::DirectConnection);
        connect(&m_mmsListener, &CHarvaneAPI_Notifications::OnObjectDeleted, manager,
                &CMessageManager::OnObjectDeleted, Qt::DirectConnection);
    }
    connect(manager, &CMessageManager::MessageDeletionFailed, this,
            &CTessaly::MessageDeletionFailed);
    connect(manager, &CMessageManager::FolderLoadingFinished, this,
            &CTessaly::FolderLoadingFinished);
    connect(manager, &CMessageManager::MessageSelectionChanged, this,
            qOverload<QList<AMessage*>>(&CTessaly::MessageSelectionChanged));
    if (mp_form && mp_form->mp_list)
        connect(manager, &CMessageManager::needSort, mp_form->mp_list, &CMessagesList::ReSort);
    connect(manager, &CMessageManager::expandInboxGroups, this, &CTessaly::onExpandInboxGroups);
    ConnectManagerToFolderPane(manager);
    return manager;
}

CMessagesSettingsData* CTessaly::createPhoneSettings(const QString& id)
{
    auto* settings = new CMessagesSettingsData(&m_settings, id, this);
    m_settingsObjects.insert(id, settings);
    for (const FolderDefault& folder : kFolderDefaults) {
        const QString key = folder.key(id);
        if (!m_settings.contains(key))
            m_settings.setValue(
                key, CWindowsUtils::GetSpecialFolder(QString::fromLatin1(folder.specialFolder)));
    }
    return settings;
}

void CTessaly::switchToPhone(CPhoneDevice* phone, CMessageManager* manager,
                             CContactManager* contacts, CMessagesSettingsData* settings)
{
    mp_currentPhone = phone;
    emit CurrentPhoneChanged(phone);
    UpdateActions();

    if (mp_currentManager)
        mp_currentManager->SetConnected(false);
    mp_currentManager = manager;
    manager->SetPhone(phone);
    manager->SetContactManager(contacts);
    if (mp_folderPane)
        mp_folderPane->SetManager(manager);

    mp_currentSettings = settings;
    connect(settings, &CMessagesSettingsData::CreationModeChanged, this, &CTessaly::MMSModeChanged,
            Qt::UniqueConnection);
    settings->Load();

    manager->SetActive(m_viewActive);
    manager->SetConnected(true);
    updateMmsSupport();
}

void CTessaly::updateMmsSupport()
{
    if (!mp_currentPhone)
        return;
    const bool supported = CUtils::IsMMSSupported(mp_currentPhone->GetSerialNumber());
    if (supported != m_mmsSupported) {
        m_mmsSupported = supported;
        emit serviceEnabled(kServiceContactAsMms, supported);
        emit serviceEnabled(kServiceMediaAsMms, supported);
    }
    UpdateMmsMenuVisibility();
    mp_currentManager->SetMmsSupported(supported);
}

void CTessaly::onPhoneDisconnected(const QString&)
{
    mp_currentPhone = nullptr;
    if (mp_currentManager) {
        mp_currentManager->SetActive(false);
        mp_currentManager->SetConnected(false);
    }
    mp_currentManager = nullptr;
    if (mp_folderPane)
        mp_folderPane->SetManager(nullptr);
    mp_currentSettings = nullptr;
    UpdateActions();

    // Last, so that an open dialog that hears of it finds the view already without the phone.
    emit CurrentPhoneChanged(nullptr);
}
