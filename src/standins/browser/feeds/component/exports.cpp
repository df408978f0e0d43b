// The feed list's one creatable class.

#include "feedobjects.h"

platform::IComponent* kavrelCreateComponent(const platform::Guid& classId)
{
    if (classId == feeds::kFeedsManagerClass)
        return (new feedstore::CFeedsManager)->identity();
    return nullptr;
}
