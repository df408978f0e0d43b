/*
 * Fills a folder row with the name and type of an item id list, and refuses renaming, deleting and
 * new folders before the base class is asked.
 */
#include "corbane/filedialogs/tree/pcvirtualitem.h"

#include "corbane/shell/shellhelpers.h"

CPCVirtualItem::CPCVirtualItem(ItemIdList idList, unsigned flags)
    : CFileFolderItem(flags | FolderFlag)
{
    m_displayName = displayNameOfItem(idList);
    m_typeText = typeNameOfItem(idList);
}

QVariant CPCVirtualItem::data(int column, int role) const
{
    if (role == CanRenameRole || role == CanDeleteRole || role == CanCreateFolderRole)
        return false;
    return CFileFolderItem::data(column, role);
}
