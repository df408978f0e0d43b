#pragma once

// The browser's component library: its strings and its service manager, which the browser sets
// up at start and its extensions bind by name.

#include "bookmarks/host/browsercomponents.h"

#include "platform/export.h"

namespace vbrowser {

/// The manager that NS_GetServiceManager gives; the browser keeps it alive. Null ends it.
KAVREL_EXPORT void SetServiceManager(browserhost::IServiceManager* manager);

} // namespace vbrowser
