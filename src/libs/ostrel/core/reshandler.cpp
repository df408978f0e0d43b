/*
 * Turns the suite's settings into loaded resource modules and serves strings, pictures and version
 * numbers. A lookup starts with the manufacturer's name from the phone-info reader, which
 * completes the registry key; the value found there becomes part of a file name, and that file is
 * loaded as a module. The one handler holds the language and the theme, and the exported functions
 * at the end go through it. The language is kept after its first successful load, while the
 * theme's name is read again at every request. Ostrel_Finalize drops both along with the colour
 * cache, the private fonts and the file dialogs' state.
 */
#include "ostrel/core/reshandler.h"

#include "ostrel/core/themeresources.h"
#include "ostrel/filedialog/filedialogstate.h"

#include "phone/info/ketlreaders.h"
#include "platform/filenames.h"
#include "platform/resolver.h"
#include "platform/resources/resourcemodule.h"

#include <QFileInfo>
#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

namespace ostrel {

namespace {

/// What a value of 260 bytes holds, its end included.
constexpr qsizetype kLongestValue = 129;
constexpr char16_t kLanguageFolder[] = u"lang";
constexpr char16_t kThemeFolder[] = u"resource";

QString suiteKey(const QString& manufacturer)
{
    return QStringLiteral("Software\\%1\\Harvane").arg(manufacturer);
}

platform::Registry registryOf(platform::Registry::Part part)
{
    return part == platform::Registry::Part::Machine ? platform::Registry::machine()
                                                     : platform::Registry::user();
}

} // namespace

CResHandler& CResHandler::instance()
{
    static CResHandler handler;
    return handler;
}

std::optional<QString> CResHandler::ReadSuiteValue(platform::Registry::Part part,
                                                   const QString& name)
{
    const QString manufacturer = GetUIManufacturerName();
    if (manufacturer.isEmpty() || name.isEmpty())
        return std::nullopt;
    // A value that exists but is empty comes back as an empty text, not as nullopt. Callers that
    // fall back on nullopt therefore stop at it.
    const QVariant value = registryOf(part).value(suiteKey(manufacturer), name);
    if (!value.isValid())
        return std::nullopt;
    const QString text = value.toString();
    // A text that is too long is refused whole, not cut: 128 characters pass, 129 do not.
    if (text.size() >= kLongestValue)
        return std::nullopt;
    return text;
}

ModuleHandle CResHandler::LoadResourceLibrary(const QString& folder, const QString& name,
                                              const QString& extension)
{
    if (name.isEmpty() || extension.isEmpty())
        return nullptr;
    // The extension may come with or without its dot: "zrl" and ".zrl" both end the name in
    // ".zrl".
    const QString suffix =
        extension.startsWith(QLatin1Char('.')) ? extension : QLatin1Char('.') + extension;
    // The name comes from the settings: it names a file of the folder and nothing beyond it.
    const QString file = platform::safeFileName(QStringLiteral("Ostrel_") + name + suffix);
    const QString path = platform::findPath(folder + QLatin1Char('/') + file);
    return path.isEmpty() ? nullptr : platform::ResourceModule::load(path);
}

ModuleHandle CResHandler::GetLanguageInstance()
{
    // A failed load leaves this null, so the next call reads the setting and tries the file again.
    if (m_language)
        return m_language;
    const std::optional<QString> stored =
        ReadSuiteValue(platform::Registry::Part::Machine, QStringLiteral("Current Language"));
    const QString code = platform::languageOrEnglish(stored ? QVariant(*stored) : QVariant());
    // Set before the load, so GetLanguageCode has an answer even when the module's file can't be
    // found.
    m_languageCode = code;
    m_language =
        LoadResourceLibrary(QString::fromUtf16(kLanguageFolder), code, QStringLiteral("zrl"));
    return m_language;
}

ModuleHandle CResHandler::GetThemeInstance()
{
    // The user's choice goes before the machine's. The second read happens just when "Theme" is
    // missing or refused as too long.
    std::optional<QString> name =
        ReadSuiteValue(platform::Registry::Part::User, QStringLiteral("Theme"));
    if (!name)
        name =
            ReadSuiteValue(platform::Registry::Part::Machine, QStringLiteral("Current Resource"));
    // With neither setting readable, the theme already held stays in use; it is null if none was
    // loaded.
    if (!name)
        return m_theme;
    // The usual way out: the same name in any letter case keeps the module and leaves the colour
    // cache alone.
    if (m_theme && m_themeName.compare(*name, Qt::CaseInsensitive) == 0)
        return m_theme;
    // The module that was held stays loaded: handles, skins and cache keys still name it.
    CStrColorLoader::ResetThemeColorCache();
    m_theme = LoadResourceLibrary(QString::fromUtf16(kThemeFolder), *name, QStringLiteral("zrg"));
    // After a failed load both the module and the name are empty, so the comparison above can't
    // succeed and the next call tries again.
    m_themeName = m_theme ? *name : QString();
    return m_theme;
}

QString CResHandler::GetLanguageCode()
{
    // An empty code means that the language was not looked up since the start or since reset().
    if (m_languageCode.isEmpty())
        GetLanguageInstance();
    return m_languageCode;
}

void CResHandler::reset()
{
    // Handles and names are cleared together; a getter called later would read the settings and
    // load anew.
    m_language = nullptr;
    m_theme = nullptr;
    m_languageCode.clear();
    m_themeName.clear();
}

QString GetUIManufacturerName()
{
    static QString name;
    // Only a name that was found is remembered. While the reader fails or gives none, each call
    // asks it again.
    if (name.isEmpty()) {
        phone::CKetl2InfoReader reader;
        if (reader.ReadKetl(nullptr) == 0) {
            // fromUtf16 copies the characters, so the name does not depend on the reader, which
            // ends with this block.
            if (const char16_t* manufacturer = reader.GetUIManufacturer())
                name = QString::fromUtf16(manufacturer);
        }
    }
    return name;
}

std::optional<QString> ReadSuiteBuildNumber()
{
    const QString manufacturer = GetUIManufacturerName();
    if (manufacturer.isEmpty())
        return std::nullopt;
    // This value lies directly under the manufacturer's key, one level above the "Harvane" key
    // that ReadSuiteValue uses.
    return platform::Registry::machine().string(QStringLiteral("Software\\") + manufacturer,
                                                QStringLiteral("HarvaneBuildNumber"));
}

bool GetSuiteBuildNumber(int& major, int& minor, int& build)
{
    const std::optional<QString> text = ReadSuiteBuildNumber();
    if (!text)
        return false;
    const QStringList parts = text->split(QLatin1Char('.'));
    if (parts.size() < 3)
        return false;
    // Parsing is lenient here: a part that is no number becomes 0 and parts after the third are
    // ignored, so "7.2.x" gives 7, 2 and 0. The outputs are untouched when the result is false.
    major = parts[0].toInt();
    minor = parts[1].toInt();
    build = parts[2].toInt();
    return true;
}

bool GetModuleFileVersion(ModuleHandle module, int& major, int& minor, int& build, int& revision)
{
    constexpr int kLargestPart = 0xFFFF;
    // The module serves just for this check; the numbers themselves come from the registry, not
    // from the file.
    if (!module || !QFileInfo::exists(module->fileName()))
        return false;
    const std::optional<QString> text = ReadSuiteBuildNumber();
    if (!text)
        return false;
    const QStringList parts = text->split(QLatin1Char('.'));
    if (parts.size() < 3 || parts.size() > 4)
        return false;
    int numbers[4] = {0, 0, 0, 0};
    for (qsizetype i = 0; i < parts.size(); ++i) {
        bool isNumber = false;
        numbers[i] = parts[i].toInt(&isNumber);
        // Each part must fit 16 bits: "4.0.70000" fails because 70000 is above 65535. The outputs
        // are written after the loop, so a failure leaves them all as they were.
        if (!isNumber || numbers[i] < 0 || numbers[i] > kLargestPart)
            return false;
    }
    major = numbers[0];
    minor = numbers[1];
    build = numbers[2];
    // With three parts the revision keeps its initial 0: "5.1.20" gives 5, 1, 20 and 0.
    revision = numbers[3];
    return true;
}

int ReadSelectedPhone(const QString& key, QString& phone)
{
    constexpr int kNotFound = 2;
    const QVariant value = platform::Registry::user().value(key, QStringLiteral("selectedPhone"));
    if (!value.isValid())
        return kNotFound;
    // A value of another type still returns 0 but leaves the phone unchanged. A long text is cut
    // to 259 characters rather than refused.
    if (value.typeId() == QMetaType::QString)
        phone = value.toString().left(259);
    return 0;
}

bool GetMonitorWorkArea(const QWidget* window, QRect& area)
{
    if (!window)
        return false;
    const QScreen* screen = window->screen() ? window->screen() : QGuiApplication::primaryScreen();
    if (!screen)
        return false;
    area = screen->availableGeometry();
    return true;
}

} // namespace ostrel

