#pragma once

#include "installer/config/records.h"

#include <QString>
#include <QTextStream>

#include <cstdint>
#include <deque>
#include <memory>
#include <vector>

namespace installer {

class CInstallerMsi;
class CInstallerPayload;
class CLineReader;
class IConfigCheck;
struct ValueContext;

/// Logging of the package runs, from LOGGINGSTRING.
struct LogSettings
{
    bool append = false;
    std::uint32_t mode = 0;
};

/// A parsed Configuration.icf with the options of the command line.
class CInstallerConfig
{
public:
    explicit CInstallerConfig(CInstallerPayload* payload);
    virtual ~CInstallerConfig();
    CInstallerConfig(const CInstallerConfig&) = delete;
    CInstallerConfig& operator=(const CInstallerConfig&) = delete;

    // Loading, merging and writing back.

    /// Reads Configuration.icf of "Installer/", merges the MERGE file, and leaves the cached copy.
    /// `dataFolder` comes in as the data folder and goes out as the cache folder.
    bool Read(QString& dataFolder);
    /// Reads a configuration; always true. Runs once per object.
    bool Parse(CLineReader& reader);
    virtual bool MergeFileExists() const;
    virtual void BackupPackages();
    virtual void RestorePackages();
    virtual bool GetMergeFile(QString& out) const;
    virtual void WriteAll(QTextStream& stream) const;
    virtual void WriteGeneral(QTextStream& stream) const;
    virtual void WriteAutostarts(QTextStream& stream) const;
    virtual void WriteTeasers(QTextStream& stream) const;
    virtual void WritePackages(QTextStream& stream) const;
    virtual void WriteVariants(QTextStream& stream) const;
    virtual void WriteProductRules(QTextStream& stream) const;
    virtual void WriteWebUpdate(QTextStream& stream) const;
    virtual void WriteInternal(QTextStream& stream) const;
    /// A colour as its red, green and blue in decimal: "255,128,0".
    static void WriteColor(QTextStream& stream, ColorRef color);
    virtual void ClearBackup();
    bool ReadMergeFile(const QString& path);
    bool MergePackages(CInstallerConfig& other);
    bool AddMergedPackage(PackageRecord* package, bool& added);
    bool IsPayloadInPlace() const;

    // The lexical helpers.

    static bool IsComment(const QString& line);
    /// The section name and its two numbers; false for a line that is no header.
    static bool ParseSectionHeader(const QString& line, QString& name, int& first, int& second);
    static bool SplitKeyValue(const QString& line, QString& key, QString& value);
    static void ParseColor(ColorRef& color, const QString& text);

    // The command line.

    void ScanMergeOption(const QString& commandLine);
    int ParseCommandLine(const QString& commandLine);
    bool ParseOption(const QString& name, const QStringList& values);
    static bool IsValidFolderName(const QString& path);
    static bool IsValidSilentMode(const QString& letters);

    // GENERAL.

    QString GetConfigFileVersion() const { return m_configFileVersion; }
    QString GetTargetFolderSetting(bool* fromCommandLine = nullptr) const;
    QString GetManufacturer() const { return m_manufacturer; }
    QString GetSilentMode() const { return m_silentMode; }
    QString GetEulaFilePrefix() const { return m_eulaFilePrefix; }
    QString GetEulaFileFormat() const { return m_eulaFileFormat; }
    QString GetCommonCustomOptions() const { return m_commonCustomOptions; }
    QString GetReinstallMode() const { return m_reinstallMode; }
    QString GetHelpLinkFaq() const { return m_helpLinkFaq; }
    QString GetHelpLinkUserGuide() const { return m_helpLinkUserGuide; }
    int GetDefaultLanguage() const { return m_defaultLanguage; }
    bool GetCommandLineLanguage(int& language) const;
    int GetTeaserRecurringPeriod() const { return m_teaserRecurringPeriod; }
    int GetTeaserShowType() const { return m_teaserShowType; }
    bool GetShowSplash() const { return m_showSplash; }
    LogSettings GetLogSettings() const { return {m_logAppend, m_logMode}; }
    std::uint32_t GetLanguageCount() const { return std::uint32_t(m_languages.size()); }
    bool GetNextLanguage(std::uint32_t& index, int& language) const;
    const std::vector<int>& GetLanguages() const { return m_languages; }
    std::uint32_t GetCustomActionPreCount() const
    {
        return std::uint32_t(m_customActionsPre.size());
    }
    bool GetCustomActionPre(std::uint32_t index, CustomAction& out) const;
    std::uint32_t GetCustomActionPostCount() const
    {
        return std::uint32_t(m_customActionsPost.size());
    }
    bool GetCustomActionPost(std::uint32_t index, CustomAction& out) const;
    ColorRef GetTextColor() const { return m_textColor; }
    ColorRef GetCaptionTextColor() const { return m_captionTextColor; }
    ColorRef GetDimmedTextColor() const { return m_dimmedTextColor; }
    ColorRef GetListSelectedTextColor() const { return m_listSelectedTextColor; }
    ColorRef GetListTextColor() const { return m_listTextColor; }
    ColorRef GetListSelectedBackgroundColor() const { return m_listSelectedBackgroundColor; }
    ColorRef GetListFlyBySelectedColor() const { return m_listFlyBySelectedColor; }

