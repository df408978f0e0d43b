/*
 * Splits the work in two: a choice worked out from file names alone, and the steps that apply it
 * to the application. The choice carries the file name to the installation and the script's flags
 * to the font and layout, so the language table is searched once, while choosing. A folder without
 * a matching file ends the work before either step.
 */
#include "flickwell/startup/translations.h"

#include "platform/resolver.h"
#include "platform/settings.h"
#include "platform/translation.h"

#include <QApplication>
#include <QDir>

#include <algorithm>

namespace flickwell {
namespace {

struct SpecialLanguage
{
    const char* code;
    bool rightToLeft = false;
    bool largeType = false;
};

/// In the order in which they are looked for in a file name.
constexpr SpecialLanguage kSpecialLanguages[] = {
    {.code = "ara", .rightToLeft = true},
    {.code = "chi-hk", .largeType = true},
    {.code = "chi-sc", .largeType = true},
    {.code = "chi-tc", .largeType = true},
    {.code = "heb", .rightToLeft = true},
    {.code = "jpn"},
    {.code = "kor"},
    {.code = "tha", .largeType = true},
    {.code = "vie"},
    {.code = "gre"},
    {.code = "rus"},
};

constexpr int kLargePointSize = 11;

// Takes the font by value, so that enlarging it leaves the caller's font alone.
void adaptToScript(const TranslationChoice& choice, QFont font)
{
    if (choice.ownFonts)
        return;
    if (choice.largeType)
        font.setPointSize(kLargePointSize);
    QApplication::setFont(font);
    if (choice.rightToLeft)
        QApplication::setLayoutDirection(Qt::RightToLeft);
}

} // namespace

TranslationChoice chooseTranslation(const QStringList& fileNames, const QString& language)
{
    if (fileNames.isEmpty())
        return {};

    TranslationChoice choice;
    // With "Flickwell_chi-sc.qm" and "Flickwell_eng.qm", "eng" takes the second; "dut" matches
    // neither and takes the first, which then asks for large type.
    choice.fileName = fileNames.filter(language).value(0, fileNames.first());
    const auto* special =
        std::ranges::find_if(kSpecialLanguages, [&](const SpecialLanguage& candidate) {
            return choice.fileName.contains(candidate.code);
        });
    // A script that is not listed keeps the defaults: the suite's own fonts, left to right, at the
    // normal size.
    if (special != std::end(kSpecialLanguages)) {
        choice.ownFonts = false;
        choice.rightToLeft = special->rightToLeft;
        choice.largeType = special->largeType;
    }
    return choice;
}

void installTranslations(const QFont& systemFont)
{
    const QDir folder(platform::suiteFolder() + "/Lang");
    const QStringList files = folder.entryList({"Flickwell_*.qm"}, QDir::Files, QDir::Name);
    if (files.isEmpty())
        return;

    const platform::Settings machine(R"(HKEY_LOCAL_MACHINE\SOFTWARE\Kavrel\Harvane)");
    const QString language = machine.value("Current Language").toString();
    const TranslationChoice choice = chooseTranslation(files, language);

    platform::installTranslation(folder.filePath(choice.fileName));
    // Qt's file goes by the language asked for, even when the choice fell back to another.
    platform::installTranslation(folder.filePath("qt_" + language + ".qm"));
    adaptToScript(choice, systemFont);
}

} // namespace flickwell
