#pragma once

#include <QString>

namespace quenlo2 {

class CDeviceSupport;

/// The file of supported models in the suite's tree.
QString SupportedDevicesPath();

/// Adds the records of the file to the lists: the number added, or -1 when the file cannot be
/// read. Records with a list outside 0 to 3 are left out.
int LoadSupportedDevices(CDeviceSupport& support, const QString& path);

} // namespace quenlo2
