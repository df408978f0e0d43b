#include "quenlo2/main/runend.h"

#include "phone/api/codes.h"
#include "syncmodel/results.h"

namespace quenlo2 {

bool StoppedByTheUser(std::int32_t result, bool failureNamed)
{
    // The synchronisation's cancel at its question about many deletions, and the file and folder
    // control's when the user declines to go on, as the connectivity layer's user cancel.
    if (result == syncmodel::kCancelledByUser || result == phone::ESARV_CANCELLED)
        return true;
    return result == syncmodel::E_ABORT && !failureNamed;
}

} // namespace quenlo2
