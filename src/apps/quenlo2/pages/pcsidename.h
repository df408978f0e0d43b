#pragma once

#include <QString>

namespace quenlo2 {

class CSetupCollection;

/// The name of the partnership's PC application, by its kind and, for Notes and Organizer, its
/// major version; empty when it has none.
QString PcApplicationName(CSetupCollection& setups);
/// What the pages call the PC side: the application's name when only its data types are on,
/// the browser's when only bookmarks are, "the PC" otherwise.
QString PcSideLabel(CSetupCollection& setups);
/// The browser's name for the bookmarks.
QString BookmarkBrowserName(CSetupCollection& setups);

} // namespace quenlo2
