#include "installer/services/installermsi.h"

#include "platform/folders.h"
#include "platform/registry.h"
#include "platform/resources/systemversion.h"

#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QSysInfo>

#include <unistd.h>

namespace installer {
namespace {

constexpr int kArchitectureX64 = 9;
constexpr int kArchitectureX86 = 0;

/// Whether a folder can be written, or made where it is missing.
bool canWriteOrMake(const QString& folder)
{
    QFileInfo info(folder);
    while (!info.exists() && info.path() != info.filePath())
        info = QFileInfo(info.path());
    return info.isDir() && info.isWritable();
}

} // namespace

bool CInstallerMsi::GetVersionInfo(VersionInfo& info)
{
    const platform::SystemVersion version = platform::systemVersion();
    info.major = int(version.majorVersion);
    info.minor = int(version.minorVersion);
    info.build = int(version.buildNumber);
    info.servicePackMajor = version.servicePack.section(u' ', -1).toInt();
    info.productType = 1; // the suite behaves as on a workstation
    return true;
}

int CInstallerMsi::GetNativeSystemInfo()
{
    return QSysInfo::currentCpuArchitecture() == QLatin1String("x86_64") ? kArchitectureX64
                                                                         : kArchitectureX86;
}

OsInfo CInstallerMsi::GetOsInfo()
{
    VersionInfo info;
    if (!GetVersionInfo(info))
        return {};
    const bool workstation = info.productType == 1;
    OsInfo os;
    os.servicePackMajor = info.servicePackMajor;
    if (info.major == 5 && info.minor == 0)
        os.osId = 1;
    else if (info.major == 5
             && (info.minor == 1
                 || (info.minor == 2 && workstation && GetNativeSystemInfo() == kArchitectureX64)))
        os.osId = 2;
    else if (info.major == 6 && info.minor == 0 && workstation)
        os.osId = 3;
    else if (info.major == 6 && info.minor == 1 && workstation)
        os.osId = 4;
    return os;
}

bool CInstallerMsi::Is64BitWindows()
{
    return QSysInfo::currentCpuArchitecture() == QLatin1String("x86_64")
           || QSysInfo::currentCpuArchitecture() == QLatin1String("arm64");
}

/// Whether the folders and the machine's settings that an installation writes can be written.
bool CInstallerMsi::IsAdministrator()
{
    const QString programs = platform::knownFolderPath(platform::Folder::ProgramFiles);
    const QString common = platform::knownFolder(platform::Folder::CommonAppData);
    return canWriteOrMake(programs) && QFileInfo(common).isWritable()
           && platform::Registry::machine().isWritable();
}

int StartProcessUnelevated(const QString& program, const QStringList& arguments,
                           const QString& workingFolder)
{
    QString executable = program;
    QStringList all = arguments;
    // Under sudo the installer runs as root, but the programs it starts run as the user.
    const QByteArray user = qgetenv("SUDO_UID");
    if (::geteuid() == 0 && !user.isEmpty()) {
        executable = QStringLiteral("setpriv");
        all = QStringList{QStringLiteral("--reuid=") + QString::fromLatin1(user),
                          QStringLiteral("--regid=") + QString::fromLatin1(qgetenv("SUDO_GID")),
                          QStringLiteral("--init-groups"), QStringLiteral("--"), program}
              + arguments;
    }
    return QProcess::startDetached(executable, all, workingFolder) ? 0 : 1;
}

} // namespace installer
