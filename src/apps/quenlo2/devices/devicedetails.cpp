#include "quenlo2/devices/devicedetails.h"

namespace quenlo2 {

CDeviceDetails::CDeviceDetails(const SupportedDeviceRecord& record)
    : SupportedDeviceRecord(record)
{}

} // namespace quenlo2
