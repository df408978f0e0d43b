#include "quenlo2/devices/connecteddeviceobject.h"

namespace quenlo2 {

QString CConnectedDeviceObject::GetDisplayName() const
{
    return displayName.isEmpty() ? modelName : displayName;
}

void CConnectedDeviceObject::SetSyncMLFlavour(int transportType)
{
    const bool is12 = transportType == 3 || transportType == 4;
    syncMLVersion = is12 ? kSyncML12 : kSyncML11;
    usesWbxml = (transportType == 4 || transportType == 2) ? 1 : 0;
}

} // namespace quenlo2
