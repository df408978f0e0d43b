#pragma once

#include "platform/export.h"

#include <QString>

namespace platform {

enum class Folder {
    Home,
    Desktop,
    Documents,
    Music,
    Pictures,
    Videos,
    /// The suite's own data of this user.
    AppData,
    /// The suite's data that belongs to the machine; kept per user, since no program runs as root.
    CommonAppData,
    /// Holds the registry.
    Config,
    /// Private to the user, so that fixed file names are safe in it.
    Temporary,
    /// Locks, events and sockets. Private to the user.
    Runtime,
    /// The desktop's own data and settings: desktop files, file types, default programs.
    DesktopData,
    DesktopConfig,
    /// Where other programs of the user keep their data: web favourites, contacts, and the
    /// settings that go with the user (roaming) or stay on this computer (local).
    Favorites,
    Contacts,
    RoamingAppData,
    LocalAppData,
    /// Where installed programs go, each in a folder of its own.
    ProgramFiles,
};

/// The folder's absolute path, without a trailing separator. With KAVREL_ROOT set every folder
/// lies under it; otherwise they follow XDG. The suite's own folders are created when missing;
/// one of the user's (Desktop to Videos) that does not exist gives the home folder; the folders of
/// other programs (Favorites to LocalAppData) and ProgramFiles are created when missing.
KAVREL_EXPORT QString knownFolder(Folder folder);

/// Where knownFolder() looks for the folder, without creating it or falling back: for a caller
/// to whom a folder that has gone missing means something other than an empty one.
KAVREL_EXPORT QString knownFolderPath(Folder folder);

} // namespace platform
