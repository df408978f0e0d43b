#pragma once

#include "corbane/filedialogs/tree/filefolderitem.h"
#include "corbane/shell/itemidlist.h"

/// A place of the desktop that is no folder of the file system, such as Network. It holds nothing:
/// mounted shares are reached through "/".
class CPCVirtualItem : public CFileFolderItem
{
public:
    CPCVirtualItem(ItemIdList idList, unsigned flags);

    QVariant data(int column, int role) const override;
};
