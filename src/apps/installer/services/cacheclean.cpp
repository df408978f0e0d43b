/*
 * Removes cached installation sources that no installed product needs. CleanCache() walks the
 * folders named like a GUID, and cleanPackages() asks the installer layer about the packages in
 * each cache's configuration, deleting stale package folders one by one. Only when that finds no
 * package in use do the registry's uninstall entries decide, and a cache that none of them
 * mentions is deleted whole. At the end the registry keys of unknown products go, and the data
 * folder too if it is empty.
 */
#include "installer/config/installerconfig.h"
#include "installer/config/linereader.h"
#include "installer/services/installermsi.h"

#include "platform/msi/products.h"
#include "platform/registry.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>

namespace installer {
namespace {

namespace msi = platform::msi;

const QString kUninstall = QStringLiteral(R"(SOFTWARE\Microsoft\Windows\CurrentVersion\Uninstall)");
const QString kInstallerKeys = QStringLiteral(R"(SOFTWARE\Kavrel\Installer)");

struct UninstallEntry
{
    QString installSource;
    QString uninstallString;
};

std::vector<UninstallEntry> ReadUninstallEntries()
{
    std::vector<UninstallEntry> entries;
    const platform::Registry machine = platform::Registry::machine();
    for (const QString& key : machine.subkeys(kUninstall)) {
        const QString path = kUninstall + u'\\' + key;
        UninstallEntry entry{machine.string(path, "InstallSource").value_or(QString()),
                             machine.string(path, "UninstallString").value_or(QString())};
        // A missing value reads as an empty string, so an entry with neither value could never
        // match a cache and is dropped.
        if (!entry.installSource.isEmpty() || !entry.uninstallString.isEmpty())
            entries.push_back(entry);
    }
    return entries;
}

QString withSlash(const QString& path)
{
    return path.endsWith(u'/') ? path : path + u'/';
}

/// A package folder of a cached configuration names one folder below "Packages".
bool isPlainFolderName(const QString& name)
{
    // The name becomes part of a path that may be deleted with everything in it. In the newer
    // layout ".." would give "Packages/../", which is the cache itself.
    return !name.isEmpty() && name != u"." && name != u".." && !name.contains(u'/')
           && !name.contains(u'\\');
}

/// Looks at the packages of one cache: deletes the folders of packages that another source
/// installed, or that nothing installed; true when one of them was installed from here.
bool cleanPackages(const QString& cache, const QString& configurationFolder, bool newerLayout,
                   const std::function<bool()>& cancelled)
{
    QFile file(configurationFolder + QStringLiteral("Configuration.icf"));
    // Without a readable configuration no package counts as in use, and the caller goes on to the
    // uninstall entries.
    if (!file.open(QIODevice::ReadOnly))
        return false;
    CInstallerConfig configuration(nullptr);
    CLineReader reader(file.readAll());
    configuration.Parse(reader);
    bool inUse = false;
    for (std::uint32_t index = 0; index < configuration.GetPackageCount() && !cancelled();
         ++index) {
        PackageRecord* package = nullptr;
        if (!configuration.GetPackage(int(index), package)
            || !isPlainFolderName(package->packageDirectory))
            continue;
        const QString folder =
            cache + (newerLayout ? QStringLiteral("Packages/") : QStringLiteral("Installations/"))
            + package->packageDirectory + u'/';
        if (!QFileInfo(folder).isDir())
            continue;
        // In the newer layout the source lies one level deeper than the folder that is deleted:
        // for a package "App" these are "Packages/App/Setup/" and "Packages/App/".
        const QString source = newerLayout ? folder + QStringLiteral("Setup/") : folder;
        QString installSource;
        const std::uint32_t result =
            msi::productInfo(package->productCode, QStringLiteral("InstallSource"), &installSource);
        // Two answers lead to a deletion: the product is unknown, or it is known with another
        // source. After any other result the folder stays, but does not count as in use.
        if (result == msi::kUnknownProduct) {
            DeleteFolderTree(folder);
        } else if (result == msi::kSuccess) {
            if (withSlash(installSource).compare(source, Qt::CaseInsensitive) == 0)
                inUse = true;
            else
                DeleteFolderTree(folder);
        }
    }
    return inUse;
}

bool isReferenced(const QString& cache, const QString& configurationFolder,
                  const std::vector<UninstallEntry>& entries)
{
    // Both sides are put in upper case, so case does not matter. An install source has to begin
    // with the cache path, while an uninstall command may hold it anywhere, for instance after a
    // program name or a quote.
    const QString upperCache = cache.toUpper();
    const QString upperFolder = configurationFolder.toUpper();
    for (const UninstallEntry& entry : entries) {
        if (entry.installSource.toUpper().startsWith(upperCache))
            return true;
        const QString command = entry.uninstallString.toUpper();
        if (command.contains(upperFolder) || command.contains(upperCache))
            return true;
    }
    return false;
}

void PruneInstallerKeys()
{
    const platform::Registry machine = platform::Registry::machine();
    for (const QString& code : machine.subkeys(kInstallerKeys)) {
        // Only the result code counts here, so no value is asked for. A key whose product gives
        // another error stays.
        if (msi::productInfo(code, QStringLiteral("InstallSource"), nullptr)
            == msi::kUnknownProduct)
            machine.removeKey(kInstallerKeys + u'\\' + code);
    }
}

} // namespace

bool IsGuidName(const QString& name)
{
    // Two braces around groups of 8, 4, 4, 4 and 12 characters make 38, with the dashes at 9, 14,
    // 19 and 24. The length is tested first because the index reads need it. The other characters
    // are not checked.
    return name.size() == 38 && name.front() == u'{' && name.back() == u'}' && name[9] == u'-'
           && name[14] == u'-' && name[19] == u'-' && name[24] == u'-';
}

void DeleteFolderTree(const QString& path)
{
    const QFileInfo info(path);
    if (info.isSymLink()) {
        QFile::remove(path); // a link goes as a link; what it points to stays
        return;
    }
    if (!info.isDir())
        return;
    // Hidden and system entries must be listed too, since one left behind would make the rmdir()
    // below fail.
    const QFileInfoList entries = QDir(path).entryInfoList(QDir::AllEntries | QDir::Hidden
                                                           | QDir::System | QDir::NoDotAndDotDot);
    for (const QFileInfo& entry : entries) {
        if (entry.isDir() && !entry.isSymLink()) {
            DeleteFolderTree(entry.filePath());
        } else {
            QFile::setPermissions(entry.filePath(), entry.permissions() | QFile::WriteOwner);
            QFile::remove(entry.filePath());
        }
    }
    // This removes only an empty folder, so a file that could not be deleted keeps its parent
    // folders as well.
    QDir().rmdir(path);
}

void CleanCache(const QString& folder, const QString& keepProductCode,
                const std::function<bool()>& cancelled)
{
    std::vector<UninstallEntry> entries;
    const QFileInfoList caches =
        QDir(folder).entryInfoList({QStringLiteral("{*")}, QDir::Dirs | QDir::NoDotAndDotDot);
    for (const QFileInfo& info : caches) {
        if (cancelled())
            break;
        if (info.isSymLink() || !IsGuidName(info.fileName()) || info.fileName() == keepProductCode)
            continue;
        const QString cache = withSlash(info.filePath());
        const bool newerLayout = QFileInfo(cache + QStringLiteral("Installer")).isDir();
        const QString configurationFolder =
            cache + (newerLayout ? QStringLiteral("Installer/") : QStringLiteral("Installations/"));
        if (cleanPackages(cache, configurationFolder, newerLayout, cancelled))
            continue;
        // The registry is read when the first cache gets this far, and the list then serves the
        // later caches.
        if (entries.empty())
            entries = ReadUninstallEntries();
        if (entries.empty() || !isReferenced(cache, configurationFolder, entries))
            DeleteFolderTree(info.filePath());
    }
    // This and the next step also run when the loop was cancelled.
    PruneInstallerKeys();
    RemoveEmptyDataFolder(folder); // it goes with its last cache
}

void RemoveEmptyDataFolder(const QString& folder)
{
    // A final slash has to go first: for "/a/b/" path() would return "/a/b" again, and for "/a/b"
    // it returns the parent "/a".
    const QString data = QDir::cleanPath(folder);
    if (QDir().rmdir(data))
        QDir().rmdir(QFileInfo(data).path());
}

} // namespace installer
