#include "installer/config/installerconfig.h"

#include "installer/services/installermsi.h"

#include "styleapi/fonts.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QGuiApplication>
#include <QPalette>

namespace installer {
namespace {

/// The desktop's colour of disabled text; without a desktop, the grey that the installer's skin
/// was drawn against.
ColorRef systemGrayText()
{
    constexpr ColorRef kSkinGrey = 0x6D6D6D;
    if (!qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
        return kSkinGrey;
    const QColor colour = QGuiApplication::palette().color(QPalette::Disabled, QPalette::Text);
    return ColorRef(colour.red()) | ColorRef(colour.green()) << 8 | ColorRef(colour.blue()) << 16;
}

} // namespace

CInstallerConfig::CInstallerConfig(CInstallerPayload* payload)
    : m_payload(payload)
    , m_dimmedTextColor(systemGrayText())
{}

CInstallerConfig::~CInstallerConfig() = default;

QString CInstallerConfig::ownFolder() const
{
    if (m_ownFolder.isEmpty())
        m_ownFolder = QCoreApplication::applicationDirPath() + u'/';
    return m_ownFolder;
}

QString CInstallerConfig::GetTargetFolderSetting(bool* fromCommandLine) const
{
    if (fromCommandLine)
        *fromCommandLine = m_targetFromCommandLine;
    return m_targetFolder;
}

bool CInstallerConfig::GetCommandLineLanguage(int& language) const
{
    if (m_commandLineLanguage == -1)
        return false;
    language = m_commandLineLanguage;
    return true;
}

bool CInstallerConfig::GetNextLanguage(std::uint32_t& index, int& language) const
{
    if (index >= m_languages.size())
        return false;
    language = m_languages[index++];
    return true;
}

bool CInstallerConfig::GetCustomActionPre(std::uint32_t index, CustomAction& out) const
{
    if (index >= m_customActionsPre.size())
        return false;
    out = m_customActionsPre[index];
    return true;
}

bool CInstallerConfig::GetCustomActionPost(std::uint32_t index, CustomAction& out) const
{
    if (index >= m_customActionsPost.size())
        return false;
    out = m_customActionsPost[index];
    return true;
}

bool CInstallerConfig::GetPackage(int index, PackageRecord*& package) const
{
    if (index == -1) {
        package = m_externalMainPackage;
        return package != nullptr;
    }
    if (index < 0 || std::size_t(index) >= m_packages.size())
        return false;
    package = m_packages[std::size_t(index)];
    return package != nullptr;
}

int CInstallerConfig::GetMainPackageIndex() const
{
    for (std::size_t index = 0; index < m_packages.size(); ++index) {
        if (m_packages[index]->kind == kMainPackage) {
            if (index > 0)
                return int(index);
            break;
        }
    }
    return m_externalMainPackage ? -1 : 0;
}

int CInstallerConfig::IndexOf(const PackageRecord* package) const
{
    const auto found = std::ranges::find(m_packages, package);
    return found == m_packages.end() ? -1 : int(found - m_packages.begin());
}

bool CInstallerConfig::FindPackage(const QString& name, PackageRecord*& package) const
{
    for (PackageRecord* candidate : m_packages) {
        if (candidate->packageName == name || candidate->productCode == name) {
            package = candidate;
            return true;
        }
    }
    return false;
}

bool CInstallerConfig::FindMatchingPackage(const QString& productCode, const QString& upgradeCode,
                                           const QString& directory, PackageRecord*& package) const
{
    for (PackageRecord* candidate : m_packages) {
        if ((!productCode.isEmpty() && candidate->productCode == productCode)
            || (!upgradeCode.isEmpty() && candidate->upgradeCode == upgradeCode)
            || (!directory.isEmpty() && candidate->packageDirectory == directory)) {
            package = candidate;
            return true;
        }
    }
    return false;
}

std::uint32_t CInstallerConfig::CountPackagesOfKind(int kind, int otherKind) const
{
    std::vector<int> indices;
    CollectPackagesOfKind(indices, kind, otherKind);
    return std::uint32_t(indices.size());
}

void CInstallerConfig::CollectPackagesOfKind(std::vector<int>& indices, int kind,
                                             int otherKind) const
{
    for (std::size_t index = 0; index < m_packages.size(); ++index) {
        const int packageKind = m_packages[index]->kind;
        if (packageKind == kind || (otherKind != 0 && packageKind == otherKind))
            indices.push_back(int(index));
    }
}

bool CInstallerConfig::RemovePackageAt(std::uint32_t index, bool keepRecord)
{
    if (index >= m_packages.size())
        return false;
    PackageRecord* package = m_packages[index];
    m_packages.erase(m_packages.begin() + index);
    if (package->kind == kMainPackage) {
        m_externalMainPackage = package;
        return true;
    }
    if (!keepRecord)
        DestroyPackage(package);
    return true;
}

bool CInstallerConfig::RemovePackage(PackageRecord* package, bool keepRecord)
{
    const int index = IndexOf(package);
    return index >= 0 && RemovePackageAt(std::uint32_t(index), keepRecord);
}

bool CInstallerConfig::ExcludePackage(const QString& name, bool keepRecord)
{
    PackageRecord* package = nullptr;
    if (!FindPackage(name, package))
        return false;
    PackageRecord* main = nullptr;
    if (GetPackage(GetMainPackageIndex(), main) && main == package)
        return true;
    RemovePackage(package, keepRecord);
    return true;
}

void CInstallerConfig::SelectHiddenPackages(bool selectedValue, bool modifySequence)
{
    for (PackageRecord* package : m_packages) {
        if (package->kind != kHiddenPackage)
            continue;
        if (!selectedValue && modifySequence)
            package->selected = package->status == 0;
        else
            package->selected = selectedValue;
    }
}

std::uint32_t CInstallerConfig::GetTotalRequiredDiskSpace(CInstallerMsi* services, int language)
{
    if (m_requiredSpaceKnown)
        return m_requiredSpaceCache;
    long long sum = 0;
    for (PackageRecord* package : m_packages) {
        if (!isToBeInstalled(package->installedState))
            continue;
        const int space = services ? services->GetRequiredDiskSpace(package, language)
                                   : package->requiredDiskSpace;
        // A package that names no space needs none; counting it as -1 would wrap the sum.
        sum += std::max(space, 0);
    }
    m_requiredSpaceCache =
        std::uint32_t(std::min<long long>(sum, std::numeric_limits<std::uint32_t>::max()));
    m_requiredSpaceKnown = true;
    return m_requiredSpaceCache;
}

void CInstallerConfig::DestroyPackage(PackageRecord* package)
{
    if (IndexOf(package) >= 0 || package == m_externalMainPackage
        || std::ranges::find(m_packageBackup, package) != m_packageBackup.end())
        return;
    std::erase_if(m_records, [package](const auto& record) { return record.get() == package; });
}

void CInstallerConfig::AdoptPackage(std::unique_ptr<PackageRecord> package)
{
    m_packages.push_back(package.get());
    m_records.push_back(std::move(package));
}

std::unique_ptr<PackageRecord> CInstallerConfig::ReleasePackage(PackageRecord* package)
{
    std::erase(m_packages, package);
    std::erase(m_packageBackup, package);
    const auto found = std::ranges::find_if(
        m_records, [package](const auto& record) { return record.get() == package; });
    if (found == m_records.end())
        return nullptr;
    std::unique_ptr<PackageRecord> released = std::move(*found);
    m_records.erase(found);
    return released;
}

bool CInstallerConfig::GetAutostart(std::uint32_t index, AutostartRecord& out) const
{
    if (index >= m_autostarts.size())
        return false;
    out = m_autostarts[index];
    return true;
}

bool CInstallerConfig::GetTeaser(std::uint32_t index, TeaserRecord& out) const
{
    if (index >= m_teasers.size())
        return false;
    out = m_teasers[index];
    return true;
}

bool CInstallerConfig::GetOsSupport(std::uint32_t index, OsSupportRecord& out) const
{
    if (index >= m_osSupport.size())
        return false;
    out = m_osSupport[index];
    return true;
}

bool CInstallerConfig::GetWebUpdate(WebUpdateRecord& out) const
{
    out = m_webUpdate;
    return !m_webUpdate.server.isEmpty() && !m_webUpdate.fileName.isEmpty();
}

bool CInstallerConfig::FindFont(FontRecord& out, int fontNumber, int language, bool strict) const
{
    out = FontRecord();
    out.typefaceName.clear();
    out.fileName.clear();
    const auto serves = [language](const FontRecord& font) {
        return std::ranges::find(font.languages, language) != font.languages.end();
    };
    const FontRecord* found = nullptr;
    if (fontNumber != 0 && fontNumber != -1) {
        if (fontNumber >= 1 && std::size_t(fontNumber) <= m_fonts.size()) {
            const FontRecord& font = *m_fonts[std::size_t(fontNumber - 1)];
            if (language == 0 || serves(font))
                found = &font;
        }
        if (!found && strict)
            return false;
    }
    if (!found && language != 0) {
        for (const auto& font : m_fonts) {
            if (serves(*font)) {
                found = font.get();
                break;
            }
        }
        if (!found && strict)
            return false;
    }
    if (!found) {
        for (const auto& font : m_fonts) {
            if (font->languages.empty()) {
                found = font.get();
                break;
            }
        }
        if (!found && strict)
            return false;
    }
    if (found) {
        out = *found;
        return true;
    }
    // The suite's text face stands for the desktop's message font, in the sizes of the defaults.
    out.typefaceName = QString::fromLatin1(styleapi::kTextFamily);
    return false;
}

bool CInstallerConfig::GetFontForLanguage(FontRecord& out, int language) const
{
    return FindFont(out, 0, language, false);
}

} // namespace installer
