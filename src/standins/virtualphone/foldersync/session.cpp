/*
 * Closing a session or an item empties the lists of filters, notifiers, resolvers and pre-delete
 * entries it holds; an item's side, serial and folder stay in place.
 */
#include "virtualphone/foldersync/session.h"

namespace virtualphone::foldersync {

void FolderSyncSession::close()
{
    notifiers.clear();
    folderFilters.clear();
    fileFilters.clear();
    resolvers.clear();
}

FolderSyncItem::FolderSyncItem(std::uint32_t kind, std::unique_ptr<FolderSide> side, QString serial,
                               QString folder)
    : m_kind(kind)
    , m_side(std::move(side))
    , m_serial(std::move(serial))
    , m_folder(std::move(folder))
{}

void FolderSyncItem::close()
{
    filePreDelete.clear();
    folderPreDelete.clear();
}

} // namespace virtualphone::foldersync
