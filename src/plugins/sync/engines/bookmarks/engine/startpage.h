#pragma once

// The page that a browser started by the engine shows while the synchronisation runs, made from
// the sync application's theme in the user's private temporary folder.

#include "syncmodel/results.h"

#include <QString>
#include <QStringList>

#include <cstdint>

namespace platform {
class ResourceModule;
enum class ResourceType;
} // namespace platform

namespace pindle {

/// Writes the bytes of a resource to a file: 0; E_HANDLE without that resource; E_FAIL when the
/// file cannot be opened; E_UNEXPECTED when writing fails.
syncmodel::HRESULT ExtractResourceToFile(const platform::ResourceModule* module, std::uint32_t id,
                                         platform::ResourceType type, const QString& path);

/// The page's path, or empty when none could be made. Every file made joins `temporaryFiles`.
QString BuildStartPage(const platform::ResourceModule* theme, QStringList& temporaryFiles);

} // namespace pindle
