// Content access (CAAPI): reading and changing items inside an operation.

#include "phone/api/conversions.h"
#include "virtualphone/content/records.h"
#include "virtualphone/core/heap.h"
#include "virtualphone/mirelda/entries.h"
#include "virtualphone/mirelda/listings.h"
#include "virtualphone/mirelda/operation.h"

using namespace virtualphone;
using phone::CA_ITEM_ID;
using phone::CAOperationHandle;
using phone::Code;
using phone::ESARV_INVALID_PARAMETER;
using phone::SARV_OK;

namespace {

// Tells an item that exists from one still to be made: CAWriteItem replaces where this holds and
// adds where it does not.
bool hasUid(const CA_ITEM_ID& id)
{
    return id.uid && id.uidLength > 0;
}

// The kind comes from the session and not from the id, so a change queued with this place stays
// within the kind that the handle was opened for.
ItemPlace placeOf(const ContentSession& session, const CA_ITEM_ID& id)
{
    return {session.numberOf(id), session.kind(), id.folderId};
}

// Refuses before anything is queued, so a folder change on a session of another kind, or on a
// phone without user folders, fails in the call that asks for it and not at the commit.
Code queueFolderChange(CAOperationHandle handle, const char* function, Operation::Change change)
{
    return callPhone<Operation>(handle, function, [&](const auto& operation) {
        const ContentSession& session = operation->session();
        if (!isMessage(session.kind()) || !session.link().state()->has(UserFolders))
            return phone::ESARV_NOT_SUPPORTED_DEVICE;
        operation->queue(std::move(change));
        return SARV_OK;
    });
}

// Expects an empty list, as count is the index of the next id to fill. The ids come in the order
// of the changes, so a caller can match the third id to the third change it queued.
void fillResults(const ContentSession& session, const std::vector<Operation::Outcome>& outcomes,
                 phone::ItemIdList& results)
{
    results.ids = heap::newRecords<CA_ITEM_ID>(outcomes.size());
    for (const Operation::Outcome& outcome : outcomes) {
        CA_ITEM_ID& id = results.ids[results.count++];
        id = toItemId(session, outcome.place);
        // Set after the assignment above, which replaces the whole id and would wipe the status.
        id.status = std::uint32_t(outcome.status);
    }
}

// SARV_OK when no outcome failed, which includes a commit without changes. Of several failures,
// the one queued earliest counts.
Code firstFailure(const std::vector<Operation::Outcome>& outcomes)
{
    const auto found = std::ranges::find_if(outcomes, phone::failed, &Operation::Outcome::status);
    return found == outcomes.end() ? SARV_OK : found->status;
}

} // namespace

VIRTUALPHONE_ENTRY(CABeginOperation)
(phone::CAHandle handle, std::uint32_t, CAOperationHandle* operation)
{
    // Past this check the handle is set to null at once, so a caller that ignores a failing code
    // does not go on with an old value.
    if (!operation)
        return ESARV_INVALID_PARAMETER;
    *operation = nullptr;
    // The operation shares ownership of the session, so the session object stays alive as long as
    // the operation does, even if its own handle is closed first.
    return callPhone<ContentSession>(handle, "CABeginOperation", [&](const auto& session) {
        *operation = contentFamily().open<CAOperationHandle>(std::make_shared<Operation>(session));
        return SARV_OK;
    });
}

VIRTUALPHONE_ENTRY(CAEndOperation)(CAOperationHandle handle)
{
    // Closing commits nothing: Operation::close only clears the listeners and ends the session's
    // reading, so changes still queued are lost.
    return contentFamily().close<Operation>(handle);
}

VIRTUALPHONE_ENTRY(CARegisterOperationNotifyIF)
(CAOperationHandle handle, std::uint32_t action, phone::ICAOperationNotify* listener)
{
    if (const auto operation = contentFamily().find<Operation>(handle))
        return operation->listeners().apply(action, listener);
    // Ending an operation has unregistered its listeners already.
    return action == phone::kUnregister ? SARV_OK : phone::ESARV_INVALID_HANDLE;
}

VIRTUALPHONE_ENTRY(CAReadItem)
(CAOperationHandle handle, const CA_ITEM_ID* id, std::uint32_t options, std::uint32_t format,
 void* record)
{
    return callPhone<Operation>(
        handle, "CAReadItem", [&](const std::shared_ptr<Operation>& operation) {
            ContentSession& session = operation->session();
            if (!id || !session.canFill(format, record))
                return ESARV_INVALID_PARAMETER;
            // Reads the store as it is now. A change that still waits in this operation's queue
            // does not show until CACommitOperations has applied it.
            const auto found =
                session.query([&](ItemStore& store) { return store.find(session.numberOf(*id)); });
            if (!found)
                return found.error();
            const std::optional<Item>& item = *found;
            // The lookup goes by number alone, so an item of another kind can turn up. It counts
            // as not found, since its content would not fit the record.
            if (!item || item->place.kind != session.kind())
                return phone::ESARV_ITEM_NOT_FOUND;

            fillItem(item->content, format, record);
            // Taken from the item found and not from the caller's id, so it names the folder that
            // the item really lies in. The closure below keeps a copy, as it runs after this call
            // has returned.
            const ItemPlace place = item->place;
            // Reading does not mark the message at once: the mark is one more queued change, and
            // without a commit the message stays as it was. It also takes a place of its own among
            // the results of the commit.
            if (isMessage(place.kind) && options & (phone::kReadMarkRead | phone::kReadMarkMmsRead))
                operation->queue({place, [place](Editor& editor) {
                                      return editor.markRead(place.number, place.kind);
                                  }});
            return SARV_OK;
        });
}

