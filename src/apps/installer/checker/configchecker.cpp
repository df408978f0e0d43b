#include "installer/checker/configchecker.h"

#include "installer/config/configreader.h"
#include "installer/config/installerconfig.h"
#include "installer/config/records.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>

#include <map>
#include <set>

namespace installer {
namespace {

/// The checker's messages: %1 to %4 are the arguments.
const std::map<int, const char*> kMessages = {
    {2030, "Key %1 is missing in section %2."},
    {2031, "Key %1 in line %2 names no package or font: %3."},
    {2032, "Key %1 in line %2 is not known in section %3."},
    {2034, "Image %1 is missing in %2."},
    {2039, "Line %2 is no key and value: %1"},
    {2045, "Key %1 in line %2 has a value out of range: %3."},
    {2046, "MAINPACKAGE names package %1, which is missing."},
    {2047, "ADDONPACKAGES names package %1, which is missing."},
    {2048, "THIRDPARTYPACKAGES names package %1, which is missing."},
    {2049, "The default language %1 is not one of LANGUAGES."},
    {2050, "TEASERRECURRINGPERIOD is set, but there are fewer than two teasers."},
    {2051, "The blocking product %1 names package %2, which is missing."},
    {2052, "The required product %1 names package %2, which is missing."},
    {2053, "Package %1 (%2) is of type %3, but its name does not say so."},
    {2054, "Key %1 in line %2 has the value %3; allowed are %4."},
    {2055, "Language %1 of a variant of package %2 is not one of LANGUAGES."},
    {2056, "A variant of package %2 selects %1, which the package does not target."},
    {2058, "Variant %1 selects neither languages nor systems."},
    {2059, "Variant %1 names neither a file nor a folder."},
    {2060, "BACKWARDCOMPATIBLETOVERSION has no meaning in %1 (line %2)."},
    {2061, "UPGRADECODE has no meaning in %1 (line %2)."},
    {2062, "PRODUCTGUID has no meaning in %1 (line %2)."},
    {2063, "Third-party package %1 (%2) has no ICONFILE."},
    {2064, "PKGLANGUAGES has no meaning in %1 (line %2)."},
    {2065, "UNINSTALLMODE has no meaning in %1 (line %2)."},
    {2066, "TEASERSHOWTYPE is set, but there are fewer than two teasers."},
    {2067, "TRANSFORMSREQUIRED has no meaning in %1 (line %2)."},
    {2068, "REPAIR has no meaning for package %1 (line %2)."},
    {2069, "FAILEDINSTALLATIONIGNORED has no meaning for package %1 (line %2)."},
    {2070, "EXETIMEOUT has no meaning in %1 (line %2)."},
    {2071, "WAITFORWINDOW has no meaning in %1 (line %2)."},
    {2072, "The %1 variant file %2 does not say its type."},
    {2073, "The variant file %2 does not say the type of its package (%1)."},
    {2074, "%1 is not used: the variant needs no transforms."},
    {2080,
     "FONT in line %2 of section %3 is kept for writing only: the FONT sections give the fonts."},
    {2082, "The face name in %1 (line %2) is too long: %3."},
    {2084, "No FONT section serves language %1."},
    {2085, "More than one FONT section serves language %1."},
    {2086, "Teaser %1 names %2, which is no FONT section."},
    {2087, "FONT section %1 serves language %2, which is not one of LANGUAGES."},
    {2088, "More than one FONT section serves every language."},
    {2089, "%1 %2 is listed twice in %3."},
};

QString label(const char* kind, int first, int second)
{
    QString text = QLatin1String(kind);
    if (first != 0) {
        text += QString::number(first);
        if (second != 0)
            text += u'-' + QString::number(second);
    }
    return text;
}

bool isReference(const QString& value, const QString& prefix)
{
    static const QRegularExpression digits(QStringLiteral("^\\d+$"));
    return value.startsWith(prefix, Qt::CaseInsensitive)
           && digits.match(value.mid(prefix.size())).hasMatch();
}

} // namespace

void CConfigReport::Report(int level, int message, const QString& a1, const QString& a2,
                           const QString& a3, const QString& a4)
{
    const auto found = kMessages.find(message);
    if (found == kMessages.end())
        return;
    QString text = QString::fromLatin1(found->second);
    const QString arguments[] = {a1, a2, a3, a4};
    QString filled;
    for (qsizetype index = 0; index < text.size(); ++index) {
        if (text[index] == u'%' && index + 1 < text.size() && text[index + 1] >= u'1'
            && text[index + 1] <= u'4') {
            filled += arguments[text[index + 1].unicode() - u'1']; // inserted as it is, once
            ++index;
        } else {
            filled += text[index];
        }
    }
    QString prefix;
    if (level == 1) {
        prefix = QStringLiteral("WARNING: ");
        ++m_warnings;
    } else if (level == 2 || level == 3) {
        prefix = QStringLiteral("ERROR: ");
        ++m_errors;
    }
    std::fprintf(m_stream, "%s%s\n", qPrintable(prefix), qPrintable(filled));
}

CConfigChecker::CConfigChecker(CConfigReport& report, QString baseFolder)
    : m_report(report)
    , m_baseFolder(std::move(baseFolder))
{}

bool CConfigChecker::OnBadLine(const QString& line, std::uint32_t lineNumber)
{
    m_report.Report(1, 2039, line, QString::number(lineNumber));
    return false;
}

bool CConfigChecker::OnUnknownKey(const QString& key, const QString& section,
                                  std::uint32_t lineNumber)
{
    m_report.Report(1, key == u"FONT" ? 2080 : 2032, key, QString::number(lineNumber), section);
    return false;
}

bool CConfigChecker::OnInvalidValue(const QString& key, std::uint32_t lineNumber,
                                    const QString& value)
{
    m_report.Report(2, 2045, key, QString::number(lineNumber), value);
    return false;
}

bool CConfigChecker::CheckNumber(const QString& key, const QString& value, std::uint32_t lineNumber,
                                 const ValueContext& context)
{
    static const QRegularExpression digits(QStringLiteral("^\\d+$"));
    if (!digits.match(value).hasMatch()) {
        m_report.Report(1, 2039, value, QString::number(lineNumber));
        return false;
    }
    return CheckValue(key, value, lineNumber, context);
}

bool CConfigChecker::CheckValue(const QString& key, const QString& value, std::uint32_t lineNumber,
                                const ValueContext& context)
{
    const QString line = QString::number(lineNumber);
    const PackageRecord* package = context.package;
    const VariantRecord* variant = context.variant;
    const int kind = package ? package->kind : 0;
    const QString section = context.section == kVariantSection
                                ? label("VARIANT", context.first, context.second)
                                : label("PKG", context.first, 0);
    const auto breach = [&](int level, int message, const QString& a1, const QString& a2 = {},
                            const QString& a3 = {}, const QString& a4 = {}) {
        m_report.Report(level, message, a1, a2, a3, a4);
        return false;
    };
    if (key == u"GRAPHICID" || key == u"GRAPHICID_RTL") {
        const int number = value.toInt();
        return number >= 10000 && number <= 11000 ? true : breach(2, 2045, key, line, value);
    }
    if (key == u"ADDONPACKAGES" || key == u"THIRDPARTYPACKAGES" || key == u"MAINPACKAGE")
        return isReference(value.trimmed(), "PKG") ? true : breach(3, 2031, key, line, value);
    if (key == u"FONTID")
        return isReference(value, "FONT") ? true : breach(3, 2031, key, line, value);
    if (key == u"TEASERSHOWTYPE") {
        m_showTypeSeen = true;
        return value == u"RECURRING" || value == u"ONCE"
                   ? true
                   : breach(2, 2054, key, line, value, "RECURRING, ONCE");
    }
    if (key == u"TEASERRECURRINGPERIOD")
        return value.toInt() > 0 ? true : breach(2, 2045, key, line, value);
    if (key == u"PACKAGETYPE" || key == u"VARIANTTYPE")
        return value == u"EXE" || value == u"MSI" ? true
                                                  : breach(2, 2054, key, line, value, "MSI, EXE");
    if (key == u"UNINSTALLMODE") {
        if (kind == kAddOnPackage || kind == kExternalPackage)
            breach(1, 2065, section, line);
        return value == u"ALWAYS" || value == u"NO" || value == u"IF_SAME_VERSION"
                   ? true
                   : breach(2, 2054, key, line, value, "ALWAYS, IF_SAME_VERSION, NO");
    }
    if (key == u"TYPEFACENAME")
        return value.size() >= 1 && value.size() <= 32 ? true
                                                       : breach(2, 2082, "FONT", line, value);
    if (!package && !variant)
        return true;
    const std::map<QString, std::pair<bool, int>> packageOnly = {
        {"PKGLANGUAGES", {kind != kAddOnPackage, 2064}},
        {"BACKWARDCOMPATIBLETOVERSION", {kind == kExternalPackage, 2060}},
        {"UPGRADECODE", {kind == kExternalPackage, 2061}},
        {"PRODUCTGUID", {kind == kExternalPackage, 2062}},
    };
    if (const auto rule = packageOnly.find(key); rule != packageOnly.end() && package)
        return rule->second.first ? breach(1, rule->second.second, section, line) : true;
    if (key == u"REPAIR" && package)
        return kind == kAddOnPackage || kind == kExternalPackage
                   ? breach(1, 2068, package->packageName, line)
                   : true;
    if (key == u"FAILEDINSTALLATIONIGNORED" && package)
        return kind != kHiddenPackage ? breach(1, 2069, package->packageName, line) : true;
    if (key == u"TRANSFORMSREQUIRED") {
        const bool fits =
            package ? package->packageType == kMsiType : variant->variantType != kExeType;
        return fits ? true : breach(1, 2067, section, line);
    }
    if (key == u"EXETIMEOUT") {
        const bool fits =
            package ? package->packageType == kExeType : variant->variantType != kMsiType;
        return fits ? true : breach(1, 2070, section, line);
    }
    if (key == u"WAITFORWINDOW") {
        const bool fits = package ? kind == kExternalPackage && package->packageType == kExeType
                                  : variant->variantType != kMsiType;
        return fits ? true : breach(1, 2071, section, line);
    }
    return true;
}

bool CConfigChecker::required(bool present, const QString& key, const QString& section)
{
    if (!present)
        m_report.Report(2, 2030, key, section);
    return present;
}

bool CConfigChecker::CheckSection(const CInstallerConfig& config)
{
    bool valid = required(!config.GetConfigFileVersion().isEmpty(), "CONFIGFILEVERSION", "GENERAL");
    valid =
        required(!config.GetTargetFolderSetting().isEmpty(), "TARGETFOLDER", "GENERAL") && valid;
    valid = required(!config.GetManufacturer().isEmpty(), "MANUFACTURER", "GENERAL") && valid;
    const QString silent = config.GetSilentMode();
    if (silent.isEmpty() || silent.contains(u'L')) {
        valid =
            required(!config.GetEulaFilePrefix().isEmpty(), "EULAFILEPREFIX", "GENERAL") && valid;
        valid =
            required(!config.GetEulaFileFormat().isEmpty(), "EULAFILEFORMAT", "GENERAL") && valid;
    }
    valid = required(config.GetMainPackageNumber() != -1, "MAINPACKAGE", "GENERAL") && valid;
    return required(config.GetLanguageCount() > 0, "LANGUAGES", "GENERAL") && valid;
}

bool CConfigChecker::CheckSection(const WebUpdateRecord& record)
{
    const bool file = required(!record.fileName.isEmpty(), "FILENAME", "WEB UPDATE");
    return required(!record.server.isEmpty(), "SERVER", "WEB UPDATE") && file;
}

bool CConfigChecker::CheckSection(const ProductRule& rule, bool blocking)
{
    const QString section = blocking ? "BLOCKING PRODUCT" : "REQUIRED PRODUCT";
    const bool code = required(!rule.upgradeCode.isEmpty(), "UPGRADECODE", section);
    return blocking ? code : required(!rule.versionMax.isEmpty(), "VERSIONMAX", section) && code;
}

bool CConfigChecker::CheckSection(const AutostartRecord& record)
{
    const bool component = required(!record.componentCode.isEmpty(), "COMPONENTGUID", "AUTOSTART");
    return required(!record.productCode.isEmpty(), "PRODUCTGUID", "AUTOSTART") && component;
}

bool CConfigChecker::CheckSection(const TeaserRecord& record)
{
    bool valid = required(record.graphicId != -1, "GRAPHICID", "TEASER");
    valid = required(record.textId != -1, "TEXTID", "TEASER") && valid;
    return required(record.fontColorGiven, "FONTCOLOR", "TEASER") && valid;
}

bool CConfigChecker::CheckSection(const PackageRecord& package, int number)
{
    const QString section = label("PKG", number, 0);
    bool valid = required(!package.packageName.isEmpty(), "PACKAGENAME", section);
    valid = required(!package.packageDirectory.isEmpty(), "PACKAGEDIRECTORY", section) && valid;
    valid = required(!package.version.isEmpty(), "VERSION", section) && valid;
    valid = required(package.packageType != kOtherType, "PACKAGETYPE", section) && valid;
    valid = required(package.requiredDiskSpace != -1, "REQUIREDDISKSPACE", section) && valid;
    if (package.kind == kMainPackage || package.kind == kHiddenPackage)
        valid = required(package.uninstallModeGiven, "UNINSTALLMODE", section) && valid;
    if (package.kind != kExternalPackage) {
        valid = required(!package.backwardCompatibleToVersion.isEmpty(),
                         "BACKWARDCOMPATIBLETOVERSION", section)
                && valid;
        valid = required(!package.upgradeCode.isEmpty(), "UPGRADECODE", section) && valid;
        valid = required(!package.productCode.isEmpty(), "PRODUCTGUID", section) && valid;
    } else if (package.iconFile.isEmpty()) {
        m_report.Report(1, 2063, package.packageName, section);
    }
    if (package.packageType == kMsiType && !package.packageName.contains(".msi"))
        m_report.Report(1, 2053, package.packageName, section, "MSI");
    if (package.packageType == kExeType && !package.packageName.contains(".exe"))
        m_report.Report(1, 2053, package.packageName, section, "EXE");
    return valid;
}

bool CConfigChecker::CheckSection(const VariantRecord& variant, int package, int number)
{
    const QString section = label("VARIANT", package, number);
    bool valid = true;
    if (variant.selectingLanguages.empty() && variant.selectingOss.empty()) {
        m_report.Report(2, 2058, section);
        valid = false;
    }
    if (variant.variantName.isEmpty() && variant.variantDirectory.isEmpty()) {
        m_report.Report(2, 2059, section);
        valid = false;
    }
    return valid;
}

bool CConfigChecker::CheckSection(const FontRecord& font)
{
    return required(!font.typefaceName.isEmpty(), "TYPEFACENAME", "FONT");
}

bool CConfigChecker::CheckSection(const OsSupportRecord& record)
{
    const bool os = required(record.targetOs != 0, "TARGETOS", "OSSUPPORT");
    return required(record.targetSystem != 0, "TARGETSYSTEM", "OSSUPPORT") && os;
}

bool CConfigChecker::CheckConfiguration(const CInstallerConfig& config)
{
    const std::vector<int>& languages = config.GetLanguages();
    const auto offered = [&languages](int language) {
        return std::ranges::find(languages, language) != languages.end();
    };
    bool valid = true;
    if (config.GetMainPackageNumber() > 0) { // it is 0 once its section was read
        m_report.Report(2, 2046, QString::number(config.GetMainPackageNumber()));
        valid = false;
    }
    std::set<int> packages;
    for (std::uint32_t index = 0; index < config.GetPackageCount(); ++index) {
        PackageRecord* package = nullptr;
        if (config.GetPackage(int(index), package))
            packages.insert(package->number);
    }
    const auto reportMissing = [&](const std::vector<int>& numbers, int message) {
        for (const int number : numbers) {
            if (!packages.contains(number)) {
                m_report.Report(2, message, QString::number(number));
                valid = false;
            }
        }
    };
    reportMissing(config.GetAddOnNumbers(), 2047);
    reportMissing(config.GetThirdPartyNumbers(), 2048);
    if (config.GetDefaultLanguage() != 0 && !offered(config.GetDefaultLanguage()))
        m_report.Report(1, 2049, QString::number(config.GetDefaultLanguage()));
    if (config.GetTeaserCount() < 2) {
        if (config.GetTeaserRecurringPeriod() != 0)
            m_report.Report(1, 2050);
        if (m_showTypeSeen)
            m_report.Report(1, 2066);
    }
    const auto& fonts = config.GetFonts();
    for (std::size_t index = 0; index < fonts.size(); ++index) {
        for (const int language : fonts[index]->languages) {
            if (!offered(language))
                m_report.Report(1, 2087, QString::number(index + 1), QString::number(language));
        }
    }
    std::set<std::pair<int, int>> systems;
    for (std::uint32_t index = 0; index < config.GetOsSupportCount(); ++index) {
        OsSupportRecord record;
        config.GetOsSupport(index, record);
        const int width = record.targetOs == 1 ? 0 : record.targetSystem; // WIN2000 counts once
        if (!systems.insert({record.targetOs, width}).second) {
            m_report.Report(2, 2089, OsName(record.targetOs),
                            record.targetSystem == 1 ? "32" : "64", "OSSUPPORT");
            valid = false;
        }
    }
    const auto forAll =
        std::ranges::count_if(fonts, [](const auto& font) { return font->languages.empty(); });
    if (forAll >= 2) {
        m_report.Report(2, 2088);
        valid = false;
    } else {
        for (const int language : languages) {
            const auto serving = std::ranges::count_if(fonts, [language](const auto& font) {
                return std::ranges::find(font->languages, language) != font->languages.end();
            });
            if (forAll == 0 && serving == 0) {
                m_report.Report(2, 2084, QString::number(language));
                valid = false;
            } else if (serving > 1) {
                m_report.Report(2, 2085, QString::number(language));
                valid = false;
            }
        }
    }
    for (std::uint32_t index = 0; index < config.GetTeaserCount(); ++index) {
        TeaserRecord teaser;
        config.GetTeaser(index, teaser);
        if (teaser.fontNumber < 1 || std::size_t(teaser.fontNumber) > fonts.size()) {
            m_report.Report(2, 2086, QString::number(index + 1),
                            QStringLiteral("FONT%1").arg(teaser.fontNumber));
            valid = false;
        }
    }
    for (const auto& [links, message] : {std::pair{&config.GetBlockingLinks(), 2051},
                                         std::pair{&config.GetRequiredLinks(), 2052}}) {
        for (const auto& [rule, numbers] : *links) {
            for (const int number : numbers) {
                if (number != -1 && !packages.contains(number)) {
                    m_report.Report(2, message, rule->upgradeCode, QString::number(number));
                    valid = false;
                }
            }
        }
    }
    for (std::uint32_t index = 0; index < config.GetPackageCount(); ++index) {
        PackageRecord* package = nullptr;
        if (config.GetPackage(int(index), package))
            valid = CheckVariantsOf(*package, languages) && valid;
    }
    return valid;
}

bool CConfigChecker::CheckVariantsOf(const PackageRecord& package,
                                     const std::vector<int>& languages)
{
    bool valid = true;
    for (const auto& variant : package.variants) {
        for (const int language : variant->selectingLanguages) {
            if (std::ranges::find(languages, language) == languages.end()) {
                m_report.Report(2, 2055, QString::number(language), package.packageName);
                valid = false;
            }
        }
        if (!package.targetOss.empty()) {
            for (const int os : variant->selectingOss) {
                if (!package.targetOss.contains(os)) {
                    m_report.Report(2, 2056, OsName(os), package.packageName);
                    valid = false;
                }
            }
        }
        const QString file =
            variant->variantName.isEmpty() ? package.packageName : variant->variantName;
        const int type =
            variant->variantType != kOtherType ? variant->variantType : package.packageType;
        const QString extension =
            type == kMsiType ? ".msi" : (type == kExeType ? ".exe" : QString());
        if (!extension.isEmpty() && !file.contains(extension)) {
            const bool typed = variant->variantType != kOtherType;
            if (typed || !variant->variantName.isEmpty())
                m_report.Report(1, typed ? 2072 : 2073, type == kMsiType ? "MSI" : "EXE", file);
        }
        const bool transforms = variant->transformsRequired.value_or(package.transformsRequired);
        if (!variant->variantDirectory.isEmpty() && !transforms) {
            const QString folder = m_baseFolder + QStringLiteral("Packages/")
                                   + package.packageDirectory + u'/' + variant->variantDirectory
                                   + u'/';
            for (const QString& transform :
                 QDir(folder).entryList({QStringLiteral("*.mst")}, QDir::Files))
                m_report.Report(1, 2074, transform);
        }
    }
    return valid;
}

bool CConfigChecker::CheckImageFile(const QString& folder, const QString& file)
{
    const QString path = m_baseFolder + QString(folder).replace(u'\\', u'/') + file;
    if (QFileInfo(path).isFile())
        return true;
    m_report.Report(2, 2034, file, QFileInfo(path).path());
    return false;
}

} // namespace installer
