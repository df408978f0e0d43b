#pragma once

#include <QLoggingCategory>

namespace flickwell {

/// Where the phone layer traces what it does. Off unless the rule
/// "kavrel.flickwell.phone.debug=true" is given.
Q_DECLARE_LOGGING_CATEGORY(phoneTrace)

} // namespace flickwell
