// The part of the phone's SyncML session that knows where its e-mail lies: the folder and read
// state of each message, and the folders themselves.

#include "virtualphone/content/editor.h"
#include "virtualphone/syncml/client/clientsession.h"
#include "virtualphone/syncml/client/commandparts.h"
#include "virtualphone/syncml/client/mailplaces.h"
#include "virtualphone/syncml/codec/codec.h"

namespace virtualphone::syncml {

ClientSession::Placement ClientSession::placementOf(const StoreSession& session,
                                                    const Element& item)
{
    if (session.store->kind != Kind::Email)
        return {parentOf(session, item)};
    Placement placement;
    if (m_version == Version::V12) {
        if (const MailFolder* folder = mailFolderOfLocUri(item.textAt("TargetParent/LocURI")))
            placement.parent = folder->id;
        return placement;
    }
    placement.parent = folderOfTarget(item.textAt("Target/LocURI")).value_or(phone::kFolderRoot);
    placement.isRead = readStateOfMark(item.textAt("Meta/Mark"));
    return placement;
}

QByteArray ClientSession::locUriOf(const StoreSession& session, ItemNumber number,
                                   std::uint32_t folderId) const
{
    const QByteArray uid = m_items.uidOf(number);
    if (session.store->kind == Kind::Email && m_version == Version::V11)
        return messageLocUri(*session.store, folderId, uid);
    return uid;
}

ItemNumber ClientSession::numberOfLocUri(const StoreSession& session, QByteArrayView uri) const
{
    const bool isMessagePath = session.store->kind == Kind::Email && m_version == Version::V11;
    return m_items.numberOf(isMessagePath ? uidOfMessageLocUri(uri) : uri);
}

std::optional<Content> ClientSession::mailStateChange(const StoreSession& session,
                                                      ItemNumber number, const QByteArray& data,
                                                      const Placement& placement)
{
    if (!number || session.store->kind != Kind::Email)
        return std::nullopt;
    std::optional<bool> isRead = placement.isRead;
    if (!data.isEmpty()) {
        const std::optional<MailState> state = stateOfEmailObject(data);
        if (!state)
            return std::nullopt;
        isRead = state->isRead;
    }
    const std::optional<Item> item = m_items.find(number);
    if (!item || item->place.kind != Kind::Email)
        return std::nullopt;
    Email email = std::get<Email>(item->content);
    if (isRead)
        email.isRead = *isRead;
    return Content{std::move(email)};
}

int ClientSession::moveMail(const StoreSession& session, const Element& item)
{
    const ItemNumber number = numberOfLocUri(session, item.textAt("Target/LocURI"));
    const MailFolder* folder = mailFolderOfLocUri(item.textAt("TargetParent/LocURI"));
    const std::optional<Item> mail = number ? m_items.find(number) : std::nullopt;
    if (!folder || !mail || mail->place.kind != Kind::Email)
        return kNotFound;
    Editor editor(m_items, m_phone);
    const auto moved = editor.replace(number, mail->content, folder->id);
    return moved ? kOk : statusOfRefusal(moved.error());
}

bool ClientSession::addFolders(StoreSession& session, qsizetype& room, Element& sync)
{
    while (!session.outgoingFolders.empty()) {
        Element add = folderCommand(session, session.outgoingFolders.front());
        const qsizetype size = encodedSize(add, m_encoding, m_version);
        if (size > room)
            return false;
        room -= size;
        sync.add(std::move(add));
        session.outgoingFolders.pop_front();
    }
    return true;
}

Element ClientSession::folderCommand(StoreSession& session, std::uint32_t folderId)
{
    const MailFolder& folder = *mailFolder(folderId);
    Element add = numbered("Add");
    command(add, "Add", &session);
    add.add(meta({{"Type", kFolderType.toByteArray()}}));
    Element& item = add.add("Item");
    item.add(located("Source", folder.role.toByteArray()));
    Element& data = item.add("Data", folderObject(folder));
    data.isOpaque = true;
    return add;
}

} // namespace virtualphone::syncml
