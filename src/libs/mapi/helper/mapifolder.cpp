#include "mapi/helper/mapifolder.h"

namespace mapi {

CMapiFolder* CMapiFolderArray::FindByEntryID(const syncmodel::CByteStream& id) const
{
    for (int index = 0; index < GetSize(); ++index) {
        if (GetAt(index)->m_EntryID == id)
            return GetAt(index);
    }
    return nullptr;
}

CMapiFolder* CMapiFolderArray::FindByKind(std::uint16_t mask) const
{
    for (int index = 0; index < GetSize(); ++index) {
        if (GetAt(index)->m_nKind & mask)
            return GetAt(index);
    }
    return nullptr;
}

CMapiMessageStore* CMapiMessageStoreArray::FindByEntryID(const syncmodel::CByteStream& id) const
{
    for (int index = 0; index < GetSize(); ++index) {
        if (GetAt(index)->m_EntryID == id)
            return GetAt(index);
    }
    return nullptr;
}

CMapiFolder* CMapiMessageStoreArray::FindFolderByEntryID(const syncmodel::CByteStream& id) const
{
    for (int index = 0; index < GetSize(); ++index) {
        if (CMapiFolder* folder = GetAt(index)->m_Folders.FindByEntryID(id))
            return folder;
    }
    return nullptr;
}

CMapiFolder* CMapiMessageStoreArray::FindFolderByKind(std::uint16_t mask) const
{
    for (int index = 0; index < GetSize(); ++index) {
        if (CMapiFolder* folder = GetAt(index)->m_Folders.FindByKind(mask))
            return folder;
    }
    return nullptr;
}

} // namespace mapi
