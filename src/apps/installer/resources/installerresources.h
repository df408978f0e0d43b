#pragma once

#include "ostrel/imaging/bitmaputil.h"

#include <QByteArray>
#include <QString>

#include <cstdint>
#include <map>
#include <memory>
#include <set>
#include <vector>

namespace installer {

class CInstallerPayload;
class IConfigCheck;
struct PackageRecord;

using Image = ostrel::CQuibBitmapUtil;
using TextTable = std::map<int, QString>;

/// Results of the resource operations.
enum ResourceResult : int {
    kResourceDone = 0,
    kResourceUnreadable = 2,
    kResourceNotLoaded = 3,
    kResourceUnknown = 4,
    kResourceEmpty = 5,
    kResourceNoTexts = 6,
    kResourceNoCache = 8,
    kResourceNothingToDo = 9,
    kResourceMissingArgument = 10,
};

/// The skin images, the installer's texts, the packages' texts and images, and private fonts,
/// from the payload. One object, reached through GetInstallerResources().
class CInstallerResources
{
public:
    explicit CInstallerResources(CInstallerPayload* payload);
    virtual ~CInstallerResources();
    CInstallerResources(const CInstallerResources&) = delete;
    CInstallerResources& operator=(const CInstallerResources&) = delete;

    /// Makes sure that the temporary folder is the user's own and can be written: one that other
    /// users may write to, or that cannot be written, gives way to the user's private temporary
    /// folder, for this process and the programs that it starts.
    virtual bool PrepareTempFolder();
    /// Undoes what PrepareTempFolder() changed in the user's environment.
    virtual void RestoreTempVariable();

    int LoadSkin();
    int LoadLanguage(const QString& fileName);
    int GetText(int id, QString& text) const;
    /// The image, loaded on first use; null with kResourceNotLoaded or kResourceUnknown in
    /// `result`.
    Image* GetImage(int id, int* result = nullptr);
    /// Where the skin keeps the image, as its list names it; empty for an id it does not list.
    QString GetImageFileName(int id) const;
    /// The package's image from its "Graphic" folder, or skin image 818 when it cannot be had.
    Image* GetPackageImage(const QString& packageFolder, const QString& fileName,
                           int* result = nullptr);
    int InstallFont(const QString& fontFile, const QString& faceName);
    /// Whether InstallFont() installed this file and face, compared without case.
    bool IsFontInstalled(const QString& fontFile, const QString& faceName) const;
    int LoadPackageTexts(const PackageRecord* package, int language, const QString& packageFolder,
                         const QString& filePrefix);
    int GetPackageText(const PackageRecord* package, int id, QString& text) const;
    /// The display name of a language in the current language, or its number.
    QString GetLanguageName(int language) const;
    bool GetInstallerFolder(QString& folder) const;
    bool GetGraphicFolder(QString& folder) const;
    /// Copies the installer's resource folders, or one package's, into the cache folder when the
    /// installer runs without its archive. 9 when the archive is open, 8 without a cache folder.
    int CopyResourcesToCache(const QString& cacheFolder, const QString& packageFolder = {});
    const TextTable& GetTexts() const { return m_texts; }
    /// The ids asked for that the language file or the skin lacks, for the checks of a package.
    const std::set<int>& GetMissingTexts() const { return m_missingTexts; }
    const std::set<int>& GetMissingImages() const { return m_missingImages; }

    /// Hears every image file that the skin names while it is attached.
    void SetChecker(IConfigCheck* checker) { m_checker = checker; }

    /// The entries of a resource text file: "id value" lines, the first value of an id kept.
    static TextTable ParseTextFile(const QByteArray& bytes);

private:
    struct Font;
    struct PackageTexts
    {
        int language = 0;
        TextTable texts;
    };

    CInstallerPayload* m_payload;
    IConfigCheck* m_checker = nullptr;
    TextTable m_texts;
    std::map<int, QString> m_skinFiles;
    std::map<int, std::unique_ptr<Image>> m_images;
    std::vector<std::pair<QString, std::unique_ptr<Image>>> m_packageImages;
    std::vector<std::unique_ptr<Font>> m_fonts;
    QString m_languageFile;
    std::map<const PackageRecord*, PackageTexts> m_packageTexts;
    mutable std::set<int> m_missingTexts;
    std::set<int> m_missingImages;
    int m_tmpState = 0;
    QString m_savedTmp;
    /// The temporary folder that PrepareTempFolder() made, if it made one.
    QString m_madeTempFolder;
};

/// The one resources object, made by the main window.
CInstallerResources* GetInstallerResources();
void SetInstallerResources(CInstallerResources* resources);

} // namespace installer
