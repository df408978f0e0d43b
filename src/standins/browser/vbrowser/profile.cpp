#include "profile.h"

#include "placesstore.h"

#include "bookmarks/browser/firefoxinstallation.h"
#include "bookmarks/file/profile.h"
#include "bookmarks/text/initext.h"

#include "platform/atomicfile.h"
#include "platform/registry.h"
#include "platform/resolver.h"

#include <QCoreApplication>
#include <QDir>

namespace vbrowser {

namespace {

const QString kProfileName = u"vb0000.default"_qs;
const QString kLanguage = u" (en-US)"_qs;

const QByteArray kEmptyBookmarkFile =
    "<!DOCTYPE NETSCAPE-Bookmark-file-1>\n"
    "<META HTTP-EQUIV=\"Content-Type\" CONTENT=\"text/html; charset=UTF-8\">\n"
    "<TITLE>Bookmarks</TITLE>\n<H1>Bookmarks</H1>\n\n"
    "<DL><p>\n"
    "    <DT><H3 PERSONAL_TOOLBAR_FOLDER=\"true\" ID=\"rdf:#$FvPhC3\">Bookmarks Toolbar "
    "Folder</H3>\n"
    "    <DL><p>\n    </DL><p>\n"
    "</DL><p>\n";

bool writeProfileList()
{
    const QByteArray list = "[General]\r\nStartWithLastProfile=1\r\n\r\n[Profile0]\r\n"
                            "Name=default\r\nIsRelative=1\r\nPath=Profiles/"
                            + kProfileName.toUtf8() + "\r\n";
    return platform::replaceFile(bookmarks::FirefoxFolder() + u"/profiles.ini"_qs, list);
}

} // namespace

QString ProfileFolder()
{
    const QString folder = bookmarks::FirefoxFolder();
    const std::optional<QString> path =
        bookmarks::IniFileValue(folder + u"/profiles.ini"_qs, u"Profile0"_qs, u"Path"_qs);
    return path ? QDir(folder).filePath(*path) : QString();
}

QString StoreFile(const QString& profile)
{
    return QDir(profile).filePath(u"places.json"_qs);
}

QString ExtensionsFolder(const QString& profile)
{
    return QDir(profile).filePath(u"extensions"_qs);
}

bool KeepsPlacesStore()
{
    const std::optional<QString> installed =
        platform::Registry::machine().string(bookmarks::kFirefoxKey, u"CurrentVersion"_qs);
    return installed && bookmarks::MajorVersion(*installed) >= 3;
}

bool Install(const QString& version, QString* problem)
{
    const platform::Registry machine = platform::Registry::machine();
    machine.removeKey(bookmarks::kFirefoxKey);
    const QString versionKey = version + kLanguage;
    const bool registered =
        machine.setString(bookmarks::kFirefoxKey, u"CurrentVersion"_qs, versionKey)
        && machine.setString(bookmarks::kFirefoxKey + u'\\' + versionKey + u"\\Main"_qs,
                             u"PathToExe"_qs, QCoreApplication::applicationFilePath());
    if (!registered || !writeProfileList()) {
        *problem = u"the registry or the profile list cannot be written"_qs;
        return false;
    }
    const QString profile = ProfileFolder();
    if (bookmarks::MajorVersion(version) < 3)
        return platform::replaceFile(QDir(profile).filePath(u"bookmarks.html"_qs),
                                     kEmptyBookmarkFile);
    if (!QFile::exists(StoreFile(profile)) && !CPlacesStore::CreateEmpty(StoreFile(profile))) {
        *problem = u"the bookmark store cannot be written"_qs;
        return false;
    }
    const QString extension = QDir(platform::suiteFolder()).filePath(u"extensions/PindleSync"_qs);
    return platform::replaceFile(QDir(ExtensionsFolder(profile)).filePath(u"PindleSync"_qs),
                                 extension.toUtf8());
}

bool Remove()
{
    platform::Registry::machine().removeKey(bookmarks::kFirefoxKey);
    return QDir(bookmarks::FirefoxFolder()).removeRecursively();
}

} // namespace vbrowser