VIRTUALPHONE_ENTRY(CAWriteItem)
(CAOperationHandle handle, const CA_ITEM_ID* id, std::uint32_t options, std::uint32_t format,
 const void* record)
{
    return callPhone<Operation>(
        handle, "CAWriteItem", [&](const std::shared_ptr<Operation>& operation) {
            const ContentSession& session = operation->session();
            // Any format but kFormatRecord leaves the content empty and so ends as an invalid
            // parameter below.
            std::optional<Content> content =
                format == phone::kFormatRecord ? fromRecord(session.kind(), record) : std::nullopt;
            if (!id || !content)
                return ESARV_INVALID_PARAMETER;
            // The option changes text messages alone. std::get relies on fromRecord having made a
            // Message for this kind.
            if (session.kind() == Kind::TextMessage && options & phone::kWriteUnicode) {
                std::uint32_t& info = std::get<Message>(*content).info;
                // Clears the old encoding before setting the new one, as a plain OR would mix the
                // two. The other bits of info stay as they were.
                info = (info & ~phone::kEncodingMask) | phone::kEncodingUnicode;
            }

            const ItemPlace place = placeOf(session, *id);
            // Whether to add or replace is settled now and stored by value, because the closure
            // runs at the commit, when the caller's id may be gone. The content is moved out here
            // and must not be used below.
            const auto write = [place, isNew = !hasUid(*id),
                                item = std::move(*content)](Editor& editor) {
                return isNew ? editor.add(item, place.folderId)
                             : editor.replace(place.number, item, place.folderId);
            };
            operation->queue({place, write});
            return SARV_OK;
        });
}

VIRTUALPHONE_ENTRY(CADeleteItem)(CAOperationHandle handle, const CA_ITEM_ID* id, std::uint32_t)
{
    if (!id)
        return ESARV_INVALID_PARAMETER;
    return callPhone<Operation>(
        handle, "CADeleteItem", [&](const std::shared_ptr<Operation>& operation) {
            // Nothing checks here whether the item exists. What the editor answers at the commit
            // becomes the status of this change.
            const ItemPlace place = placeOf(operation->session(), *id);
            operation->queue({place, [place](Editor& editor) {
                                  return editor.remove(place.number, place.kind);
                              }});
            return SARV_OK;
        });
}

VIRTUALPHONE_ENTRY(CACreateFolder)
(CAOperationHandle handle, const CA_ITEM_ID* parent, const char16_t* path)
{
    // The path must begin with the user root and a backslash, in upper or lower case. Were the
    // root named "Root", then "root\Trips" would pass and leave "Trips" as the name, while "Trips"
    // alone would be refused.
    const QString prefix = phone::fromWide(phone::kUserRootName) + u'\\';
    const QString fullName = phone::fromWide(path);
    if (!parent || !fullName.startsWith(prefix, Qt::CaseInsensitive))
        return ESARV_INVALID_PARAMETER;
    const auto add = [name = fullName.mid(prefix.size())](Editor& editor) {
        return editor.addFolder(name);
    };
    // The parent's id serves the results alone, to name the place if the change fails. The folder
    // itself is made from the name.
    return queueFolderChange(handle, "CACreateFolder", {{.folderId = parent->folderId}, add});
}

VIRTUALPHONE_ENTRY(CARenameFolder)
(CAOperationHandle handle, const CA_ITEM_ID* folder, const char16_t* name)
{
    if (!folder || !name)
        return ESARV_INVALID_PARAMETER;
    // Id and name are taken over now, as the caller's pointers need not last until the commit.
    const auto rename = [id = folder->folderId, newName = phone::fromWide(name)](Editor& editor) {
        return editor.renameFolder(id, newName);
    };
    return queueFolderChange(handle, "CARenameFolder", {{.folderId = folder->folderId}, rename});
}

VIRTUALPHONE_ENTRY(CADeleteFolder)(CAOperationHandle handle, const CA_ITEM_ID* folder)
{
    if (!folder)
        return ESARV_INVALID_PARAMETER;
    const auto remove = [id = folder->folderId](Editor& editor) { return editor.removeFolder(id); };
    return queueFolderChange(handle, "CADeleteFolder", {{.folderId = folder->folderId}, remove});
}

VIRTUALPHONE_ENTRY(CACommitOperations)(CAOperationHandle handle, phone::ItemIdList* results)
{
    // Emptied before the first return, so that after a failure the caller finds an empty list and
    // no leftover pointers.
    if (results)
        *results = {};
    // The lookup and the call to enter are separate steps so that the queue can be emptied between
    // them. If enter refuses, the changes are gone all the same and the caller has to queue them
    // again.
    const auto operation = contentFamily().find<Operation>(handle);
    if (!operation)
        return phone::ESARV_INVALID_HANDLE;

    // Taken first, so that the changes of a commit that fails do not slip into the next one.
    const std::vector<Operation::Change> changes = operation->takeQueue();
    if (const Code code = operation->session().enter("CACommitOperations"); code != SARV_OK)
        return code;
    const auto outcomes = operation->commit(changes);
    if (!outcomes)
        return outcomes.error();
    if (!results)
        return firstFailure(*outcomes); // the only way left to tell the caller
    // SARV_OK here means that the commit went through, not that each change did: the caller has to
    // look at the status of each id.
    fillResults(operation->session(), *outcomes, *results);
    return SARV_OK;
}
