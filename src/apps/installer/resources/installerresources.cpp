#include "installer/resources/installerresources.h"

#include "installer/config/configcheck.h"
#include "installer/config/linereader.h"
#include "installer/config/records.h"
#include "installer/payload/installerpayload.h"

#include "platform/folders.h"

#include <QDir>
#include <QFileInfo>
#include <QFont>
#include <QFontDatabase>
#include <QFontInfo>
#include <QTemporaryFile>

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>

namespace installer {
namespace {

CInstallerResources* theResources = nullptr;

const QString kGraphicFolder = QStringLiteral("Installer\\Graphic\\");
const QString kLanguageFolder = QStringLiteral("Installer\\Language\\");
constexpr int kMissingPackageImage = 818;

/// A folder of this user's that no other user can write to, reached without a symbolic link.
bool isPrivateFolder(const QString& folder)
{
    struct stat status = {};
    return ::lstat(QFile::encodeName(folder).constData(), &status) == 0 && S_ISDIR(status.st_mode)
           && status.st_uid == ::geteuid() && (status.st_mode & (S_IWGRP | S_IWOTH)) == 0;
}

/// Whether a file can be made in the folder: one of a name nobody can guess, created anew.
bool canCreateFileIn(const QString& folder)
{
    QTemporaryFile probe(QDir(folder).filePath(QStringLiteral("i_XXXXXX.tmp")));
    return probe.open();
}

/// The display names of the languages, by their text identifiers.
const std::map<int, int> kLanguageNames = {
    {2057, 20146}, {1025, 20139}, {3076, 20140}, {2052, 20142}, {1028, 20141}, {1029, 20143},
    {1030, 20144}, {1043, 20145}, {1033, 20147}, {1052, 20171}, {1035, 20148}, {1036, 20149},
    {3084, 20150}, {1031, 20151}, {1032, 20152}, {1037, 20153}, {1038, 20154}, {1057, 20155},
    {1040, 20156}, {1041, 20157}, {1044, 20159}, {1045, 20160}, {2070, 20161}, {1046, 20162},
    {1048, 20163}, {1049, 20164}, {1051, 20166}, {1060, 20167}, {2058, 20169}, {1034, 20168},
    {1053, 20170}, {1054, 20172}, {1055, 20173}, {1066, 20174}, {1050, 20294}, {1061, 20295},
    {1062, 20296}, {1063, 20297}, {1081, 20302}, {1042, 20303}, {1086, 20158},
};

/// Decodes a PNG into a new image object; null when it is no PNG.
std::unique_ptr<Image> decode(const QByteArray& data)
{
    auto image = std::make_unique<Image>();
    if (image->LoadPNGFromMem(data, ostrel::kImage, 0).isNull())
        return nullptr;
    return image;
}

std::unique_ptr<Image> decodeFile(const QString& path)
{
    auto image = std::make_unique<Image>();
    if (!QFileInfo(path).isFile() || image->LoadPNGFile(path, ostrel::kImage, 0).isNull())
        return nullptr;
    return image;
}

QString diskPath(const QString& folder, const QString& relative)
{
    return folder + QString(relative).replace(u'\\', u'/');
}

} // namespace

struct CInstallerResources::Font
{
    QString file;
    QString face;
    int id = -1;
};

CInstallerResources* GetInstallerResources()
{
    return theResources;
}

void SetInstallerResources(CInstallerResources* resources)
{
    theResources = resources;
}

CInstallerResources::CInstallerResources(CInstallerPayload* payload)
    : m_payload(payload)
{}

CInstallerResources::~CInstallerResources()
{
    for (const auto& font : m_fonts) {
        if (font->id >= 0)
            QFontDatabase::removeApplicationFont(font->id);
    }
    if (theResources == this)
        theResources = nullptr;
    // The user's own temporary folder that this run made goes once nothing is left in it.
    if (!m_madeTempFolder.isEmpty())
        QDir().rmdir(m_madeTempFolder);
}

TextTable CInstallerResources::ParseTextFile(const QByteArray& bytes)
{
    TextTable table;
    CLineReader reader(bytes);
    reader.SkipCharacters(1);
    QString line;
    while (reader.ReadLine(line, 260)) {
        qsizetype digits = 0;
        while (digits < line.size() && line[digits].isDigit() && line[digits].unicode() < 128)
            ++digits;
        if (digits == 0)
            continue;
        qsizetype start = digits;
        while (start < line.size() && line[start].isSpace())
            ++start;
        QString value = line.mid(start);
        if (value.startsWith(u'"'))
            value.remove(0, 1);
        while (!value.isEmpty() && (value.back().isSpace() || value.back() == u'"'))
            value.chop(1);
        if (value.isEmpty())
            continue;
        table.emplace(line.left(digits).toInt(), value); // the first value of an id stays
    }
    return table;
}

bool CInstallerResources::PrepareTempFolder()
{
    m_tmpState = 0;
    if (isPrivateFolder(QDir::tempPath()) && canCreateFileIn(QDir::tempPath()))
        return true;
    // A folder that other users can write lets them prepare names in it; one that cannot be
    // written is no use. The installer and what it starts use the user's own instead.
    m_savedTmp = qEnvironmentVariable("TMPDIR");
    m_tmpState = qEnvironmentVariableIsSet("TMPDIR") ? 2 : 1;
    const QString folder = platform::knownFolderPath(platform::Folder::Temporary);
    if (!QFileInfo(folder).isDir())
        m_madeTempFolder = folder;
    platform::knownFolder(platform::Folder::Temporary);
    qputenv("TMPDIR", QFile::encodeName(folder));
    return isPrivateFolder(folder) && canCreateFileIn(folder);
}

void CInstallerResources::RestoreTempVariable()
{
    if (m_tmpState == 1)
        qunsetenv("TMPDIR");
    else if (m_tmpState == 2)
        qputenv("TMPDIR", QFile::encodeName(m_savedTmp));
    m_tmpState = 0;
}

int CInstallerResources::LoadSkin()
{
    QByteArray bytes;
    if (!m_payload
        || m_payload->ReadFile(QStringLiteral("Skin.icf"), kGraphicFolder, bytes, false)
               != kPayloadDone)
        return kResourceUnreadable;
    m_skinFiles = ParseTextFile(bytes);
    if (m_checker) {
        for (const auto& [id, file] : m_skinFiles)
            m_checker->CheckImageFile(kGraphicFolder, file);
    }
    return kResourceDone;
}

int CInstallerResources::LoadLanguage(const QString& fileName)
{
    if (!m_texts.empty() && fileName == m_languageFile)
        return kResourceDone;
    m_texts.clear();
    m_languageFile.clear();
    QByteArray bytes;
    if (!m_payload || m_payload->ReadFile(fileName, kLanguageFolder, bytes, false) != kPayloadDone)
        return kResourceUnreadable;
    m_texts = ParseTextFile(bytes);
    if (m_texts.empty())
        return kResourceEmpty;
    m_languageFile = fileName;
    return kResourceDone;
}

int CInstallerResources::GetText(int id, QString& text) const
{
    if (m_texts.empty())
        return kResourceNoTexts;
    const auto found = m_texts.find(id);
    if (found == m_texts.end()) {
        m_missingTexts.insert(id);
        return kResourceUnknown;
    }
    text = found->second;
    return kResourceDone;
}

QString CInstallerResources::GetImageFileName(int id) const
{
    const auto file = m_skinFiles.find(id);
    if (file == m_skinFiles.end())
        return {};
    return QString(kGraphicFolder + file->second).replace(u'\\', u'/');
}

Image* CInstallerResources::GetImage(int id, int* result)
{
    const auto file = m_skinFiles.find(id);
    if (file == m_skinFiles.end()) {
        if (id != 0)
            m_missingImages.insert(id);
        if (result)
            *result = kResourceUnknown;
        return nullptr;
    }
    std::unique_ptr<Image>& image = m_images[id];
    if (!image) {
        if (m_payload && m_payload->IsOpen()) {
            QByteArray data;
            if (m_payload->ReadToMemory(kGraphicFolder + file->second, data) == kPayloadDone)
                image = decode(data);
        } else {
            QString folder;
            GetInstallerFolder(folder);
            image = decodeFile(diskPath(folder, kGraphicFolder + file->second));
        }
    }
    if (result)
        *result = image ? kResourceDone : kResourceNotLoaded;
    return image.get();
}

Image* CInstallerResources::GetPackageImage(const QString& packageFolder, const QString& fileName,
                                            int* result)
{
    if (packageFolder.isEmpty() || fileName.isEmpty()) {
        if (result)
            *result = kResourceMissingArgument;
        return GetImage(kMissingPackageImage);
    }
    const QString path =
        QStringLiteral("Packages\\") + packageFolder + QStringLiteral("\\Graphic\\") + fileName;
    for (const auto& [cached, image] : m_packageImages) {
        if (cached == path) {
            if (result)
                *result = kResourceDone;
            return image.get();
        }
    }
    std::unique_ptr<Image> image;
    QByteArray data;
    if (m_payload && m_payload->IsOpen() && m_payload->ReadToMemory(path, data) == kPayloadDone)
        image = decode(data);
    if (!image && m_payload) {
        QString folder;
        GetInstallerFolder(folder);
        image = decodeFile(diskPath(folder, path));
        if (!image)
            image = decodeFile(diskPath(m_payload->GetUnpackFolder(), path));
    }
    if (!image) {
        if (result)
            *result = kResourceNotLoaded;
        return GetImage(kMissingPackageImage);
    }
    if (result)
        *result = kResourceDone;
    m_packageImages.emplace_back(path, std::move(image));
    return m_packageImages.back().second.get();
}

/// A face exists when it, or the family that stands for it, resolves to an installed font.
static bool faceExists(const QString& face)
{
    if (QFontDatabase::families().contains(face, Qt::CaseInsensitive))
        return true;
    for (const QString& substitute : QFont::substitutes(face)) {
        if (QFontDatabase::families().contains(substitute, Qt::CaseInsensitive))
            return true;
    }
    return false;
}

bool CInstallerResources::IsFontInstalled(const QString& fontFile, const QString& faceName) const
{
    return std::ranges::any_of(m_fonts, [&](const std::unique_ptr<Font>& font) {
        return font->file.compare(fontFile, Qt::CaseInsensitive) == 0
               && font->face.compare(faceName, Qt::CaseInsensitive) == 0;
    });
}

int CInstallerResources::InstallFont(const QString& fontFile, const QString& faceName)
{
    if (IsFontInstalled(fontFile, faceName))
        return kResourceDone;
    auto font = std::make_unique<Font>();
    font->file = fontFile;
    font->face = faceName;
    if (!fontFile.isEmpty()) {
        QByteArray data;
        if (m_payload && m_payload->IsOpen()) {
            if (m_payload->ReadToMemory(kGraphicFolder + fontFile, data) != kPayloadDone)
                return kResourceNotLoaded;
        } else {
            QString folder;
            GetInstallerFolder(folder);
            QFile file(diskPath(folder, kGraphicFolder + fontFile));
            if (!file.open(QIODevice::ReadOnly))
                return kResourceNotLoaded;
            data = file.readAll();
        }
        font->id = QFontDatabase::addApplicationFontFromData(data);
        if (font->id < 0)
            return kResourceNotLoaded;
    }
    if (!faceExists(faceName)) {
        if (font->id >= 0)
            QFontDatabase::removeApplicationFont(font->id);
        return kResourceUnreadable;
    }
    m_fonts.push_back(std::move(font));
    return kResourceDone;
}

int CInstallerResources::LoadPackageTexts(const PackageRecord* package, int language,
                                          const QString& packageFolder, const QString& filePrefix)
{
    const auto loaded = m_packageTexts.find(package);
    if (loaded != m_packageTexts.end()) {
        if (loaded->second.language == language)
            return kResourceDone;
        m_packageTexts.erase(loaded);
    }
    QByteArray bytes;
    const QString folder =
        QStringLiteral("Packages\\") + packageFolder + QStringLiteral("\\Language\\");
    if (!m_payload
        || m_payload->ReadFile(filePrefix + QString::number(language) + QStringLiteral(".txt"),
                               folder, bytes, false)
               != kPayloadDone)
        return kResourceUnreadable;
    PackageTexts texts{language, ParseTextFile(bytes)};
    const bool empty = texts.texts.empty();
    m_packageTexts[package] = std::move(texts);
    return empty ? kResourceEmpty : kResourceDone;
}

int CInstallerResources::GetPackageText(const PackageRecord* package, int id, QString& text) const
{
    text.clear();
    const auto loaded = m_packageTexts.find(package);
    if (loaded == m_packageTexts.end())
        return kResourceNoTexts;
    const auto found = loaded->second.texts.find(id);
    if (found == loaded->second.texts.end())
        return kResourceUnknown;
    text = found->second;
    return kResourceDone;
}

QString CInstallerResources::GetLanguageName(int language) const
{
    const auto id = kLanguageNames.find(language);
    QString name;
    if (id != kLanguageNames.end() && GetText(id->second, name) == kResourceDone)
        return name;
    return QString::number(language);
}

bool CInstallerResources::GetInstallerFolder(QString& folder) const
{
    folder = m_payload ? m_payload->GetInstallerFolder() : QString();
    return !folder.isEmpty();
}

bool CInstallerResources::GetGraphicFolder(QString& folder) const
{
    QString installer;
    GetInstallerFolder(installer);
    folder = installer.isEmpty() ? QString() : diskPath(installer, kGraphicFolder);
    return !folder.isEmpty();
}

/// Copies the files of one folder into another. A copy kept in the cache runs from there, so its
/// own folder can be both: then its files are already in place and are left as they are.
static bool copyFolder(const QString& from, const QString& to)
{
    if (!QFileInfo(from).isDir())
        return false;
    if (QFileInfo(to).isDir()
        && QFileInfo(from).canonicalFilePath() == QFileInfo(to).canonicalFilePath())
        return true;
    QDir().mkpath(to);
    bool copied = true;
    for (const QFileInfo& entry : QDir(from).entryInfoList(QDir::Files)) {
        const QString target = to + u'/' + entry.fileName();
        QFile::remove(target);
        copied = QFile::copy(entry.filePath(), target) && copied;
    }
    return copied;
}

int CInstallerResources::CopyResourcesToCache(const QString& cacheFolder,
                                              const QString& packageFolder)
{
    if (m_payload && m_payload->IsOpen())
        return kResourceNothingToDo;
    if (cacheFolder.isEmpty())
        return kResourceNoCache;
    QString installer;
    GetInstallerFolder(installer);
    const QString cache = cacheFolder.endsWith(u'/') ? cacheFolder : cacheFolder + u'/';
    if (!packageFolder.isEmpty()) {
        for (const char* part : {"Language", "Graphic"}) {
            const QString relative =
                QStringLiteral("Packages/") + packageFolder + u'/' + QLatin1String(part);
            QString source = installer + relative;
            if (!QFileInfo(source).isDir() && m_payload)
                source = m_payload->GetSourceFolder() + relative;
            copyFolder(source, cache + relative);
        }
        return kResourceDone;
    }
    bool all = true;
    for (const char* part : {"Installer/Graphic", "Installer/Language", "Installer/Eula",
                             "Installer/CommonCustomActions"})
        all = copyFolder(installer + QLatin1String(part), cache + QLatin1String(part)) && all;
    if (all && !QFileInfo::exists(cache + QStringLiteral("Installer/Configuration.icf")))
        QFile::copy(installer + QStringLiteral("Installer/Configuration.icf"),
                    cache + QStringLiteral("Installer/Configuration.icf"));
    return kResourceDone;
}

} // namespace installer
