#pragma once

#include "phone/binder/apifamily.h"

namespace phone::binder {

enum class FamilyId {
    Common,
    Devices,
    Files,
    Content,
    Versit,
    Calls,
    SyncAgent,
    FolderSync,
    ImageExchange,
    UsbPersonality,
    Media,
    DeviceInfo,
};

/// Lives to the very end of the process, so that static objects may still close their handles.
ApiFamily& familyOf(FamilyId id);

} // namespace phone::binder
