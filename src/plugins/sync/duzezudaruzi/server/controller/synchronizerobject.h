#pragma once

#include "syncapi/synchu.h"

#include "platform/component.h"

namespace duzezudaruzi {

/// A new synchronizer automation object by its expanded ProgID, through which the server reads
/// and writes the profile's settings; null when it cannot be made. Every use ends with `Term`,
/// so that the worker's synchronizer can open the profile for itself.
platform::ComponentPtr<ISynchU> CreateSynchronizer();

} // namespace duzezudaruzi
