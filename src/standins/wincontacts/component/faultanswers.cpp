#include "faultanswers.h"

#include "wincontacts/store/contactfolder.h"

#include "faults/store/storefaults.h"

namespace contactstore {

namespace {

/// The system's "The process cannot access the file because it is being used by another process".
constexpr wincontacts::HRESULT kSharingViolation = wincontacts::HRESULT(0x80070020u);
/// The system's "There is not enough space on the disk".
constexpr wincontacts::HRESULT kDiskFull = wincontacts::HRESULT(0x80070070u);

} // namespace

wincontacts::HRESULT faultAnswer(StoreAccess access)
{
    const standinfaults::StoreFaults faults = standinfaults::enterStore(contactsFolder());
    if (faults.locked)
        return kSharingViolation;
    if (faults.damaged && access == StoreAccess::Read)
        return wincontacts::kContactInvalidData;
    if (faults.full && access == StoreAccess::Write)
        return kDiskFull;
    return 0;
}

} // namespace contactstore
