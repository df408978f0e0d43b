#include "installer/main/installerwnd.h"
#include "installer/main/wizardpage.h"

#include "installer/config/installerconfig.h"
#include "installer/controls/langdlg.h"
#include "installer/controls/windowbase.h"
#include "installer/resources/installerresources.h"
#include "installer/services/installermsi.h"

#include "platform/resources/formatmessage.h"

#include <QGuiApplication>
#include <QLocale>

#include <cstdio>

namespace installer {
namespace {

bool rightToLeft = false;

const std::map<int, const char*> kLanguageCodes = {
    {2057, "eng"}, {1025, "ara"}, {3076, "chi-hk"}, {2052, "chi-sc"}, {1028, "chi-tc"},
    {1029, "cze"}, {1030, "dan"}, {1043, "dut"},    {1033, "eng-us"}, {1052, "tgl"},
    {1035, "fin"}, {1036, "fre"}, {3084, "fre-ca"}, {1031, "ger"},    {1032, "gre"},
    {1037, "heb"}, {1038, "hun"}, {1057, "ind"},    {1040, "ita"},    {1041, "jpn"},
    {1044, "nor"}, {1045, "pol"}, {2070, "por"},    {1046, "por-br"}, {1048, "rum"},
    {1049, "rus"}, {1051, "slk"}, {1060, "slv"},    {2058, "spa-co"}, {1034, "spa"},
    {1053, "swe"}, {1054, "tha"}, {1055, "tur"},    {1066, "vie"},    {1050, "hrv"},
    {1061, "est"}, {1062, "lav"}, {1063, "lit"},    {1081, "hin"},    {1042, "kor"},
    {1086, "may"},
};

/// The system's language as a language number; English (United States) when it has none.
int systemLanguage()
{
    const QLocale locale = QLocale::system();
    const std::pair<QLocale::Language, int> numbers[] = {
        {QLocale::German, 1031},  {QLocale::French, 1036}, {QLocale::Russian, 1049},
        {QLocale::Hebrew, 1037},  {QLocale::Arabic, 1025}, {QLocale::Italian, 1040},
        {QLocale::Spanish, 1034}, {QLocale::Dutch, 1043},  {QLocale::Finnish, 1035},
        {QLocale::Swedish, 1053}, {QLocale::Polish, 1045}, {QLocale::Japanese, 1041},
    };
    for (const auto& [language, number] : numbers) {
        if (locale.language() == language)
            return number;
    }
    return locale.territory() == QLocale::UnitedKingdom ? 2057 : 1033;
}

} // namespace

QString CInstallerWnd::GetLanguageCode(int language)
{
    const auto code = kLanguageCodes.find(language);
    return code == kLanguageCodes.end() ? QString() : QLatin1String(code->second);
}

QString CInstallerWnd::GetLanguageCode() const
{
    return GetLanguageCode(m_language);
}

int CInstallerWnd::GetSystemLanguage()
{
    return systemLanguage();
}

bool CInstallerWnd::IsRightToLeft()
{
    return rightToLeft;
}

void CInstallerWnd::ChooseLanguage(int& language)
{
    const std::vector<int>& offered = m_config->GetLanguages();
    const auto listed = [&offered](int candidate) {
        return std::ranges::find(offered, candidate) != offered.end();
    };
    int candidate = 0;
    PackageRecord* main = nullptr;
    const bool maintenance = (m_mode & (1 | 4 | 8 | 16)) != 0;
    if (maintenance && m_config->GetPackage(m_config->GetMainPackageIndex(), main)) {
        int stored = -1;
        m_config->GetRegLangID(main->productCode, stored);
        candidate = stored > 0 ? stored : 0;
    }
    if (candidate == 0)
        candidate = systemLanguage();
    if (!listed(candidate)) {
        candidate = 0;
        for (const int fallback : {m_config->GetDefaultLanguage(), 2057, 1033}) {
            if (listed(fallback)) {
                candidate = fallback;
                break;
            }
        }
        if (candidate == 0 && !offered.empty())
            candidate = offered.front();
    }
    language = candidate;
    rightToLeft = language == 1025 || language == 1037;
    ApplyReadingDirection();
}

void CInstallerWnd::ApplyReadingDirection()
{
    setLayoutDirection(rightToLeft ? Qt::RightToLeft : Qt::LeftToRight);
    for (const auto& page : m_pages)
        page->ApplyReadingDirection(rightToLeft);
}

int CInstallerWnd::SelectLanguage()
{
    const std::vector<int>& offered = m_config->GetLanguages();
    if (offered.empty())
        return 2;
    int candidate = m_language;
    int result = 1;
    if (offered.size() == 1) {
        candidate = offered.front();
    } else {
        int commandLine = 0;
        const bool given = m_config->GetCommandLineLanguage(commandLine);
        // Without a screen nobody could answer the dialog.
        const bool screen = QGuiApplication::platformName() != QLatin1String("offscreen");
        if (!m_silent.showLanguageDialog || given || !screen) {
            if (given
                && m_resources->LoadLanguage(
                       QStringLiteral("Installer_%1.txt").arg(GetLanguageCode(commandLine)))
                       == kResourceDone)
                candidate = commandLine;
            else
                ChooseLanguage(candidate);
        } else {
            const QString title = GetPackageTitle();
            CLangDlg dialog(m_config.get(), m_language, InstallLanguageFont() != 0);
            QString text;
            m_resources->GetText(20165, text);
            result = dialog.Show(nullptr, platform::formatMessage(text, title), title, 1);
            QString chosen;
            dialog.GetSelection(chosen, candidate);
            if (result != 1)
                return result;
        }
    }
    m_language = candidate;
    ApplyLanguageFont();
    if (m_resources->LoadLanguage(QStringLiteral("Installer_%1.txt").arg(GetLanguageCode()))
        != kResourceDone) {
        std::fprintf(stderr, "Installer: Initializing failed. Cannot proceed.\n");
        return 2;
    }
    rightToLeft = m_language == 1025 || m_language == 1037;
    ApplyReadingDirection();
    return result;
}

int CInstallerWnd::InstallLanguageFont()
{
    FontRecord font;
    m_config->GetFontForLanguage(font, m_language);
    if (m_resources->InstallFont(font.fileName, font.typefaceName) != kResourceDone)
        return 1;
    SetUiFonts(font);
    return 0;
}

void CInstallerWnd::ApplyLanguageFont()
{
    InstallLanguageFont();
}

int CInstallerWnd::LoadPackageTexts(const PackageRecord* package, int language, int id,
                                    QString& text, bool force)
{
    if (!package)
        return 0;
    if (force)
        m_packageTexts.erase(package);
    int used = 0;
    for (const int candidate : {language, systemLanguage(), 2057, 1033,
                                package->languages.empty() ? 0 : package->languages.front()}) {
        if (candidate > 0
            && m_resources->LoadPackageTexts(package, candidate, package->packageDirectory,
                                             package->langFilePrefix)
                   == kResourceDone) {
            used = candidate;
            break;
        }
    }
    m_resources->GetPackageText(package, id, text);
    return used;
}

void CInstallerWnd::GetPackageText(const PackageRecord* package, int id, QString& text)
{
    const auto known = m_packageTexts.find(package);
    const int wanted =
        known == m_packageTexts.end() || known->second == 0 ? m_language : known->second;
    const int used = LoadPackageTexts(package, wanted, id, text, false);
    if (used != 0)
        m_packageTexts[package] = used;
}

void CInstallerWnd::GetTitleOf(const PackageRecord* package, QString& title)
{
    GetPackageText(package, 1, title);
}

QString CInstallerWnd::GetPackageTitle()
{
    PackageRecord* main = nullptr;
    QString title;
    if (m_config && m_config->GetPackage(m_config->GetMainPackageIndex(), main))
        GetTitleOf(main, title);
    return title;
}

} // namespace installer
