#pragma once

#include <QFont>
#include <QStringList>

namespace flickwell {

/// The program's translation for a language, and what its script asks of the type and layout.
struct TranslationChoice
{
    /// Empty when the program has no translation at all.
    QString fileName;
    /// The suite's own type covers the script.
    bool ownFonts = true;
    bool rightToLeft = false;
    /// The script needs a larger application font.
    bool largeType = false;
};

/// Takes the first of `fileNames` (sorted) that names `language`, or else the first of all. Its
/// name, not the language asked for, decides the type and the direction.
TranslationChoice chooseTranslation(const QStringList& fileNames, const QString& language);

/// Installs the translation for the suite's language, if the program has any. One in a script that
/// the program's font lacks brings back `systemFont`, and may turn the layout right to left.
void installTranslations(const QFont& systemFont);

} // namespace flickwell
