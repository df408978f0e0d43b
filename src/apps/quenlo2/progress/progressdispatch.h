#pragma once

#include "platform/automation/automation.h"

namespace quenlo2 {

/// The progress sink as other programs create it by its ProgID: a new sink of this program,
/// called by member number. Each call runs on the thread that published the class.
platform::ComponentPtr<platform::IAutomation> CreateProgressDispatch();

} // namespace quenlo2
