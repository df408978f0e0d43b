#include "styles/corvix/corvixstyle.h"

#include "styleapi/corvix.h"
#include "styleapi/fonts.h"
#include "styles/common/application.h"
#include "styles/common/language.h"
#include "styles/corvix/buttonicons.h"
#include "styles/corvix/themecolors.h"

#include <QApplication>
#include <QFile>
#include <QWidget>

using namespace corvix;

namespace {

constexpr int kBasePointSize = 8;

enum class FamilyClass { WorldScript, Text, WideCoverage };

struct LanguageClass
{
    const char* code;
    int fontSizeDelta;
    FamilyClass fontFamilyClass;
};

constexpr LanguageClass kLanguageClasses[] = {
    {"tha", 2, FamilyClass::WideCoverage},   {"chi-tc", 1, FamilyClass::WorldScript},
    {"chi-sc", 1, FamilyClass::WorldScript}, {"chi-hk", 1, FamilyClass::WorldScript},
    {"kor", 0, FamilyClass::WorldScript},    {"heb", 0, FamilyClass::WorldScript},
    {"jpn", 0, FamilyClass::WorldScript},    {"vie", 0, FamilyClass::WorldScript},
    {"ara", 0, FamilyClass::WideCoverage},
};

LanguageClass classOf(const QString& language)
{
    for (const LanguageClass& candidate : kLanguageClasses) {
        if (language == candidate.code)
            return candidate;
    }
    return {"", 0, FamilyClass::Text};
}

QString familyOf(FamilyClass family)
{
    if (family == FamilyClass::WideCoverage)
        return styles::wideCoverageFamily(styleapi::kWorldScriptFamily);
    return family == FamilyClass::Text ? styleapi::kTextFamily : styleapi::kWorldScriptFamily;
}

/// Points a line of the sheet at the theme's own version of its image, if there is one.
QString withThemeImage(QString line, const QString& themeFolder)
{
    QString path = line.section("url(", 1).section(')', 0, 0);
    if (!path.isEmpty() && QFile::exists(path.replace(kDefaultFolder, themeFolder)))
        line.replace(kDefaultFolder, themeFolder);
    return line;
}

} // namespace

CCorvixStyle::CCorvixStyle(QString themeName)
    : m_themeName(std::move(themeName))
    , m_buttonIcons(loadButtonIcons())
    , m_aliasTexts(loadAliasTexts())
{
    const LanguageClass language = classOf(styles::installedLanguage());
    m_fontSizeDelta = language.fontSizeDelta;
    styles::setApplicationFont(familyOf(language.fontFamilyClass), textPointSize());
}

QString CCorvixStyle::styleRoleOf(const QWidget* widget)
{
    return widget ? widget->property(kStyleRole).toString() : QString();
}

QString CCorvixStyle::themeRoleOf(const QWidget* widget)
{
    return widget ? widget->property(kThemeRole).toString() : QString();
}

QColor CCorvixStyle::themeColor(int key)
{
    return key >= 0 && key < std::ssize(color::kThemeColors) ? color::kThemeColors[key] : QColor();
}

int CCorvixStyle::textPointSize() const
{
    return kBasePointSize + m_fontSizeDelta;
}

void CCorvixStyle::polish(QApplication* application)
{
    application->setProperty(kCustomWidgets, QStringList{"CStepProgressBar", "CRangeWidget"});
    // Setting the first sheet makes Qt wrap this style and polish the application once more.
    if (const QString sheet = assembleSheet(); application->styleSheet() != sheet)
        application->setStyleSheet(sheet);
    styles::dropClassFonts();
    FlatStyle::polish(application);
}

void CCorvixStyle::unpolish(QApplication* application)
{
    application->setProperty(kCustomWidgets, QVariant());
    FlatStyle::unpolish(application);
}

QString CCorvixStyle::assembleSheet() const
{
    const QString defaultFolder = kDefaultFolder;
    const QString themeFolder = ":/CorvixThemes/" + m_themeName + '/';

    QString sheet;
    for (const QString& line : styles::readSheet(defaultFolder + "CorvixTheme.qss").split('\n'))
        sheet += withThemeImage(line, themeFolder) + '\n';
    if (themeFolder != defaultFolder)
        sheet += styles::readSheet(themeFolder + m_themeName + ".qss");
    if (m_fontSizeDelta > 0)
        sheet += styles::readSheet(defaultFolder + "BigFonts.qss");
    return sheet;
}
