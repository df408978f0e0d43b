#include "outlookdate.h"

namespace outlook {

bool IsValidOutlookDate(const syncmodel::CDateTime& date)
{
    return date.IsValid() && syncmodel::CDateTime(1601, 1, 1) <= date
           && date <= syncmodel::CDateTime(4501, 1, 1);
}

} // namespace outlook
