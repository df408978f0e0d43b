#pragma once

#include <QStringList>

namespace harvane {

/// What music is converted to, in the order of the index that the settings store.
QStringList audioFormatNames();
/// The bit rates of one format, in the order of their stored index; none for another format.
QStringList audioBitRateNames(int format);

} // namespace harvane
