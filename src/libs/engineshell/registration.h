#pragma once

// Self-registration of an engine library. Each step is tried on its own; a step that fails leaves
// the others in place, and both answer 0 whatever failed.

#include <cstdint>

namespace engineshell {

class CEngineLibrary;

/// The class (ProgID, class id, library, threading model "Apartment") in the user's classes; the
/// engine's "SupportedApps" key under the machine's "SOFTWARE\%COMPANY%\%PRODUCT%\Settings", with
/// its "Description" when that text is not empty; the library's "MSMapiApps" value.
std::int32_t RegisterEngine(CEngineLibrary& library);

/// Removes what `RegisterEngine` wrote. The "SupportedApps" key and the keys above it go only
/// while they hold neither a sub-key nor a value; "SOFTWARE" always stays.
std::int32_t UnregisterEngine(CEngineLibrary& library);

} // namespace engineshell
