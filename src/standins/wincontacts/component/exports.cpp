// The store's two classes.

#include "contactmanager.h"
#include "contactobject.h"

#include "wincontacts/contacts.h"

// An unknown class gives null. The contact's conversion goes through IContact, which settles which
// of its bases serves as the IComponent.
platform::IComponent* kavrelCreateComponent(const platform::Guid& classId)
{
    using namespace contactstore;
    if (classId == wincontacts::kContactManagerClass)
        return (new CContactManager)->identity();
    if (classId == wincontacts::kContactClass)
        return static_cast<wincontacts::IContact*>(new CContactObject);
    return nullptr;
}
