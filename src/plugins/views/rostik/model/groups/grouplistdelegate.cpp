#include "rostik/model/groups/grouplistdelegate.h"

#include "rostik/model/groups/grouplist.h"

CGroupListDelegate::CGroupListDelegate(QAbstractItemView* list)
    : CFolderListDelegate(list, [](QObject* editor) { return new CGroupNameValidator(editor); })
{}
