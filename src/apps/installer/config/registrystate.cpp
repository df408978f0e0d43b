#include "installer/config/installerconfig.h"

#include "platform/autostart.h"
#include "platform/commandline.h"
#include "platform/environmentvariables.h"
#include "platform/registry.h"
#include "platform/resolver.h"

#include <QFileInfo>

namespace installer {
namespace {

const QString kRunOnce = QStringLiteral(R"(Software\Microsoft\Windows\CurrentVersion\RunOnce)");
const QString kEnvironment =
    QStringLiteral(R"(System\CurrentControlSet\Control\Session Manager\Environment)");

platform::Registry machine()
{
    return platform::Registry::machine();
}

/// The suite's registry tool, beside the installed program or else where the suite keeps it; the
/// installer itself runs from its cache, which has none.
QString findRegistryTool(const QString& programPath)
{
    const QString beside = platform::findProgram(QFileInfo(programPath).absolutePath()
                                                 + QStringLiteral("/kavrel-reg"));
    return beside.isEmpty() ? platform::findProgram(QStringLiteral("kavrel-reg")) : beside;
}

bool addRunOnceLoginEntry(const QString& name, const QString& programPath, const QString& arguments)
{
    const QString registryTool = findRegistryTool(programPath);
    if (registryTool.isEmpty())
        return false;
    const QStringList removeValue = {registryTool, QStringLiteral("delete"),
                                     QStringLiteral("HKCU\\") + kRunOnce, name};
    // Read as the program's own start after the installation reads them.
    const QStringList program =
        QStringList{programPath}
        + platform::splitCommandLine(QStringLiteral("x ") + arguments).mid(1);
    return platform::startOnceAtNextLogin(QStringLiteral("Kavrel.RunOnce.") + name,
                                          {removeValue, program});
}

} // namespace

QString CInstallerConfig::installerKey() const
{
    return QStringLiteral("SOFTWARE\\") + m_manufacturer + QStringLiteral("\\Installer");
}

bool CInstallerConfig::SetRegLangID(const QString& productCode, int language) const
{
    return machine().setNumber(installerKey() + u'\\' + productCode, "LangID",
                               std::uint32_t(language));
}

int CInstallerConfig::GetRegLangID(const QString& productCode, int& language) const
{
    language = int(machine()
                       .number(installerKey() + u'\\' + productCode, "LangID")
                       .value_or(std::uint32_t(-1)));
    return language;
}

bool CInstallerConfig::DeleteRegLangID(const QString& productCode) const
{
    const QString key = installerKey() + u'\\' + productCode;
    return machine().hasKey(key) && machine().value(key, "LangID").isValid()
           && machine().removeValue(key, "LangID");
}

bool CInstallerConfig::SetRegTargetFolder(const QString& productCode, const QString& folder) const
{
    if (folder.isEmpty())
        return false;
    return machine().setString(installerKey() + u'\\' + productCode, "TargetFolder", folder);
}

bool CInstallerConfig::GetRegTargetFolder(const QString& productCode, QString& out) const
{
    const std::optional<QString> folder =
        machine().string(installerKey() + u'\\' + productCode, "TargetFolder");
    if (!folder)
        return false;
    out = *folder;
    return true;
}

bool CInstallerConfig::SetRegBackwardsCompatibleToVersion(const QString& productCode,
                                                          const QString& version) const
{
    if (version.isEmpty())
        return false;
    return machine().setString(installerKey() + u'\\' + productCode, "BackwardsCompatibleToVersion",
                               version.left(99));
}

bool CInstallerConfig::GetRegBackwardsCompatibleToVersion(const QString& productCode,
                                                          QString& out) const
{
    const std::optional<QString> version =
        machine().string(installerKey() + u'\\' + productCode, "BackwardsCompatibleToVersion");
    if (!version)
        return false;
    out = *version;
    return true;
}

bool CInstallerConfig::DeleteRegBackwardsCompatibleToVersion(const QString& productCode) const
{
    const QString key = installerKey() + u'\\' + productCode;
    return machine().value(key, "BackwardsCompatibleToVersion").isValid()
           && machine().removeValue(key, "BackwardsCompatibleToVersion");
}

bool CInstallerConfig::DeleteProductKey(const QString& productCode) const
{
    DeleteRegBackwardsCompatibleToVersion(productCode);
    DeleteRegLangID(productCode);
    const bool opened = machine().hasKey(installerKey());
    if (opened)
        machine().removeKey(installerKey() + u'\\' + productCode);
    DeleteEmptyInstallerKeys();
    return opened;
}

void CInstallerConfig::DeleteEmptyInstallerKeys() const
{
    if (!machine().hasKey(installerKey()) || !machine().subkeys(installerKey()).isEmpty())
        return;
    machine().removeKey(installerKey());
    const QString maker = QStringLiteral("SOFTWARE\\") + m_manufacturer;
    if (machine().subkeys(maker).isEmpty() && machine().valueNames(maker).isEmpty())
        machine().removeKey(maker);
}

/// The path is quoted, so that a folder with a blank still starts at the next log-in. Nothing
/// reads the RunOnce key when the user logs in, so a log-in entry of the desktop runs the program
/// once: it removes itself and the value, then starts the program.
bool CInstallerConfig::AddRunOnceEntry(const QString& programPath, const QString& arguments)
{
    if (programPath.isEmpty())
        return false;
    QString data = u'"' + programPath + u'"';
    if (!arguments.isEmpty())
        data += u' ' + arguments;
    const qsizetype separator =
        std::max(programPath.lastIndexOf(u'\\'), programPath.lastIndexOf(u'/'));
    const QString name = separator < 0 ? QString() : programPath.mid(separator + 1);
    return platform::Registry::user().setString(kRunOnce, name, data)
           && addRunOnceLoginEntry(name, programPath, arguments);
}

void CInstallerConfig::RefreshPathVariable()
{
    const std::optional<QString> path = machine().string(kEnvironment, "Path");
    if (path)
        qputenv("PATH", platform::expandEnvironmentVariables(*path).toLocal8Bit());
}

} // namespace installer