ostrel::ModuleHandle Ostrel_GetCommonZRL()
{
    return ostrel::CResHandler::instance().GetLanguageInstance();
}

ostrel::ModuleHandle Ostrel_GetCommonZRG()
{
    return ostrel::CResHandler::instance().GetThemeInstance();
}

QString Ostrel_LoadString(std::uint32_t id)
{
    const ostrel::ModuleHandle language = Ostrel_GetCommonZRL();
    if (!language)
        return {};
    return language->string(id).value_or(QString());
}

QImage Ostrel_LoadBitmap(std::uint32_t id)
{
    const ostrel::ModuleHandle theme = Ostrel_GetCommonZRG();
    if (!theme)
        return {};
    ostrel::CQuibBitmapUtil utility;
    // copy() gives the picture pixels of its own, independent of the local utility, which is
    // destroyed on return.
    return utility.LoadBitmapFromRes(theme, id, ostrel::kImage, 0).copy();
}

std::optional<QFont> Ostrel_CreateFontIndirect(const QFont&)
{
    return std::nullopt;
}

void Ostrel_Finalize()
{
    ostrel::CResHandler::instance().reset();
    // The cache's keys contain module handles, so it is emptied together with the modules.
    ostrel::CStrColorLoader::ResetThemeColorCache();
    ostrel::removePrivateFonts();
    // The file dialogs' state goes with the resources: the next dialog reads the data layer's
    // root again.
    ostrel::fileDialogState() = {};
}
