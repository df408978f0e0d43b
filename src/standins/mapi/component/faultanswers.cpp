#include "faultanswers.h"

#include "faults/store/storefaults.h"

namespace mapistandin {

mapi::HRESULT faultAnswer(const QString& store, StoreAccess access)
{
    const standinfaults::StoreFaults faults = standinfaults::enterStore(store);
    if (faults.locked)
        return mapi::MAPI_E_BUSY;
    if (faults.damaged && access != StoreAccess::Write)
        return mapi::MAPI_E_CORRUPT_DATA;
    if (faults.full && access == StoreAccess::Write)
        return mapi::MAPI_E_NOT_ENOUGH_DISK;
    return mapi::S_OK;
}

} // namespace mapistandin
