#pragma once

#include "platform/event.h"

#include <functional>
#include <memory>

namespace quenlo2 {

/// How an automation wait ended.
enum class WaitEnd { Signalled, Abandoned };

/// Serves the thread's events in slices of `sliceMs` until `event` is set, or until `abandon`
/// answers true between two slices.
WaitEnd WaitServing(platform::Event& event, int sliceMs, const std::function<bool()>& abandon);

/// The finished event of the runs, made for one wait and not signalled.
std::unique_ptr<platform::NamedEvent> CreateFinishedEvent();

} // namespace quenlo2
