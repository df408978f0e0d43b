#include "harvane/base/translator.h"

#include "harvane/base/constants.h"
#include "harvane/base/util.h"
#include "platform/registry.h"
#include "platform/resolver.h"

#include <QCoreApplication>
#include <QFileInfo>

#include <array>
#include <string_view>

namespace harvane {

namespace {

struct LanguageName
{
    const char* code;
    struct
    {
        const char* source;
        const char* comment;
    } name;
};

constexpr std::array<LanguageName, 36> kLanguages = {{
    {"ara", QT_TRANSLATE_NOOP3("QellTranslator", "[Arabic (Saudi-Arabia)]",
                               "Localized name of the language")},
    {"chi-hk",
     QT_TRANSLATE_NOOP3("QellTranslator", "[Hong Kong Chinese]", "Localized name of the language")},
    {"chi-sc", QT_TRANSLATE_NOOP3("QellTranslator", "[Simplified Chinese]",
                                  "Localized name of the language")},
    {"chi-tc", QT_TRANSLATE_NOOP3("QellTranslator", "[Traditional Chinese]",
                                  "Localized name of the language")},
    {"cze", QT_TRANSLATE_NOOP3("QellTranslator", "[Czech]", "Localized name of the language")},
    {"dan", QT_TRANSLATE_NOOP3("QellTranslator", "[Danish]", "Localized name of the language")},
    {"dut", QT_TRANSLATE_NOOP3("QellTranslator", "[Dutch (Netherlands)]",
                               "Localized name of the language")},
    {"eng", QT_TRANSLATE_NOOP3("QellTranslator", "[English]", "Localized name of the language")},
    {"eng-us",
     QT_TRANSLATE_NOOP3("QellTranslator", "[American English]", "Localized name of the language")},
    {"fin", QT_TRANSLATE_NOOP3("QellTranslator", "[Finnish]", "Localized name of the language")},
    {"fre",
     QT_TRANSLATE_NOOP3("QellTranslator", "[French (European)]", "Localized name of the language")},
    {"fre-ca",
     QT_TRANSLATE_NOOP3("QellTranslator", "[Canadian French]", "Localized name of the language")},
    {"ger", QT_TRANSLATE_NOOP3("QellTranslator", "[German]", "Localized name of the language")},
    {"gre", QT_TRANSLATE_NOOP3("QellTranslator", "[Greek]", "Localized name of the language")},
    {"heb", QT_TRANSLATE_NOOP3("QellTranslator", "[Hebrew]", "Localized name of the language")},
    {"hun", QT_TRANSLATE_NOOP3("QellTranslator", "[Hungarian]", "Localized name of the language")},
    {"ind", QT_TRANSLATE_NOOP3("QellTranslator", "[Indonesian]", "Localized name of the language")},
    {"ita", QT_TRANSLATE_NOOP3("QellTranslator", "[Italian]", "Localized name of the language")},
    {"jpn", QT_TRANSLATE_NOOP3("QellTranslator", "[Japanese]", "Localized name of the language")},
    {"kor", QT_TRANSLATE_NOOP3("QellTranslator", "[Korean]", "Localized name of the language")},
    {"may", QT_TRANSLATE_NOOP3("QellTranslator", "[Bahasa Malesia (Malay)]",
                               "Localized name of the language")},
    {"nor", QT_TRANSLATE_NOOP3("QellTranslator", "[Norwegian]", "Localized name of the language")},
    {"pol", QT_TRANSLATE_NOOP3("QellTranslator", "[Polish]", "Localized name of the language")},
    {"por", QT_TRANSLATE_NOOP3("QellTranslator", "[Portuguese (European)]",
                               "Localized name of the language")},
    {"por-br", QT_TRANSLATE_NOOP3("QellTranslator", "[Brazilian Portuguese]",
                                  "Localized name of the language")},
    {"rum", QT_TRANSLATE_NOOP3("QellTranslator", "[Romanian]", "Localized name of the language")},
    {"rus", QT_TRANSLATE_NOOP3("QellTranslator", "[Russian]", "Localized name of the language")},
    {"slk", QT_TRANSLATE_NOOP3("QellTranslator", "[Slovak]", "Localized name of the language")},
    {"slv", QT_TRANSLATE_NOOP3("QellTranslator", "[Slovenian]", "Localized name of the language")},
    {"spa", QT_TRANSLATE_NOOP3("QellTranslator", "[Spanish]", "Localized name of the language")},
    {"spa-co", QT_TRANSLATE_NOOP3("QellTranslator", "[Colombian Spanish (American Spanish)]",
                                  "Localized name of the language")},
    {"swe", QT_TRANSLATE_NOOP3("QellTranslator", "[Swedish]", "Localized name of the language")},
    {"tgl", QT_TRANSLATE_NOOP3("QellTranslator", "[Filipino (Tagalog)]",
                               "Localized name of the language")},
    {"tha", QT_TRANSLATE_NOOP3("QellTranslator", "[Thai]", "Localized name of the language")},
    {"tur", QT_TRANSLATE_NOOP3("QellTranslator", "[Turkish]", "Localized name of the language")},
    {"vie", QT_TRANSLATE_NOOP3("QellTranslator", "[Vietnamese]", "Localized name of the language")},
}};

} // namespace

QString QellTranslator::translate(const char* context, const char* sourceText,
                                  const char* disambiguation, int n) const
{
    static constexpr std::string_view kNamespace = "harvane::";
    if (context && std::string_view(context).starts_with(kNamespace))
        context += kNamespace.size();
    return QTranslator::translate(context, sourceText, disambiguation, n);
}

bool QellTranslator::loadLanguage(const QString& code, bool toolkitTexts)
{
    const QString baseName = QFileInfo(QCoreApplication::applicationFilePath()).completeBaseName();
    const QString language = code.isEmpty() ? languageFromRegistry() : code;
    const QString fileName = (toolkitTexts ? u"qt"_qs : baseName) + u'_' + language;
    m_loadedLanguage = language;
    return load(fileName, platform::languageFolder());
}

QString QellTranslator::languageFromRegistry()
{
    const QString key = QLatin1String(kSoftwareKey) + QellUtil::uiManufacturer() + u'\\'
                        + QLatin1String(kApplicationName);
    return platform::languageOrEnglish(
        platform::Registry::machine().value(key, QLatin1String(kCurrentLanguage)));
}

void QellTranslator::initLanguageNames()
{
    m_languageNames.clear();
    for (const LanguageName& language : kLanguages) {
        m_languageNames.insert(QLatin1String(language.code),
                               QCoreApplication::translate("QellTranslator", language.name.source,
                                                           language.name.comment));
    }
}

bool QellTranslator::isRightToLeft(const QString& code)
{
    return code == u"heb"_qs || code == u"ara"_qs;
}

} // namespace harvane
