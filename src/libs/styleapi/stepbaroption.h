#pragma once

#include <QStyleOptionProgressBar>

namespace styleapi {

/// A progress bar divided into equal steps. Its version tells it from a plain progress-bar option,
/// so `qstyleoption_cast<const StepBarOption*>` is safe on any option.
struct StepBarOption : QStyleOptionProgressBar
{
    enum StyleOptionVersion { Version = QStyleOptionProgressBar::Version + 100 };

    StepBarOption() { version = Version; }

    int stepCount = 0;
};

} // namespace styleapi
