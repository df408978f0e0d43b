#include "bookmarks/file/profile.h"

#include "bookmarks/text/initext.h"

#include "platform/folders.h"

#include <QDir>
#include <QFileInfo>

namespace bookmarks {

namespace {

const QString kProfileSection = u"Profile0"_qs;
const QString kBookmarkFileName = u"bookmarks.html"_qs;

QString relativeForm(const QString& folder, const QString& profilePath)
{
    const qsizetype slash = profilePath.indexOf(u'/');
    const QString tail = slash < 0 ? profilePath : profilePath.mid(slash + 1);
    const QString profiles = EntryIgnoringCase(folder, u"Profiles"_qs);
    return EntryIgnoringCase(QDir(profiles).filePath(tail), kBookmarkFileName);
}

QString absoluteForm(const QString& profilePath)
{
    return EntryIgnoringCase(profilePath, kBookmarkFileName);
}

} // namespace

QString FirefoxFolder()
{
    return QDir(platform::knownFolder(platform::Folder::RoamingAppData))
        .filePath(u"Mozilla/Firefox"_qs);
}

HRESULT FindProfileBookmarkFile(bool honourAbsolute, QString* path)
{
    const QString folder = FirefoxFolder();
    const QString list = EntryIgnoringCase(folder, u"profiles.ini"_qs);
    const std::optional<QString> profilePath = IniFileValue(list, kProfileSection, u"Path"_qs);
    if (!profilePath || profilePath->isEmpty())
        return syncmodel::E_FAIL;
    const bool absolute =
        honourAbsolute && IniFileValue(list, kProfileSection, u"IsRelative"_qs) == u"0"_qs;
    const QString relative = relativeForm(folder, *profilePath);
    // An absolute profile path is a native one, which begins with the root's "/".
    const QString first = absolute ? absoluteForm(*profilePath) : relative;
    const QString second = absolute ? relative : absoluteForm(*profilePath);
    *path = first;
    if (QFileInfo(first).isFile())
        return syncmodel::S_OK;
    if (honourAbsolute && QFileInfo(second).isFile()) {
        *path = second;
        return syncmodel::S_OK;
    }
    return syncmodel::E_HANDLE;
}

} // namespace bookmarks
