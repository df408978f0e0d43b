// The phone's changes, as its notifications tell them, and the contacts' changes.

#include "tessaly/model/folders/messagemanager.h"

#include "corbane/contacts/contactmanager.h"
#include "phone/api/messages.h"
#include "tessaly/model/messages/messagesms.h"
#include "tessaly/model/mms/messagemms.h"
#include "tessaly/model/utils/messageutils.h"

#include <QMetaObject>
#include <QSet>
#include <QTimer>

#include <utility>

namespace {

constexpr char kViewClass[] = "CTessaly";

QByteArray uidOf(const phone::CA_ITEM_ID* id)
{
    if (!id || !id->uid || id->uidLength == 0)
        return {};
    return QByteArray(reinterpret_cast<const char*>(id->uid), qsizetype(id->uidLength));
}

} // namespace

template<typename Message, typename Record>
void CMessageManager::AddNotifiedMessage(phone::CA_ITEM_ID* id, const Record* record)
{
    const QByteArray uid = uidOf(id);
    if (m_importMode || uid.isEmpty() || !record)
        return;
    // One that a new read of its folder has not brought yet is as good as gone: the read left it
    // listed only in case it brings it unchanged.
    const CMessageFolder* listedIn = FindFolderOfMessage(uid);
    if (listedIn && !listedIn->AwaitsReread(uid))
        return;
    CMessageFolder* folder = FindFolderById(id->folderId);
    if (!folder)
        return;
    auto* message = new Message;
    if (!message->LoadData(record, id->folderId)) {
        delete message;
        return;
    }
    message->SetTemporaryId(id->temporaryId);
    message->SetUid(uid);
    message->SetStatus(id->status);
    folder->AddMessage(message);
    for (QSet<QByteArray>& announced : m_announcedDuringLoads)
        announced.insert(uid);
    if (id->folderId == phone::kFolderInbox)
        emit expandInboxGroups();
    emit needSort();
}

template<typename Message, typename Record>
void CMessageManager::UpdateNotifiedMessage(phone::CA_ITEM_ID* id, const Record* record)
{
    const QByteArray uid = uidOf(id);
    auto* message = qobject_cast<Message*>(uid.isEmpty() ? nullptr : FindMessageByUid(uid));
    if (!message || !record)
        return;
    message->LoadData(record, id->folderId);
    // The record names the sender and recipients by their numbers alone.
    message->RefreshContacts();
    message->SetTemporaryId(id->temporaryId);
    message->SetStatus(id->status);
    UpdateOpenDialog(message);
    emit MessageChanged(message);
}

void CMessageManager::OnObjectAdded(phone::CA_ITEM_ID* id, phone::CA_DATA_MSG* record)
{
    AddNotifiedMessage<CMessageSMS>(id, record);
}

void CMessageManager::OnObjectAdded(phone::CA_ITEM_ID* id, phone::CA_MMS_DATA* record)
{
    AddNotifiedMessage<CMessageMMS>(id, record);
}

void CMessageManager::OnObjectUpdated(phone::CA_ITEM_ID* id, phone::CA_DATA_MSG* record)
{
    UpdateNotifiedMessage<CMessageSMS>(id, record);
}

void CMessageManager::OnObjectUpdated(phone::CA_ITEM_ID* id, phone::CA_MMS_DATA* record)
{
    UpdateNotifiedMessage<CMessageMMS>(id, record);
}

void CMessageManager::OnObjectDeleted(phone::CA_ITEM_ID* id)
{
    // By the folder that holds the uid: a moved item is announced with its new folder.
    const QByteArray uid = uidOf(id);
    CMessageFolder* folder = uid.isEmpty() ? nullptr : FindFolderOfMessage(uid);
    if (!folder)
        return;
    AMessage* message = folder->FindMessageByUid(uid);
    if (folder->RemoveMessage(message))
        delete message;
}

void CMessageManager::OnObjectMoved(phone::CA_ITEM_ID*) {}

void CMessageManager::UpdateOpenDialog(AMessage* message)
{
    QObject* view = parent();
    if (!message || !view || !view->inherits(kViewClass))
        return;
    // The view and its dialogs lie above the model, so they are reached by name.
    QObject* dialog = nullptr;
    if (!QMetaObject::invokeMethod(view, "FindOpenDialog", Qt::DirectConnection,
                                   QGenericReturnArgument("AMessageDialog*", &dialog),
                                   Q_ARG(QUuid, message->GetUuid()))
        || !dialog)
        return;
    bool shown = false;
    QMetaObject::invokeMethod(dialog, "SetMessage", Qt::DirectConnection,
                              QGenericReturnArgument("bool", &shown), Q_ARG(AMessage*, message));
}

void CMessageManager::ContactManager_ContactsEvent(int a_iEvent, CContact* ap_contact)
{
    // A new read lets go of every contact and then links the new ones in the same call: each
    // message that either step changed is announced once, after both.
    switch (a_iEvent) {
    case CContactManager::ReadStarted:
        UnlinkAllContacts();
        break;
    case CContactManager::ReadFinished:
        RelinkAllContacts();
        break;
    default:
        for (AMessage* message : MessagesLinkedToContacts())
            message->UpdateContacts(a_iEvent, ap_contact);
    }
}

QList<AMessage*> CMessageManager::MessagesLinkedToContacts() const
{
    // Besides the unsaved drafts, the manager holds the messages of open dialogs whose folders
    // have gone: every one of them must let go of contacts that are about to be deleted.
    QList<AMessage*> messages = findChildren<AMessage*>(Qt::FindDirectChildrenOnly);
    for (const CMessageFolder* folder : std::as_const(m_folders))
        messages += folder->GetMessages();
    return messages;
}

void CMessageManager::UnlinkAllContacts()
{
    const QList<AMessage*> messages = MessagesLinkedToContacts();
    m_unlinkedMessages.reserve(messages.size());
    for (AMessage* message : messages) {
        if (message->ApplyContactsEvent(CContactManager::ReadStarted, nullptr))
            m_unlinkedMessages.insert(message);
    }
    // Should the new contacts not follow at once, the messages are announced without them.
    if (!m_unlinkedMessages.isEmpty())
        QTimer::singleShot(0, this, &CMessageManager::AnnounceUnlinkedMessages);
}

void CMessageManager::RelinkAllContacts()
{
    const QSet<const AMessage*> unlinked = std::exchange(m_unlinkedMessages, {});
    for (AMessage* message : MessagesLinkedToContacts()) {
        // Every one of them has the manager's contacts.
        const bool relinked = message->LinkContacts(mp_contactManager);
        if (relinked || unlinked.contains(message))
            AnnounceRelinkedMessage(message);
    }
}

void CMessageManager::AnnounceRelinkedMessage(AMessage* message)
{
    // Only its folder listens to a folder's message, and passes its changes on as the manager's;
    // dialogs work on copies held here. Going through the connections of tens of thousands of
    // messages costs more than finding their contacts, so the manager announces them itself.
    if (CMessageUtils::GetMessageFolder(message))
        emit MessageChanged(message);
    else
        message->NotifyContentChanged();
}

void CMessageManager::AnnounceUnlinkedMessages()
{
    const QSet<const AMessage*> unlinked = std::exchange(m_unlinkedMessages, {});
    if (unlinked.isEmpty())
        return;
    for (AMessage* message : MessagesLinkedToContacts()) {
        if (unlinked.contains(message))
            AnnounceRelinkedMessage(message);
    }
}
