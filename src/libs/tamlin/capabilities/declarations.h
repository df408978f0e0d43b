#pragma once

// Shorthands for a module library that announces its modules.

#include "tamlin/capabilities/ilibrarycapability.h"

#include <initializer_list>

namespace tamlin {

/// A new module of `library` with those type bits, paired with each of `pairingModules` in turn.
IModuleCapability& declareModule(ILibraryCapability& library, const char16_t* name,
                                 std::uint32_t bits,
                                 std::initializer_list<const char16_t*> pairingModules);

/// Adds the inputs, then the outputs, in their order; returns `function`.
IFunctionCapability& withFormats(IFunctionCapability& function,
                                 std::initializer_list<FourCC> inputs,
                                 std::initializer_list<FourCC> outputs);

} // namespace tamlin
