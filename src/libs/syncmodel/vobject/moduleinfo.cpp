/*
 * Finds the file of a loaded module from an address inside it and describes it. GetModuleInfo asks
 * the dynamic linker for the path, and when the file lies below the suite's folder it adds the
 * version that SuiteFileVersion reads from the registry and this library's own build kind.
 */
#include "syncmodel/vobject/moduleinfo.h"

#include "platform/registry.h"
#include "platform/resolver.h"

#include <QDir>
#include <QFileInfo>
#include <QStringList>

#include <dlfcn.h>

namespace syncmodel {

namespace {

/// Every module of one tree is built alike, so this library's build stands for all of them.
#ifdef NDEBUG
constexpr bool kDebugBuild = false;
#else
constexpr bool kDebugBuild = true;
#endif

bool liesInSuite(const QFileInfo& file)
{
    const QString suite = QFileInfo(platform::suiteFolder()).canonicalFilePath();
    // Both paths are canonical, so symbolic links do not matter. The added slash keeps a sibling
    // such as /opt/suite2 from matching /opt/suite, and without the empty check a missing folder
    // would give the prefix "/", which every absolute path has.
    return !suite.isEmpty() && file.canonicalFilePath().startsWith(suite + u'/');
}

} // namespace

std::array<std::uint16_t, 4> SuiteFileVersion()
{
    const QStringList parts = platform::Registry::machine()
                                  .value(u"Software\\Kavrel"_qs, u"HarvaneBuildNumber"_qs)
                                  .toString()
                                  .split(u'.');
    std::array<std::uint16_t, 4> version{};
    // Stops at the shorter of the two: "7.2" gives 7, 2, 0, 0. A part that is not a number also
    // counts as 0.
    for (std::size_t i = 0; i < version.size() && i < std::size_t(parts.size()); ++i)
        version[i] = std::uint16_t(parts[qsizetype(i)].toUInt());
    return version;
}

bool GetModuleInfo(const void* addressInModule, QString& fileName, QString& folder,
                   QString& versionText, bool& debug)
{
    Dl_info info{};
    // On this return none of the output arguments has been written.
    if (!addressInModule || dladdr(addressInModule, &info) == 0 || !info.dli_fname)
        return false;
    const QFileInfo file(QFileInfo(QString::fromLocal8Bit(info.dli_fname)).canonicalFilePath());
    fileName = file.fileName();
    folder = file.absolutePath() + u'/';
    versionText.clear();
    debug = false;
    if (liesInSuite(file)) {
        const std::array<std::uint16_t, 4> version = SuiteFileVersion();
        // No dot stands between the second and third parts: 8, 1, 2, 345 becomes "8.12 (345)".
        versionText =
            QString::asprintf("%d.%d%d (%d)", version[0], version[1], version[2], version[3]);
        debug = kDebugBuild;
    }
    return true;
}

} // namespace syncmodel