    // Command-line values.

    QString GetXValue() const { return m_xValue; }
    bool IsXRequested() const { return m_xRequested; }
    bool IsUnpackRequested() const { return m_unpackRequested; }
    QString GetUnpackFolder() const { return m_unpackFolder; }
    bool IsMaintenanceRequested() const { return m_maintenanceRequested; }
    bool IsAutorunDisabled() const { return m_autorunDisabled; }
    bool IsLogOff() const { return m_logOff; }

    // The packages.

    std::uint32_t GetPackageCount() const { return std::uint32_t(m_packages.size()); }
    /// Index -1 gives the main package that was taken out of the list.
    bool GetPackage(int index, PackageRecord*& package) const;
    int GetMainPackageIndex() const;
    bool FindPackage(const QString& name, PackageRecord*& package) const;
    bool FindMatchingPackage(const QString& productCode, const QString& upgradeCode,
                             const QString& directory, PackageRecord*& package) const;
    std::uint32_t CountPackagesOfKind(int kind, int otherKind = 0) const;
    void CollectPackagesOfKind(std::vector<int>& indices, int kind, int otherKind = 0) const;
    bool RemovePackageAt(std::uint32_t index, bool keepRecord);
    bool RemovePackage(PackageRecord* package, bool keepRecord);
    bool ExcludePackage(const QString& name, bool keepRecord);
    void SelectHiddenPackages(bool selectedValue, bool modifySequence);
    std::uint32_t GetTotalRequiredDiskSpace(CInstallerMsi* services, int language);
    /// The index of a package in the list, or -1.
    int IndexOf(const PackageRecord* package) const;

    // The other sections.

    std::uint32_t GetAutostartCount() const { return std::uint32_t(m_autostarts.size()); }
    bool GetAutostart(std::uint32_t index, AutostartRecord& out) const;
    std::uint32_t GetTeaserCount() const { return std::uint32_t(m_teasers.size()); }
    bool GetTeaser(std::uint32_t index, TeaserRecord& out) const;
    std::uint32_t GetOsSupportCount() const { return std::uint32_t(m_osSupport.size()); }
    bool GetOsSupport(std::uint32_t index, OsSupportRecord& out) const;
    bool GetWebUpdate(WebUpdateRecord& out) const;
    bool GetCleanBeforeInstall() const { return m_cleanBeforeInstall; }
    bool GetCleanAfterInstall() const { return m_cleanAfterInstall; }
    bool GetCleanBeforeUninstall() const { return m_cleanBeforeUninstall; }
    bool GetCleanAfterUninstall() const { return m_cleanAfterUninstall; }
    bool FindFont(FontRecord& out, int fontNumber, int language, bool strict) const;
    bool GetFontForLanguage(FontRecord& out, int language) const;
    bool ParseUpdateDescription(const QByteArray& bytes, const QString& languageName,
                                UpdateRecord& out) const;

    const std::vector<std::unique_ptr<FontRecord>>& GetFonts() const { return m_fonts; }
    /// What the reader links while it reads, for the checker at the end of the file.
    int GetMainPackageNumber() const { return m_mainPackageNumber; }
    const std::vector<int>& GetAddOnNumbers() const { return m_addOnNumbers; }
    const std::vector<int>& GetThirdPartyNumbers() const { return m_thirdPartyNumbers; }
    using RuleLinks = std::vector<std::pair<ProductRule*, std::vector<int>>>;
    const RuleLinks& GetBlockingLinks() const { return m_blockingLinks; }
    const RuleLinks& GetRequiredLinks() const { return m_requiredLinks; }

    // The installer's registry state per product.

