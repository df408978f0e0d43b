#pragma once

// Where the phone's e-mail lies, as SyncML tells it. Before 1.2 a message's LocURI names its
// folder ("./Email/Sent/<uid>") and its read state travels as the Mark of its Item; from 1.2 on
// the folders are items of their own, OMA DS folder objects that the messages name as their
// parent, and the read state is part of the e-mail object.

#include "virtualphone/syncml/client/stores.h"

#include <span>

namespace virtualphone::syncml {

struct MailFolder
{
    std::uint32_t id;
    QByteArrayView pathName;    ///< In a message's LocURI.
    QByteArrayView displayName; ///< Of its folder object.
    QByteArrayView role;        ///< Of its folder object, which is also its LocURI.
};

/// The phone's four e-mail folders.
std::span<const MailFolder> mailFolders();
const MailFolder* mailFolder(std::uint32_t id);
/// The folder whose LocURI this is; null for any other.
const MailFolder* mailFolderOfLocUri(QByteArrayView uri);

/// The LocURI of a message before 1.2: its store, its folder and its uid.
QByteArray messageLocUri(const Store& store, std::uint32_t folder, QByteArrayView uid);
/// The uid at the end of a message's LocURI, of either form.
QByteArrayView uidOfMessageLocUri(QByteArrayView uri);
/// The folder that a target names: a store's folder ("./Email/Sent") or a message in one
/// ("./Email/Sent/<uid>"). A folder's name is taken in any case, "Drafts" as well as "Draft".
std::optional<std::uint32_t> folderOfTarget(QByteArrayView uri);

/// The OMA DS folder object of the folder.
QByteArray folderObject(const MailFolder& folder);

/// "read" or "unread", the Mark of an Item before 1.2.
QByteArray markOfReadState(bool isRead);
/// The read state of such a Mark, in any case; none for any other.
std::optional<bool> readStateOfMark(QByteArrayView mark);

/// What an OMA DS e-mail object without a message says, which is how a server tells that only
/// the state of a message changed.
struct MailState
{
    std::optional<bool> isRead;
};
/// None for data that is no such object.
std::optional<MailState> stateOfEmailObject(QByteArrayView data);

} // namespace virtualphone::syncml
