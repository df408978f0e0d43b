// Where the maker's own programs are installed: the updater, the music programs and the map
// program. Each answers an empty path when the program is not there.

#include "harvane/base/util.h"

#include "harvane/base/constants.h"
#include "harvane/base/log.h"
#include "platform/folders.h"
#include "platform/msi/products.h"
#include "platform/registry.h"

#include <QDir>
#include <QFileInfo>
#include <QSysInfo>
#include <QtEndian>

namespace harvane {

namespace {

constexpr char kWexholtKey[] = "Software\\Kavrel\\Kavrel Wexholt";
constexpr char kLauncherKey[] = "Software\\Kavrel\\Harvane";
constexpr char kLyrrinProgram[] = "Lyrrin.exe";
constexpr const char* kBrollaPlayerPrograms[] = {"BrollaPlayer.exe", "KavrelBrollaPlayer.exe"};
constexpr char kQuarrellProgram[] = "Quarrell.exe";
/// Where the map program's package puts it by default, below the programs folder.
constexpr char kQuarrellFolder[] = "Kavrel/Kavrel Quarrell/";
constexpr char kUninstallRoot[] = "Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\";

QString setting(const char* name)
{
    return QellUtil::readRegistryValue(QLatin1String(kLauncherKey), QLatin1String(name));
}

/// Where the music programs' package is installed, or an empty text.
QString musicInstallLocation()
{
    const QString upgradeCode = setting("LyrrinUpgradeCode");
    for (const QString& product : platform::msi::relatedProducts(upgradeCode)) {
        QString location;
        if (platform::msi::productInfo(product, u"InstallLocation"_qs, &location)
                == platform::msi::kSuccess
            && !location.isEmpty())
            return location;
    }
    return {};
}

/// Bytes read as UTF-16 text; an odd last byte is dropped.
QString utf16Text(const QByteArray& bytes)
{
    QString text(bytes.size() / 2, Qt::Uninitialized);
    for (qsizetype unit = 0; unit < text.size(); ++unit)
        text[unit] = QChar(qFromLittleEndian<char16_t>(bytes.constData() + 2 * unit));
    return text;
}

QString withSeparator(const QString& folder)
{
    return folder.endsWith(u'/') ? folder : folder + u'/';
}

} // namespace

bool QellUtil::isNative64BitWindows()
{
    return QSysInfo::currentCpuArchitecture() == u"x86_64"_qs;
}

QString QellUtil::readRegistryValue(const QString& subKey, const QString& valueName)
{
    const QVariant value = platform::Registry::machine().value(subKey, valueName);
    switch (value.typeId()) {
    case QMetaType::UnknownType:
        return {};
    case QMetaType::QString:
        return value.toString();
    case QMetaType::UInt:
    case QMetaType::Int:
        // A number is read as the signed 32 bits that it is stored in.
        return QString::number(std::int32_t(value.toUInt()));
    case QMetaType::QByteArray:
        return utf16Text(value.toByteArray());
    case QMetaType::QStringList:
        return value.toStringList().join(u' ');
    default:
        QellLog::write(u"Unknown data %1 type in Windows registry"_qs.arg(value.typeId()));
        return {};
    }
}

QStringList QellUtil::registryValueNames(const QString& subKey)
{
    return platform::Registry::machine().valueNames(subKey);
}

QString QellUtil::wexholtPath(QString& commandLine)
{
    commandLine = readRegistryValue(QLatin1String(kWexholtKey), u"CmdLine"_qs);
    return readRegistryValue(QLatin1String(kWexholtKey), u"AppPath"_qs);
}

QString QellUtil::lyrrinPath(QString& note)
{
    const QString location = musicInstallLocation();
    if (location.isEmpty())
        return {};
    note.clear();
    return withSeparator(location) + QLatin1String(kLyrrinProgram);
}

QString QellUtil::brollaPlayerPath(QString& note)
{
    const QString location = musicInstallLocation();
    if (location.isEmpty())
        return {};
    note.clear();
    const QString first = withSeparator(location) + QLatin1String(kBrollaPlayerPrograms[0]);
    if (QFileInfo::exists(first))
        return first;
    return withSeparator(location) + QLatin1String(kBrollaPlayerPrograms[1]);
}

QString QellUtil::quarrellPath()
{
    const QStringList products = setting("QuarrellProductCodes").split(u',', Qt::SkipEmptyParts);
    for (const QString& product : products) {
        const QString location = readRegistryValue(
            QLatin1String(kUninstallRoot) + product.trimmed(), u"InstallLocation"_qs);
        const QString program = withSeparator(location) + QLatin1String(kQuarrellProgram);
        if (!location.isEmpty() && QFileInfo::exists(program))
            return program;
    }
    const QString standard =
        withSeparator(platform::knownFolderPath(platform::Folder::ProgramFiles))
        + QLatin1String(kQuarrellFolder) + QLatin1String(kQuarrellProgram);
    return QFileInfo::exists(standard) ? standard : QString();
}

std::uint32_t QellUtil::relatedProductVersion(const QString& upgradeCode, QString* version)
{
    QString product;
    const std::uint32_t found = platform::msi::enumRelatedProducts(upgradeCode, 0, &product);
    if (found != platform::msi::kSuccess)
        return found;
    return platform::msi::productInfo(product, u"VersionString"_qs, version);
}

QString QellUtil::downloadServer()
{
    return setting("DownloadServer");
}

QString QellUtil::mapAddress()
{
    return setting("MapAddress");
}

} // namespace harvane
