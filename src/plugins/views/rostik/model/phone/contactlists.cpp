#include "rostik/model/phone/contactlists.h"

#include "rostik/model/contact/contactitem.h"
#include "rostik/model/groups/contactgroup.h"

void DeleteContactList(QList<CContactItem*>* list)
{
    if (!list)
        return;
    qDeleteAll(*list);
    delete list;
}

void DeleteGroupList(QList<rostik::CContactGroup*>* list)
{
    if (!list)
        return;
    qDeleteAll(*list);
    delete list;
}

SharedContactList makeSharedContactList()
{
    return SharedContactList(new QList<CContactItem*>, DeleteContactList);
}

SharedGroupList makeSharedGroupList()
{
    return SharedGroupList(new QList<rostik::CContactGroup*>, DeleteGroupList);
}
