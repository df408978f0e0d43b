/*
 * Loads the configuration through the payload, merges a second one into it and writes the result
 * to the cache folder of the main product. Read drives it all: Parse fills this object,
 * ReadMergeFile fills a temporary one, and MergePackages moves packages, their product rules and
 * autostarts across. m_packages holds plain pointers to records that are owned elsewhere, so a
 * package that changes its configuration needs its owner moved as well. BackupPackages and
 * RestorePackages copy such pointers, not records.
 */
#include "installer/config/installerconfig.h"
#include "installer/config/linereader.h"
#include "installer/payload/installerpayload.h"
#include "installer/services/installermsi.h"

#include <QDir>
#include <QFileInfo>

namespace installer {
namespace {

const QString kConfigurationFile = QStringLiteral("Configuration.icf");
const QString kInstallerFolder = QStringLiteral("Installer\\");

} // namespace

bool CInstallerConfig::IsPayloadInPlace() const
{
    return m_payload && m_payload->IsInPlace();
}

bool CInstallerConfig::MergeFileExists() const
{
    return !m_mergeFile.isEmpty() && QFileInfo(m_mergeFile).isFile();
}

bool CInstallerConfig::GetMergeFile(QString& out) const
{
    out = m_mergeFile;
    return !m_mergeFile.isEmpty();
}

// Once the main package is known, dataFolder becomes the cache folder: C:/Data and the code {A}
// give C:/Data/{A}/. If the first read fails or there is no main package with a product code, it
// stays unchanged, though in the second case the parsed values are already in this object.
bool CInstallerConfig::Read(QString& dataFolder)
{
    QByteArray bytes;
    if (!m_payload
        || m_payload->ReadFile(kConfigurationFile, kInstallerFolder, bytes, false) != kPayloadDone)
        return false;
    CLineReader reader(bytes);
    Parse(reader);

    bool recordSource = false;
    if (!m_payload->IsOpen() && !m_payload->IsInPlace()) {
        // Set before the merge, since TakeInstallSource puts the source folder of the merge file
        // in its place, and WriteInternal runs after both.
        m_payload->SetSourceFolder(ownFolder());
        recordSource = true;
    }
    QString mergeFile;
    const bool merged = MergeFileExists() && GetMergeFile(mergeFile) && ReadMergeFile(mergeFile);

    PackageRecord* main = nullptr;
    if (!GetPackage(GetMainPackageIndex(), main) || main->productCode.isEmpty())
        return false;
    QString cache = dataFolder;
    if (!cache.endsWith(u'/'))
        cache += u'/';
    cache += main->productCode + u'/';
    dataFolder = cache;
    CInstallerPayload::CreateFolder(cache);
    m_payload->SetUnpackFolder(cache);

    if (!m_payload->IsOpen()) {
        for (const char* folder :
             {"Packages", "Installer", "Installer/Graphic", "Installer/Language", "Installer/Eula",
              "Installer/CommonCustomActions"})
            QDir().mkpath(cache + QLatin1String(folder));
    }
    QByteArray copy;
    const bool readAgain =
        m_payload->ReadFile(kConfigurationFile, kInstallerFolder, copy, recordSource)
        == kPayloadDone;
    if (!m_payload->IsInPlace())
        m_payload->ExtractFile(kConfigurationFile, kInstallerFolder, true);
    if (recordSource) {
        QString text;
        QTextStream stream(&text);
        stream << "\n//These are automatically generated internal settings.\n";
        WriteInternal(stream);
        stream.flush();
        m_payload->AppendTextFile(kConfigurationFile, kInstallerFolder, text);
    }
    if (merged) {
        QString text;
        QTextStream stream(&text);
        stream << "//This is automatically generated configuration file.\n"
                  "//It is merged from two separate configuration files.\n";
        WriteAll(stream);
        stream.flush();
        m_payload->WriteTextFile(kConfigurationFile, kInstallerFolder, text);
    }
    return readAgain;
}

bool CInstallerConfig::ReadMergeFile(const QString& path)
{
    if (path.isEmpty() || !QFileInfo(path).isFile())
        return false;
    CInstallerPayload payload(QStringLiteral("/nonexistent"));
    QByteArray bytes;
    const QFileInfo file(path);
    if (payload.ReadFile(file.fileName(), file.absolutePath() + u'/', bytes, false) != kPayloadDone)
        return false;
    // other keeps a pointer to the local payload and is declared after it, so it is destroyed
    // first. An _INTERNAL section in the merge file sets the source folder of that payload, which
    // TakeInstallSource then reads.
    CInstallerConfig other(&payload);
    CLineReader reader(bytes);
    other.Parse(reader);
    MergePackages(other);
    TakeInstallSource(other);
    return true;
}

bool CInstallerConfig::MergePackages(CInstallerConfig& other)
{
    bool allAdded = true;
    // A copy, because ReleasePackage may change the list of other during the loop.
    const std::deque<PackageRecord*> candidates = other.m_packages;
    for (PackageRecord* package : candidates) {
        // Main and hidden packages of the merge file are left behind, together with rules and
        // autostarts that belong to no moved package.
        if (package->kind != kAddOnPackage && package->kind != kExternalPackage)
            continue;
        bool added = false;
        allAdded = AddMergedPackage(package, added) && allAdded;
        if (!added)
            continue;
        MoveReferencedRules(package->requiredProducts, m_requiredProducts,
                            other.m_requiredProducts);
        MoveReferencedRules(package->blockingProducts, m_blockingProducts,
                            other.m_blockingProducts);
        MoveAutostarts(*package, other);
        // other ends with ReadMergeFile, so without this step m_packages would point to a record
        // that no longer exists.
        m_records.push_back(other.ReleasePackage(package));
    }
    return allAdded;
}

/// The package goes to the end of the list, unless one of the same identity is there at the same
/// or a higher version. The caller moves the record over.
bool CInstallerConfig::AddMergedPackage(PackageRecord* package, bool& added)
{
    added = false;
    PackageRecord* match = nullptr;
    bool found = false;
    // The directory identifies a package only when it has neither code. With none of the three, no
    // match is sought and the package is added.
    if (!package->productCode.isEmpty() || !package->upgradeCode.isEmpty())
        found = FindMatchingPackage(package->productCode, package->upgradeCode, {}, match);
    else if (!package->packageDirectory.isEmpty())
        found = FindMatchingPackage({}, {}, package->packageDirectory, match);
    if (found) {
        // A missing version on either side leaves the present package in place. With 2.1 here,
        // another 2.1 is not taken over, while 2.2 removes it and is added.
        if (package->version.isEmpty() || match->version.isEmpty()
            || CompareVersions(package->version, match->version) <= 0)
            return true;
        RemovePackage(match, false);
    }
    m_packages.push_back(package);
    added = true;
    return true;
}

void CInstallerConfig::MoveReferencedRules(std::vector<ProductRule*>& packageRules,
                                           std::vector<std::unique_ptr<ProductRule>>& ownRules,
                                           std::vector<std::unique_ptr<ProductRule>>& otherRules)
{
    for (ProductRule* rule : packageRules) {
        const bool owned =
            std::ranges::any_of(ownRules, [rule](const auto& own) { return own.get() == rule; });
        if (owned)
            continue;
        // Only the owning pointer moves and the rule keeps its address, so the pointers in the
        // package's list stay valid. A rule shared by two packages comes over with the first.
        for (auto it = otherRules.begin(); it != otherRules.end();) {
            if (it->get() == rule) {
                ownRules.push_back(std::move(*it));
                it = otherRules.erase(it);
            } else {
                ++it;
            }
        }
    }
}

void CInstallerConfig::MoveAutostarts(const PackageRecord& package, CInstallerConfig& other)
{
    // Without this test a package without a code would take every autostart that has no product
    // code either.
    if (package.productCode.isEmpty())
        return;
    for (auto it = other.m_autostarts.begin(); it != other.m_autostarts.end();) {
        if (it->productCode == package.productCode) {
            m_autostarts.push_back(*it);
            it = other.m_autostarts.erase(it);
        } else {
            ++it;
        }
    }
}

void CInstallerConfig::TakeInstallSource(const CInstallerConfig& other)
{
    if (m_payload)
        m_payload->SetSourceFolder(other.m_payload ? other.m_payload->GetSourceFolder()
                                                   : QString());
}

void CInstallerConfig::BackupPackages()
{
    ClearBackup();
    m_packageBackup = m_packages;
}

void CInstallerConfig::RestorePackages()
{
    // An empty backup counts as none and leaves m_packages as it is.
    if (!m_packageBackup.empty())
        m_packages = m_packageBackup;
    ClearBackup();
}

void CInstallerConfig::ClearBackup()
{
    // The list is taken out first, so m_packageBackup is already empty when DestroyPackage runs.
    const std::deque<PackageRecord*> backup = std::move(m_packageBackup);
    m_packageBackup.clear();
    for (PackageRecord* package : backup)
        DestroyPackage(package);
}

} // namespace installer
