#pragma once

#include <QLoggingCategory>

namespace ferrule {

/// The trace of a run. QT_LOGGING_RULES="kavrel.ferrule.debug=true" shows it.
Q_DECLARE_LOGGING_CATEGORY(trace)

} // namespace ferrule
