#pragma once

#include "syncapi/synch2.h"

#include "platform/component.h"

#include <cstdint>

namespace duzezudaruzi {

/// A new synchronizer of the module's environment. When none can be made, `failure` holds why:
/// the creation's own failure, or E_FAIL.
platform::ComponentPtr<ISynch2> createSynchronizer2(std::int32_t& failure);

} // namespace duzezudaruzi
