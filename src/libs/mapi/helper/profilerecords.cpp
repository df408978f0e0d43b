#include "mapi/helper/profilerecords.h"

namespace mapi {

CMapiDefaultFolder* CMapiDefaultFolderArray::FindDefaultFolder(std::uint16_t kind) const
{
    for (int index = 0; index < GetSize(); ++index) {
        if (GetAt(index)->m_nKind & kind)
            return GetAt(index);
    }
    return nullptr;
}

} // namespace mapi
