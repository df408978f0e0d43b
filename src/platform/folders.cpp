/*
 * Finds the path of each folder through one table, kLocations. knownFolderPath() takes the row's
 * path below KAVREL_ROOT when that is set, and otherwise the standard location with the row's own
 * ending. knownFolder() starts from the same path, then falls back to the home folder or creates
 * the folder, depending on the row's owner. The environment is read anew at each call.
 */
#include "platform/folders.h"

#include "platform/complaint.h"

#include <QDir>
#include <QStandardPaths>

#include <sys/stat.h>

namespace platform {
namespace {

/// The user's own folders are looked for, the suite's are private, and the desktop's and other
/// programs' are created as the user's others are.
enum class Owner { User, Suite, Desktop };

struct Location
{
    Folder folder;
    Owner owner;
    const char* underRoot;
    QStandardPaths::StandardLocation standard;
    // Appended to the standard path as it stands, so it begins with a slash or is empty.
    const char* underStandard = "";
};

using Paths = QStandardPaths;

// Every Folder value needs a row here, because locationOf() uses the result of its search
// unchecked.
constexpr Location kLocations[] = {
    {Folder::Home, Owner::User, "home", Paths::HomeLocation},
    {Folder::Desktop, Owner::User, "home/Desktop", Paths::DesktopLocation},
    {Folder::Documents, Owner::User, "home/Documents", Paths::DocumentsLocation},
    {Folder::Music, Owner::User, "home/Music", Paths::MusicLocation},
    {Folder::Pictures, Owner::User, "home/Pictures", Paths::PicturesLocation},
    {Folder::Videos, Owner::User, "home/Videos", Paths::MoviesLocation},
    {Folder::AppData, Owner::Suite, "data", Paths::GenericDataLocation, "/kavrel/user"},
    {Folder::CommonAppData, Owner::Suite, "common", Paths::GenericDataLocation, "/kavrel/common"},
    {Folder::Config, Owner::Suite, "config", Paths::GenericConfigLocation, "/kavrel"},
    {Folder::Temporary, Owner::Suite, "tmp", Paths::GenericCacheLocation, "/kavrel/tmp"},
    {Folder::Runtime, Owner::Suite, "run", Paths::GenericCacheLocation, "/kavrel/run"},
    {Folder::DesktopData, Owner::Desktop, "home/.local/share", Paths::GenericDataLocation},
    {Folder::DesktopConfig, Owner::Desktop, "home/.config", Paths::GenericConfigLocation},
    {Folder::Favorites, Owner::Desktop, "home/Favorites", Paths::HomeLocation, "/Favorites"},
    {Folder::Contacts, Owner::Desktop, "home/Contacts", Paths::HomeLocation, "/Contacts"},
    {Folder::RoamingAppData, Owner::Desktop, "home/.config", Paths::GenericConfigLocation},
    {Folder::LocalAppData, Owner::Desktop, "home/.local/share", Paths::GenericDataLocation},
    {Folder::ProgramFiles, Owner::Desktop, "programs", Paths::GenericDataLocation,
     "/kavrel/programs"},
};

QString create(const QString& path, Owner owner)
{
    // Only a folder made here gets the private mode; one that already exists keeps its
    // permissions. When it cannot be made, that is reported and the path is returned all the same,
    // so callers may get a folder that is not there.
    if (!QFileInfo(path).isDir()) {
        if (!QDir().mkpath(path))
            complainOfUnwritable(path);
        else if (owner == Owner::Suite)
            ::chmod(QFile::encodeName(path).constData(), S_IRWXU);
    }
    return path;
}

QString standardPath(const Location& location)
{
    // The cache is the fallback: unlike /tmp, nobody else can have prepared a name in it.
    const QString runtime = qEnvironmentVariable("XDG_RUNTIME_DIR");
    // An unset variable gives an empty path, which is not writable, so the cache is used.
    if (location.folder == Folder::Runtime && QFileInfo(runtime).isWritable())
        return runtime + QStringLiteral("/kavrel");
    return Paths::writableLocation(location.standard) + QLatin1String(location.underStandard);
}

const Location& locationOf(Folder folder)
{
    return *std::ranges::find(kLocations, folder, &Location::folder);
}

} // namespace

QString knownFolderPath(Folder folder)
{
    const Location& location = locationOf(folder);
    const QString root = qEnvironmentVariable("KAVREL_ROOT");
    // A relative root is taken from the current folder. With "/srv/k/" as root, Documents becomes
    // "/srv/k/home/Documents".
    if (!root.isEmpty())
        return QDir::cleanPath(QDir(root).absoluteFilePath(QLatin1String(location.underRoot)));
    return standardPath(location);
}

QString knownFolder(Folder folder)
{
    const Location& location = locationOf(folder);
    const QString path = knownFolderPath(folder);
    const bool underRoot = !qEnvironmentVariable("KAVREL_ROOT").isEmpty();
    // Below KAVREL_ROOT even the user's folders are created, since the fallback to the real home
    // would lead out of the root.
    if (!underRoot && location.owner == Owner::User)
        return QFileInfo(path).isDir() ? path : QDir::homePath();
    return create(path, location.owner);
}

} // namespace platform
