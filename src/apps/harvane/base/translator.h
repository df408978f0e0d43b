#pragma once

#include <QHash>
#include <QTranslator>

namespace harvane {

/// Loads the launcher's texts, or Qt's own, for a language code such as "ger" or "eng-us", and
/// names the languages in the loaded one.
///
/// A language file keeps a class's texts under the class name alone ("QellMainWindow"), which is
/// what its translators know. The launcher's classes live in the namespace harvane, whose name
/// `tr` puts in front of the context; the translator looks such a text up without it.
class QellTranslator : public QTranslator
{
public:
    QellTranslator() = default;

    QString translate(const char* context, const char* sourceText,
                      const char* disambiguation = nullptr, int n = -1) const override;

    /// The registry's code when `code` is empty. The file is "<program>_<code>.qm", or with
    /// `toolkitTexts` "qt_<code>.qm", in the suite's language folder. The code is kept even when
    /// the file cannot be loaded.
    bool loadLanguage(const QString& code, bool toolkitTexts);

    /// The suite's language code, empty when none is set.
    static QString languageFromRegistry();

    QString language() const { return m_loadedLanguage; }
    /// Empty for a code that the table lacks, or before `initLanguageNames`.
    QString languageName() const { return m_languageNames.value(m_loadedLanguage); }
    void initLanguageNames();

    /// Whether the code's languages are written right to left.
    static bool isRightToLeft(const QString& code);

private:
    QString m_loadedLanguage;
    QHash<QString, QString> m_languageNames;
};

} // namespace harvane
