#pragma once

#include "syncmodel/datetime/datetime.h"

namespace outlook {

/// 1601-01-01 00:00 to 4501-01-01 00:00, the dates Outlook keeps.
bool IsValidOutlookDate(const syncmodel::CDateTime& date);

} // namespace outlook
