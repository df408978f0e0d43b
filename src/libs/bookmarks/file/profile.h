#pragma once

#include "syncmodel/results.h"

#include "platform/export.h"

#include <QString>

namespace bookmarks {

using syncmodel::HRESULT;

/// The browser's own folder of the user: the roaming application data and "Mozilla/Firefox".
KAVREL_EXPORT QString FirefoxFolder();

/// The bookmark file of the first profile of the browser's profile list. With `honourAbsolute`,
/// an `IsRelative` of "0" makes the profile's path absolute, and the other form is tried when
/// that file is missing. 0 with the path; E_FAIL when the list has no profile path; E_HANDLE when
/// neither form exists (the path is then the first form tried).
KAVREL_EXPORT HRESULT FindProfileBookmarkFile(bool honourAbsolute, QString* path);

} // namespace bookmarks