    bool SetRegLangID(const QString& productCode, int language) const;
    int GetRegLangID(const QString& productCode, int& language) const;
    bool DeleteRegLangID(const QString& productCode) const;
    bool SetRegTargetFolder(const QString& productCode, const QString& folder) const;
    bool GetRegTargetFolder(const QString& productCode, QString& out) const;
    bool SetRegBackwardsCompatibleToVersion(const QString& productCode,
                                            const QString& version) const;
    bool GetRegBackwardsCompatibleToVersion(const QString& productCode, QString& out) const;
    bool DeleteRegBackwardsCompatibleToVersion(const QString& productCode) const;
    bool DeleteProductKey(const QString& productCode) const;
    static bool AddRunOnceEntry(const QString& programPath, const QString& arguments);
    static void RefreshPathVariable();

    /// A checker that hears every line, value and section while reading. Not owned.
    void SetChecker(IConfigCheck* checker) { m_checker = checker; }
    CInstallerPayload* GetPayload() const { return m_payload; }

private:
    friend class CConfigReader;

    QString installerKey() const;
    void DeleteEmptyInstallerKeys() const;
    /// Frees the record unless the list, the backup or the main package still holds it.
    void DestroyPackage(PackageRecord* package);
    void AdoptPackage(std::unique_ptr<PackageRecord> package);
    std::unique_ptr<PackageRecord> ReleasePackage(PackageRecord* package);
    void MoveReferencedRules(std::vector<ProductRule*>& packageRules,
                             std::vector<std::unique_ptr<ProductRule>>& ownRules,
                             std::vector<std::unique_ptr<ProductRule>>& otherRules);
    void MoveAutostarts(const PackageRecord& package, CInstallerConfig& other);
    void TakeInstallSource(const CInstallerConfig& other);
    QString ownFolder() const;

    CInstallerPayload* m_payload;
    IConfigCheck* m_checker = nullptr;
    mutable QString m_ownFolder;
    QString m_mergeFile;
    QString m_configFileVersion;
    QString m_targetFolder;
    bool m_targetFromCommandLine = false;
    QString m_manufacturer;
    QString m_silentMode;
    QString m_loggingString;
    QString m_helpUrl;
    QString m_unpackFolder;
    bool m_unpackRequested = false;
    QString m_xValue;
    bool m_xRequested = false;
    QString m_eulaFilePrefix;
    QString m_eulaFileFormat;
    QString m_commonCustomOptions;
    QString m_reinstallMode;
    QString m_helpLinkFaq;
    QString m_helpLinkUserGuide;
    QString m_fontFace;
    QString m_fontFile;
    int m_mainPackageNumber = -1;
    /// Every record that the list, the backup or the main package hold; a record leaves it when
    /// none of them holds it any more.
    std::vector<std::unique_ptr<PackageRecord>> m_records;
    PackageRecord* m_externalMainPackage = nullptr;
    std::vector<int> m_addOnNumbers;
    std::vector<int> m_thirdPartyNumbers;
    std::uint32_t m_requiredSpaceCache = 0;
    bool m_requiredSpaceKnown = false;
    int m_defaultLanguage = 0;
    int m_teaserRecurringPeriod = 0;
    int m_commandLineLanguage = -1;
    bool m_showSplash = false;
    bool m_autorunDisabled = false;
    bool m_logOff = false;
    bool m_maintenanceRequested = false;
    bool m_cleanBeforeInstall = false;
    bool m_cleanAfterInstall = false;
    bool m_cleanBeforeUninstall = false;
    bool m_cleanAfterUninstall = false;
    ColorRef m_textColor = 0;
    ColorRef m_captionTextColor = 0xF5F5F5;
    ColorRef m_dimmedTextColor;
    ColorRef m_listSelectedTextColor = 0;
    ColorRef m_listTextColor = 0;
    ColorRef m_listSelectedBackgroundColor = 0xE5E5E5;
    ColorRef m_listFlyBySelectedColor = 0xE5E5E5;
    WebUpdateRecord m_webUpdate;
    int m_teaserShowType = 0;
    std::vector<int> m_languages;
    bool m_logAppend = false;
    std::uint32_t m_logMode = 0;
    std::vector<CustomAction> m_customActionsPre;
    std::vector<CustomAction> m_customActionsPost;
    std::deque<PackageRecord*> m_packages;
    std::vector<std::unique_ptr<FontRecord>> m_fonts;
    std::deque<PackageRecord*> m_packageBackup;
    std::vector<TeaserRecord> m_teasers;
    std::vector<AutostartRecord> m_autostarts;
    std::vector<OsSupportRecord> m_osSupport;
    std::vector<std::unique_ptr<ProductRule>> m_blockingProducts;
    std::vector<std::unique_ptr<ProductRule>> m_requiredProducts;
    std::vector<std::pair<ProductRule*, std::vector<int>>> m_blockingLinks;
    std::vector<std::pair<ProductRule*, std::vector<int>>> m_requiredLinks;
};

} // namespace installer
