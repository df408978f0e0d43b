/*
 * Fills the records for folders, ids and items with memory from the library's heap, and releases
 * those of folders and ids again. Folder records form a tree whose children point back at their
 * parents, so a parent must stay at its address once its children are filled.
 */
#include "virtualphone/mirelda/listings.h"

#include "virtualphone/content/fieldrecords.h"
#include "virtualphone/content/messagefolders.h"
#include "virtualphone/content/records.h"
#include "virtualphone/core/heap.h"
#include "virtualphone/pellucar/versit/versit.h"

namespace virtualphone {
namespace {

using namespace phone;

void fillSubFolders(FolderInfoRecord& parent, const std::vector<UserFolder>& folders)
{
    parent.subFolderCount = std::uint32_t(folders.size());
    parent.subFolders = heap::newRecords<FolderInfoRecord>(folders.size());
    std::ranges::transform(folders, parent.subFolders, [&](const UserFolder& folder) {
        return FolderInfoRecord{.folderId = folder.id,
                                .options = CA_FOLDER_ACCESS_WRITE_ITEM,
                                .name = heap::copyText(folder.name),
                                .parent = &parent};
    });
}

} // namespace

// Null and an empty list differ: null leaves out the user's root folder, while an empty list gives
// that root with no folders below it.
void fillMessageFolders(FolderInfoRecord& root, const std::vector<UserFolder>* userFolders)
{
    std::vector<UserFolder> topFolders;
    for (const StockFolder& folder : kStockFolders)
        topFolders.push_back({folder.id, folder.name.toString()});
    // Must be added last, since the user's folders are hung below the last subfolder.
    if (userFolders)
        topFolders.push_back({kFolderUserRoot, QString::fromUtf16(kUserRootName)});

    fillSubFolders(root, topFolders);
    // Works on the record in its final array; filling a copy would leave the children pointing at
    // the copy.
    if (userFolders)
        fillSubFolders(root.subFolders[root.subFolderCount - 1], *userFolders);
}

// Goes depth first, because the subfolders' own names and arrays can be reached just through the
// array released after them. The record `folder` itself is not released here.
void releaseFolder(FolderInfoRecord& folder)
{
    for (FolderInfoRecord& subFolder : elementsOf(folder.subFolders, folder.subFolderCount))
        releaseFolder(subFolder);
    heap::release(folder.subFolders);
    heap::release(folder.name);
    folder.subFolderCount = 0;
}

// Number 0 stands for no item, and such an id carries a folder and a status but no uid. Otherwise
// the uid is a heap copy, which releaseIdList() gives back.
CA_ITEM_ID toItemId(const ContentSession& session, const ItemPlace& place)
{
    CA_ITEM_ID id{.folderId = place.folderId,
                  .temporaryId = std::uint32_t(place.number),
                  .status = place.status};
    if (place.number != 0) {
        const QByteArray uid = session.uidOf(place.number);
        id.uidLength = std::uint32_t(uid.size());
        id.uid = heap::copyBytes(uid);
    }
    return id;
}

void releaseIdList(ItemIdList& list)
{
    for (CA_ITEM_ID& id : elementsOf(list.ids, list.count))
        heap::release(id.uid);
    heap::release(list.ids);
    list.count = 0;
}

// The casts cannot check the record: its type has to match both the format and the kind of the
// content.
void fillItem(const Content& content, std::uint32_t format, void* record)
{
    if (format == kFormatVersit)
        fillVersitRecord(versit::write(content), *static_cast<VersitRecord*>(record));
    else
        fillRecord(content, record);
}

} // namespace virtualphone
