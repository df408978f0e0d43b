#include "installer/config/installerconfig.h"
#include "installer/services/installermsi.h"

#include <QRegularExpression>

namespace installer {

void ParseVersion(const QString& text, int parts[4])
{
    for (int index = 0; index < 4; ++index)
        parts[index] = 0;
    const QStringList pieces = text.split(QRegularExpression(QStringLiteral("[^0-9]")));
    for (int index = 0; index < 4 && index < pieces.size(); ++index)
        parts[index] = pieces[index].left(9).toInt();
}

int CompareVersions(const QString& a, const QString& b)
{
    int left[4];
    int right[4];
    ParseVersion(a, left);
    ParseVersion(b, right);
    for (int index = 0; index < 4; ++index) {
        if (left[index] != right[index])
            return left[index] < right[index] ? -1 : 1;
    }
    return 0;
}

bool PackageHasLanguage(const PackageRecord* package, int language)
{
    return package && language != 0
           && std::ranges::find(package->languages, language) != package->languages.end();
}

int ChoosePackageLanguage(const PackageRecord* package, int lang1, int lang2, int lang3, int lang4)
{
    if (!package)
        return 0;
    for (const int language : {lang1, lang2, lang3, lang4}) {
        if (PackageHasLanguage(package, language))
            return language;
    }
    return package->languages.empty() ? 0 : package->languages.front();
}

std::uint8_t CInstallerMsi::DetectInstallMode(CInstallerConfig* config)
{
    PackageRecord* main = nullptr;
    if (!config || !config->GetPackage(config->GetMainPackageIndex(), main))
        return 0;
    std::vector<RelatedProduct> products;
    if (!GetRelatedProducts(main->upgradeCode, products))
        return 2;
    std::uint8_t mode = 2;
    for (const RelatedProduct& product : products) {
        const int order = CompareVersions(main->version, product.version);
        if (order < 0)
            mode = 1;
        else if (order > 0)
            mode = 2;
        else
            mode =
                product.productCode.compare(main->productCode, Qt::CaseInsensitive) == 0 ? 12 : 4;
    }
    return mode;
}

InstalledState CInstallerMsi::GetInstalledState(PackageRecord* package)
{
    std::vector<RelatedProduct> products;
    if (!package || !GetRelatedProducts(package->upgradeCode, products))
        return InstalledState::NotInstalled;
    const RelatedProduct& first = products.front();
    if (first.productCode.compare(package->productCode, Qt::CaseInsensitive) == 0)
        return InstalledState::ThisVersion;
    const int order = CompareVersions(package->version, first.version);
    if (order == 0)
        return InstalledState::ThisVersion;
    return order > 0 ? InstalledState::OlderVersion : InstalledState::NewerVersion;
}

void CInstallerMsi::UpdateInstalledStates(CInstallerConfig* config, bool resetStatus)
{
    if (!config)
        return;
    for (std::uint32_t index = 0; index < config->GetPackageCount(); ++index) {
        PackageRecord* package = nullptr;
        if (!config->GetPackage(int(index), package))
            continue;
        if (resetStatus)
            package->status = 0;
        package->installedState = GetInstalledState(package);
        if (!isToBeInstalled(package->installedState)) {
            package->status = 3;
            package->selected = false;
        }
    }
}

bool CInstallerMsi::UpdateStatuses(PackageRecord* package, CInstallerConfig* config)
{
    if (!config)
        return false;
    if (!package) {
        bool changed = false;
        for (std::uint32_t index = 0; index < config->GetPackageCount(); ++index) {
            PackageRecord* each = nullptr;
            if (config->GetPackage(int(index), each))
                changed = UpdateStatuses(each, config) || changed;
        }
        return changed;
    }
    bool changed = false;
    const auto set = [&changed](PackageRecord* q, int status) {
        changed = changed || q->status != status;
        q->status = status;
    };
    for (std::uint32_t index = 0; index < config->GetPackageCount(); ++index) {
        PackageRecord* q = nullptr;
        if (!config->GetPackage(int(index), q) || q->productCode == package->productCode)
            continue;
        const InstalledState state = GetInstalledState(q);
        QString name;
        QString version;
        if (!RequiredProductsPresent(q, config)) {
            set(q, 1);
        } else if (FindBlockingProduct(q, config, name, version) != 0
                   || PrerequisiteFailed(q, config)) {
            set(q, 2);
        } else if (state == InstalledState::NotInstalled) {
            set(q, 0);
        } else if (q->kind != kHiddenPackage) {
            q->status = isToBeInstalled(state) ? 0 : 3;
        } else if (state == InstalledState::NewerVersion) {
            std::vector<RelatedProduct> products;
            QString compatible;
            if (GetRelatedProducts(q->upgradeCode, products)
                && config->GetRegBackwardsCompatibleToVersion(products.front().productCode,
                                                              compatible)
                && CompareVersions(compatible, q->version) > 0)
                set(q, 2);
        }
    }
    return changed;
}

bool CInstallerMsi::RequiredProductsPresent(PackageRecord* package, CInstallerConfig* config)
{
    if (!package || !config)
        return true;
    PackageRecord* main = nullptr;
    config->GetPackage(config->GetMainPackageIndex(), main);
    for (const ProductRule* rule : package->requiredProducts) {
        bool satisfied = false;
        std::vector<RelatedProduct> products;
        if (GetRelatedProducts(rule->upgradeCode, products)) {
            const RelatedProduct& first = products.front();
            const bool aboveMin =
                rule->versionMin.isEmpty() || CompareVersions(first.version, rule->versionMin) >= 0;
            bool belowMax =
                rule->versionMax.isEmpty() || CompareVersions(first.version, rule->versionMax) <= 0;
            QString compatible;
            if (!belowMax
                && config->GetRegBackwardsCompatibleToVersion(first.productCode, compatible))
                belowMax = CompareVersions(compatible, rule->versionMax) <= 0;
            satisfied = aboveMin && belowMax;
        }
        // Otherwise the first package of the product that this run installs decides.
        if (!satisfied) {
            for (std::uint32_t index = 0; index < config->GetPackageCount(); ++index) {
                PackageRecord* p = nullptr;
                if (!config->GetPackage(int(index), p) || p->upgradeCode != rule->upgradeCode)
                    continue;
                const bool chosen =
                    p->selected || (p->kind == kHiddenPackage && p->status == 0 && package == main);
                if (!chosen)
                    continue;
                const bool aboveMin = rule->versionMin.isEmpty()
                                      || CompareVersions(p->version, rule->versionMin) >= 0;
                bool belowMax = rule->versionMax.isEmpty()
                                || CompareVersions(p->version, rule->versionMax) <= 0;
                if (!belowMax && !p->backwardCompatibleToVersion.isEmpty())
                    belowMax =
                        CompareVersions(p->backwardCompatibleToVersion, rule->versionMax) <= 0;
                satisfied = aboveMin && belowMax;
                break;
            }
        }
        if (!satisfied)
            return false;
    }
    return true;
}

int CInstallerMsi::FindBlockingProduct(PackageRecord* package, CInstallerConfig* config,
                                       QString& outName, QString& outVersion)
{
    if (!package || !config)
        return 0;
    for (const ProductRule* rule : package->blockingProducts) {
        if (rule->upgradeCode.isEmpty() || rule->upgradeCode == u"{}")
            continue;
        std::vector<RelatedProduct> products;
        if (GetRelatedProducts(rule->upgradeCode, products)) {
            const RelatedProduct& first = products.front();
            outName = first.name;
            outVersion = first.version;
            const bool belowMin =
                !rule->versionMin.isEmpty() && CompareVersions(first.version, rule->versionMin) < 0;
            const bool aboveMax =
                !rule->versionMax.isEmpty() && CompareVersions(first.version, rule->versionMax) > 0;
            return belowMin || aboveMax ? 2 : 1;
        }
        for (std::uint32_t index = 0; index < config->GetPackageCount(); ++index) {
            PackageRecord* p = nullptr;
            if (!config->GetPackage(int(index), p) || !p->selected
                || p->upgradeCode != rule->upgradeCode)
                continue;
            outName = p->packageName;
            outVersion = p->version;
            const bool hasMin = !rule->versionMin.isEmpty();
            const bool hasMax = !rule->versionMax.isEmpty();
            int result = 0;
            if (!hasMin && !hasMax)
                result = 1;
            else if (hasMin && !hasMax)
                result = CompareVersions(p->version, rule->versionMin) >= 0 ? 2 : 0;
            else if (!hasMin)
                result = CompareVersions(p->version, rule->versionMax) <= 0 ? 2 : 0;
            else if (CompareVersions(p->version, rule->versionMax) <= 0
                     || CompareVersions(p->version, rule->versionMin) >= 0)
                result = 2;
            if (result != 0)
                return result;
            break;
        }
    }
    return 0;
}

bool CInstallerMsi::PrerequisiteFailed(PackageRecord* package, CInstallerConfig* config)
{
    if (!package || !config || package->kind != kMainPackage)
        return false;
    for (std::uint32_t index = 0; index < config->GetPackageCount(); ++index) {
        PackageRecord* p = nullptr;
        if (config->GetPackage(int(index), p) && p->kind == kHiddenPackage
            && !p->failedInstallationIgnored && p->status != 0 && p->status != 3)
            return true;
    }
    return false;
}

bool CInstallerMsi::HasInstallablePackages(CInstallerConfig* config)
{
    if (!config || config->IsPayloadInPlace())
        return false;
    UpdateStatuses(nullptr, config);
    for (std::uint32_t index = 0; index < config->GetPackageCount(); ++index) {
        PackageRecord* p = nullptr;
        if (config->GetPackage(int(index), p) && p->kind != kHiddenPackage && p->status == 0)
            return true;
    }
    return false;
}

int CInstallerMsi::FilterBySystem(CInstallerConfig* config)
{
    if (!config)
        return 0;
    const bool wide = Is64BitWindows();
    const int os = GetOsInfo().osId;
    int removed = 0;
    for (std::uint32_t index = config->GetPackageCount(); index-- > 0;) {
        PackageRecord* p = nullptr;
        if (!config->GetPackage(int(index), p) || p->kind == kMainPackage)
            continue;
        bool keep = !((p->targetSystem == 1 && wide) || (p->targetSystem == 2 && !wide));
        if (keep && !p->targetOss.empty())
            keep = os != 0 && p->targetOss.contains(os);
        if (!keep) {
            config->RemovePackageAt(index, false);
            ++removed;
        }
    }
    return removed;
}

int CInstallerMsi::KeepUninstallSet(CInstallerConfig* config)
{
    if (!config)
        return 0;
    config->BackupPackages();
    int removed = 0;
    for (std::uint32_t index = config->GetPackageCount(); index-- > 0;) {
        PackageRecord* p = nullptr;
        if (!config->GetPackage(int(index), p) || p->kind == kMainPackage)
            continue;
        std::vector<RelatedProduct> products;
        const bool keep = p->kind == kHiddenPackage && p->uninstallMode == 2
                          && GetRelatedProducts(p->upgradeCode, products);
        if (!keep) {
            config->RemovePackageAt(index, true);
            ++removed;
        }
    }
    return removed;
}

int CInstallerMsi::KeepRepairSet(CInstallerConfig* config)
{
    if (!config)
        return 0;
    config->BackupPackages();
    int removed = 0;
    for (std::uint32_t index = config->GetPackageCount(); index-- > 0;) {
        PackageRecord* p = nullptr;
        if (!config->GetPackage(int(index), p) || p->kind == kMainPackage)
            continue;
        const bool drop = p->kind == kAddOnPackage || p->kind == kExternalPackage
                          || (p->kind == kHiddenPackage
                              && p->installedState != InstalledState::NotInstalled && !p->repair);
        if (drop) {
            config->RemovePackageAt(index, true);
            ++removed;
        }
    }
    return removed;
}

int CInstallerMsi::KeepSelectedPackages(CInstallerConfig* config)
{
    if (!config)
        return 0;
    config->BackupPackages();
    int removed = 0;
    for (std::uint32_t index = config->GetPackageCount(); index-- > 0;) {
        PackageRecord* p = nullptr;
        if (config->GetPackage(int(index), p) && !p->selected) {
            config->RemovePackageAt(index, true);
            ++removed;
        }
    }
    return removed;
}

int CInstallerMsi::GetPackageLanguage(const PackageRecord* package, int fallback) const
{
    return package && package->chosenLanguage > 0 ? package->chosenLanguage : fallback;
}

VariantRecord* CInstallerMsi::FindVariant(PackageRecord* package, int language)
{
    if (!package || package->variants.empty())
        return nullptr;
    const int used = GetPackageLanguage(package, language);
    const int os = GetOsInfo().osId;
    for (const auto& variant : package->variants) {
        const auto& languages = variant->selectingLanguages;
        const bool languageFits =
            languages.empty()
            || (used > 0 && std::ranges::find(languages, used) != languages.end());
        const bool systemFits =
            variant->selectingOss.empty() || (os != 0 && variant->selectingOss.contains(os));
        if (languageFits && systemFits && (!languages.empty() || !variant->selectingOss.empty()))
            return variant.get();
    }
    return nullptr;
}

int CInstallerMsi::GetRequiredDiskSpace(PackageRecord* package, int language)
{
    if (!package)
        return 0;
    const VariantRecord* variant = FindVariant(package, language);
    return variant && variant->requiredDiskSpace ? *variant->requiredDiskSpace
                                                 : package->requiredDiskSpace;
}

bool CInstallerMsi::IsTransformsRequired(PackageRecord* package, int language)
{
    if (!package)
        return false;
    const VariantRecord* variant = FindVariant(package, language);
    return variant && variant->transformsRequired ? *variant->transformsRequired
                                                  : package->transformsRequired;
}

int CInstallerMsi::GetExeTimeout(PackageRecord* package, int language)
{
    if (!package)
        return 600;
    const VariantRecord* variant = FindVariant(package, language);
    return variant && variant->exeTimeout ? *variant->exeTimeout : package->exeTimeout;
}

int CInstallerMsi::GetPackageType(PackageRecord* package, int language)
{
    if (!package)
        return 0;
    const VariantRecord* variant = FindVariant(package, language);
    return variant ? variant->variantType : package->packageType;
}

void CInstallerMsi::GetPackageFilePath(PackageRecord* package, int language, QString& path)
{
    if (!package)
        return;
    const VariantRecord* variant = FindVariant(package, language);
    path += QStringLiteral("Packages/") + package->packageDirectory + u'/';
    if (variant && !variant->variantDirectory.isEmpty())
        path += variant->variantDirectory;
    else
        path += QStringLiteral("Setup");
    path += u'/';
    path +=
        variant && !variant->variantName.isEmpty() ? variant->variantName : package->packageName;
}

} // namespace installer
