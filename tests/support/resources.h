#pragma once

#include <QString>

namespace support {

/// Loads a view's resource library (its images and icons), as the view's plug-in does when it
/// starts. `name` is the library's file name without its suffix, such as "Tessaly_Kavrel". False
/// when the library is missing or does not load.
bool loadResourceLibrary(const QString& name);

} // namespace support
