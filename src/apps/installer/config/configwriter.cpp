#include "installer/config/configreader.h"
#include "installer/config/installerconfig.h"
#include "installer/payload/installerpayload.h"

#include <QStringList>

namespace installer {
namespace {

QString joined(const std::vector<int>& numbers)
{
    QStringList items;
    for (const int number : numbers)
        items.append(QString::number(number));
    return items.join(u',');
}

QString osWords(const OsSet& codes)
{
    QStringList words;
    for (const int code : codes)
        words.append(OsName(code));
    return words.join(u',');
}

void line(QTextStream& stream, const QString& key, const QString& value)
{
    stream << key << u'=' << value << u'\n';
}

void lineWhenSet(QTextStream& stream, const QString& key, const QString& value)
{
    if (!value.isEmpty())
        line(stream, key, value);
}

const char* typeWord(int type)
{
    return type == kMsiType ? "MSI" : (type == kExeType ? "EXE" : nullptr);
}

} // namespace

void CInstallerConfig::WriteAll(QTextStream& stream) const
{
    WriteGeneral(stream);
    stream << u'\n';
    WriteWebUpdate(stream);
    stream << u'\n';
    WriteProductRules(stream);
    stream << u'\n';
    WriteAutostarts(stream);
    stream << u'\n';
    WriteTeasers(stream);
    stream << u'\n';
    WritePackages(stream);
    stream << u'\n';
    WriteVariants(stream);
    stream << u'\n';
    WriteInternal(stream);
}

void CInstallerConfig::WriteColor(QTextStream& stream, ColorRef color)
{
    stream << (color & 0xFF) << u',' << ((color >> 8) & 0xFF) << u',' << ((color >> 16) & 0xFF);
}

namespace {

void colorLine(QTextStream& stream, const QString& key, ColorRef color)
{
    stream << key << u'=';
    CInstallerConfig::WriteColor(stream, color);
    stream << u'\n';
}

} // namespace

void CInstallerConfig::WriteGeneral(QTextStream& stream) const
{
    stream << "[GENERAL]\n";
    line(stream, "CONFIGFILEVERSION", "2.0");
    line(stream, "TARGETFOLDER", m_targetFolder);
    line(stream, "MAINPACKAGE", QStringLiteral("PKG%1").arg(GetMainPackageIndex() + 1));
    for (const auto& [key, kind] : {std::pair{"ADDONPACKAGES", int(kAddOnPackage)},
                                    std::pair{"THIRDPARTYPACKAGES", int(kExternalPackage)}}) {
        std::vector<int> indices;
        CollectPackagesOfKind(indices, kind);
        QStringList items;
        for (const int index : indices)
            items.append(QStringLiteral("PKG%1").arg(index + 1));
        lineWhenSet(stream, key, items.join(u','));
    }
    line(stream, "MANUFACTURER", m_manufacturer);
    lineWhenSet(stream, "SILENTMODE", m_silentMode);
    line(stream, "SHOWSPLASH", m_showSplash ? "1" : "0");
    lineWhenSet(stream, "LOGGINGSTRING", m_loggingString);
    lineWhenSet(stream, "LANGUAGES", joined(m_languages));
    if (m_defaultLanguage != 0)
        line(stream, "DEFAULTLANGUAGE", QString::number(m_defaultLanguage));
    if (m_teaserShowType == 1 || m_teaserShowType == 2)
        line(stream, "TEASERSHOWTYPE", m_teaserShowType == 1 ? "ONCE" : "RECURRING");
    lineWhenSet(stream, "FONT", m_fontFace);
    lineWhenSet(stream, "FONTFILE", m_fontFile);
    colorLine(stream, "TEXTCOLOR", m_textColor);
    colorLine(stream, "CAPTIONTEXTCOLOR", m_captionTextColor);
    colorLine(stream, "DIMMEDTEXTCOLOR", m_dimmedTextColor);
    colorLine(stream, "LISTTEXTCOLOR", m_listTextColor);
    colorLine(stream, "LISTSELECTEDTEXTCOLOR", m_listSelectedTextColor);
    colorLine(stream, "LISTSELECTEDBACKGROUNDCOLOR", m_listSelectedBackgroundColor);
    colorLine(stream, "LISTFLYBYSELECTEDCOLOR", m_listFlyBySelectedColor);
    if (m_teaserRecurringPeriod != 0)
        line(stream, "TEASERRECURRINGPERIOD", QString::number(m_teaserRecurringPeriod));
    for (const CustomAction& action : m_customActionsPre)
        line(stream, "CUSTOMACTIONPRE", action.command);
    for (const CustomAction& action : m_customActionsPost)
        line(stream, "CUSTOMACTIONPOST", action.command);
    lineWhenSet(stream, "HELPURL", m_helpUrl);
    lineWhenSet(stream, "HELPLINKFAQ", m_helpLinkFaq);
    lineWhenSet(stream, "HELPLINKUSERGUIDE", m_helpLinkUserGuide);
    lineWhenSet(stream, "COMMONCUSTOMOPTIONS", m_commonCustomOptions);
    line(stream, "EULAFILEPREFIX", m_eulaFilePrefix);
    lineWhenSet(stream, "EULAFILEFORMAT", m_eulaFileFormat.mid(1));
    lineWhenSet(stream, "REINSTALLMODE", m_reinstallMode);
}

void CInstallerConfig::WriteWebUpdate(QTextStream& stream) const
{
    if (m_webUpdate.server.isEmpty() || m_webUpdate.fileName.isEmpty())
        return;
    stream << "[WEB UPDATE]\n";
    line(stream, "SERVER", m_webUpdate.server);
    line(stream, "FILENAME", m_webUpdate.fileName);
    if (m_webUpdate.timeout >= 1)
        line(stream, "TIMEOUT", QString::number(m_webUpdate.timeout));
}

void CInstallerConfig::WriteProductRules(QTextStream& stream) const
{
    const auto write = [&](const char* header,
                           const std::vector<std::unique_ptr<ProductRule>>& rules,
                           std::vector<ProductRule*> PackageRecord::*linked) {
        for (const auto& rule : rules) {
            stream << u'[' << header << "]\n";
            line(stream, "UPGRADECODE", rule->upgradeCode);
            QStringList packages;
            for (std::size_t index = 0; index < m_packages.size(); ++index) {
                const auto& list = m_packages[index]->*linked;
                if (std::ranges::find(list, rule.get()) != list.end())
                    packages.append(QStringLiteral("PKG%1").arg(index + 1));
            }
            lineWhenSet(stream, "AFFECTEDPKGS", packages.join(u','));
            lineWhenSet(stream, "VERSIONMIN", rule->versionMin);
            lineWhenSet(stream, "VERSIONMAX", rule->versionMax);
            stream << u'\n';
        }
    };
    write("BLOCKING PRODUCT", m_blockingProducts, &PackageRecord::blockingProducts);
    write("REQUIRED PRODUCT", m_requiredProducts, &PackageRecord::requiredProducts);
}

void CInstallerConfig::WriteAutostarts(QTextStream& stream) const
{
    for (std::size_t index = 0; index < m_autostarts.size(); ++index) {
        const AutostartRecord& record = m_autostarts[index];
        stream << "[AUTOSTART" << (index + 1) << "]\n";
        line(stream, "COMPONENTGUID", record.componentCode);
        line(stream, "PRODUCTGUID", record.productCode);
        lineWhenSet(stream, "COMMANDLINE", record.commandLine);
        line(stream, "INCLUDEINREBOOT", record.includeInReboot ? "1" : "0");
        stream << u'\n';
    }
}

void CInstallerConfig::WriteTeasers(QTextStream& stream) const
{
    for (std::size_t index = 0; index < m_teasers.size(); ++index) {
        const TeaserRecord& record = m_teasers[index];
        stream << "[TEASER" << (index + 1) << "]\n";
        line(stream, "GRAPHICID", QString::number(record.graphicId));
        if (record.graphicIdRtl != 0)
            line(stream, "GRAPHICID_RTL", QString::number(record.graphicIdRtl));
        line(stream, "TEXTID", QString::number(record.textId));
        line(stream, "FONTID", QStringLiteral("FONT%1").arg(record.fontNumber));
        colorLine(stream, "FONTCOLOR", record.fontColor);
        stream << u'\n';
    }
}

void CInstallerConfig::WritePackages(QTextStream& stream) const
{
    for (std::size_t index = 0; index < m_packages.size(); ++index) {
        const PackageRecord& package = *m_packages[index];
        const bool external = package.kind == kExternalPackage;
        stream << "[PKG" << (index + 1) << "]\n";
        line(stream, "PACKAGENAME", package.packageName);
        if (const char* type = typeWord(package.packageType))
            line(stream, "PACKAGETYPE", type);
        line(stream, "PACKAGEDIRECTORY", package.packageDirectory);
        line(stream, "VERSION", package.version);
        line(stream, "BACKWARDCOMPATIBLETOVERSION", package.backwardCompatibleToVersion);
        lineWhenSet(stream, "UPGRADECODE", package.upgradeCode);
        lineWhenSet(stream, "PRODUCTGUID", package.productCode);
        lineWhenSet(stream, "LANGFILEPREFIX", package.langFilePrefix);
        lineWhenSet(stream, "ICONFILE", package.iconFile);
        lineWhenSet(stream, "PKGLANGUAGES", joined(package.languages));
        if (!external) {
            const char* modes[] = {"NO", "IF_SAME_VERSION", "ALWAYS"};
            line(stream, "UNINSTALLMODE", modes[std::clamp(package.uninstallMode, 0, 2)]);
        }
        if (package.requiredDiskSpace != 0)
            line(stream, "REQUIREDDISKSPACE", QString::number(package.requiredDiskSpace));
        for (const CustomAction& action : package.customActionsPre)
            line(stream, "CUSTOMACTIONPREPKG", action.command);
        for (const CustomAction& action : package.customActionsPost)
            line(stream, "CUSTOMACTIONPOSTPKG", action.command);
        if (package.targetSystem == 1 || package.targetSystem == 2)
            line(stream, "TARGETSYSTEM", package.targetSystem == 1 ? "32" : "64");
        lineWhenSet(stream, "TARGETOSS", osWords(package.targetOss));
        lineWhenSet(stream, "CUSTOMOPTIONS", package.customOptions);
        if (!external) {
            line(stream, "TRANSFORMSREQUIRED", package.transformsRequired ? "1" : "0");
            line(stream, "REPAIR", package.repair ? "1" : "0");
        }
        if (package.kind != kAddOnPackage && !external)
            line(stream, "FAILEDINSTALLATIONIGNORED",
                 package.failedInstallationIgnored ? "1" : "0");
        if (package.exeTimeout != 0 && package.packageType == kExeType)
            line(stream, "EXETIMEOUT", QString::number(package.exeTimeout / 1000));
        lineWhenSet(stream, "WAITFORWINDOW", package.waitForWindow);
        stream << u'\n';
    }
}

void CInstallerConfig::WriteVariants(QTextStream& stream) const
{
    for (std::size_t index = 0; index < m_packages.size(); ++index) {
        const PackageRecord& package = *m_packages[index];
        for (std::size_t number = 0; number < package.variants.size(); ++number) {
            const VariantRecord& variant = *package.variants[number];
            stream << "[VARIANT" << (index + 1) << u'-' << (number + 1) << "]\n";
            lineWhenSet(stream, "SELECTINGLANGUAGES", joined(variant.selectingLanguages));
            lineWhenSet(stream, "SELECTINGOSS", osWords(variant.selectingOss));
            lineWhenSet(stream, "VARIANTNAME", variant.variantName);
            if (const char* type = typeWord(variant.variantType))
                line(stream, "VARIANTTYPE", type);
            lineWhenSet(stream, "VARIANTDIRECTORY", variant.variantDirectory);
            if (variant.requiredDiskSpace)
                line(stream, "REQUIREDDISKSPACE", QString::number(*variant.requiredDiskSpace));
            if (variant.exeTimeout)
                line(stream, "EXETIMEOUT", QString::number(*variant.exeTimeout / 1000));
            if (variant.transformsRequired)
                line(stream, "TRANSFORMSREQUIRED", *variant.transformsRequired ? "1" : "0");
            stream << u'\n';
        }
    }
}

void CInstallerConfig::WriteInternal(QTextStream& stream) const
{
    if (!m_payload || m_payload->GetSourceFolder().isEmpty())
        return;
    stream << "[_INTERNAL]\n";
    line(stream, "_INSTALLSOURCE", m_payload->GetSourceFolder());
}

} // namespace installer
