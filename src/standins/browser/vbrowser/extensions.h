#pragma once

// The extension libraries of the profile: each folder of its "extensions" folder (or a file there
// that names such a folder) holds a "manifest.json" naming its library, which exports `NSModule`.

#include "bookmarks/host/browsercomponents.h"

#include "platform/library.h"

#include <QString>

#include <vector>

namespace vbrowser {

struct LoadedExtension
{
    QString folder;
    platform::Library library;
    const browserhost::ModuleDescriptor* module = nullptr;
};

/// The extensions that load; `problems` gets one line for each that does not.
std::vector<LoadedExtension> LoadExtensions(const QString& extensionsFolder, QStringList* problems);

/// Makes the components of the category in every extension; each has one reference.
std::vector<browserhost::nsISupports*> CreateCategory(const std::vector<LoadedExtension>& loaded,
                                                      const char* category);

} // namespace vbrowser
