/*
 * Translates between the ids of the phone's mail folders and the names that SyncML uses for them,
 * and reads and writes the read state of a message. All folder lookups search one constant table,
 * so the pointers they return stay valid for the whole run and are null when nothing matches. For
 * older sessions it builds and takes apart paths and marks; for newer ones it writes folder
 * objects and reads e-mail objects that carry only a state.
 */
#include "virtualphone/syncml/client/mailplaces.h"

#include <QXmlStreamReader>

#include <algorithm>

namespace virtualphone::syncml {
namespace {

// The inbox must stay first, as messageLocUri falls back on the first entry. Only the drafts
// folder has a path name that differs from its display name.
constexpr MailFolder kMailFolders[] = {
    {kEmailInbox, "Inbox", "Inbox", "inbox"},
    {kEmailOutbox, "Outbox", "Outbox", "outbox"},
    {kEmailDraft, "Draft", "Drafts", "drafts"},
    {kEmailSent, "Sent", "Sent", "sent"},
};

const MailFolder* folderOfName(QByteArrayView name)
{
    const auto found = std::ranges::find_if(kMailFolders, [&](const MailFolder& folder) {
        return name.compare(folder.pathName, Qt::CaseInsensitive) == 0
               || name.compare(folder.displayName, Qt::CaseInsensitive) == 0;
    });
    return found == std::end(kMailFolders) ? nullptr : found;
}

/// The part of a path before its `index`-th "/" from the end; empty when there is none.
QByteArrayView partFromEnd(QByteArrayView uri, int index)
{
    // For "./Email/Sent/42", index 0 gives "42", index 1 gives "Sent", and index 4 gives nothing,
    // as there are only three slashes.
    qsizetype end = uri.size();
    for (int step = 0; step < index; ++step) {
        end = uri.first(end).lastIndexOf('/');
        if (end < 0)
            return {};
    }
    // Without a further slash the search gives -1, and adding 1 starts the part at the beginning.
    const qsizetype start = uri.first(end).lastIndexOf('/') + 1;
    return uri.sliced(start, end - start);
}

} // namespace

std::span<const MailFolder> mailFolders()
{
    return kMailFolders;
}

const MailFolder* mailFolder(std::uint32_t id)
{
    const auto found = std::ranges::find(kMailFolders, id, &MailFolder::id);
    return found == std::end(kMailFolders) ? nullptr : found;
}

const MailFolder* mailFolderOfLocUri(QByteArrayView uri)
{
    // The role must match exactly, case included, unlike the names in folderOfTarget.
    const auto found = std::ranges::find(kMailFolders, uri, &MailFolder::role);
    return found == std::end(kMailFolders) ? nullptr : found;
}

QByteArray messageLocUri(const Store& store, std::uint32_t folder, QByteArrayView uid)
{
    const MailFolder* place = mailFolder(folder);
    // A message in an unknown folder is addressed as one in the inbox.
    const QByteArrayView name = place ? place->pathName : kMailFolders[0].pathName;
    return store.localUri.toByteArray() + '/' + name.toByteArray() + '/' + uid.toByteArray();
}

QByteArrayView uidOfMessageLocUri(QByteArrayView uri)
{
    // Without a slash this starts at 0, so a bare uid comes back whole. The result is a view into
    // the caller's bytes.
    return uri.sliced(uri.lastIndexOf('/') + 1);
}

std::optional<std::uint32_t> folderOfTarget(QByteArrayView uri)
{
    // The last part is tried first, which fits a folder; for a message it is the uid, and the part
    // before it names the folder.
    for (const int index : {0, 1}) {
        if (const MailFolder* folder = folderOfName(partFromEnd(uri, index)))
            return folder->id;
    }
    return std::nullopt;
}

QByteArray folderObject(const MailFolder& folder)
{
    return "<Folder><name>" + folder.displayName.toByteArray() + "</name><role>"
           + folder.role.toByteArray() + "</role></Folder>";
}

QByteArray markOfReadState(bool isRead)
{
    return isRead ? "read" : "unread";
}

std::optional<bool> readStateOfMark(QByteArrayView mark)
{
    const QByteArrayView word = mark.trimmed();
    if (word.compare("read", Qt::CaseInsensitive) == 0)
        return true;
    if (word.compare("unread", Qt::CaseInsensitive) == 0)
        return false;
    return std::nullopt;
}

std::optional<MailState> stateOfEmailObject(QByteArrayView data)
{
    QXmlStreamReader reader(data.toByteArray());
    MailState state;
    bool isEmail = false;
    while (!reader.atEnd()) {
        if (reader.readNext() != QXmlStreamReader::StartElement)
            continue;
        // A filled emailitem means that the message itself came along, so the data is no mere
        // change of state. An object without a read element still gives a state, with isRead
        // unset.
        if (reader.name() == u"Email")
            isEmail = true;
        else if (reader.name() == u"read")
            state.isRead = reader.readElementText().trimmed() == u"true";
        else if (reader.name() == u"emailitem" && !reader.readElementText().trimmed().isEmpty())
            return std::nullopt;
    }
    if (reader.hasError() || !isEmail)
        return std::nullopt;
    return state;
}

} // namespace virtualphone::syncml
