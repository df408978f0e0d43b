#include "harvane/base/phonestate.h"

namespace harvane {

int unsupportedPhoneCount = 0;
bool selectedPhoneIsTk83 = false;
QMutex selectedPhoneIsTk83Lock;

} // namespace harvane
