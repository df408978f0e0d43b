#pragma once

#include "corbane/views/folderlistdelegate.h"

/// Paints the group that contacts are dragged over, and edits group names in place.
class CGroupListDelegate : public CFolderListDelegate
{
    Q_OBJECT

public:
    explicit CGroupListDelegate(QAbstractItemView* list);
};
