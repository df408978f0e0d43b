/*
 * Chooses one of the program's .qm files by the language that the machine's settings name,
 * installs it and Qt's own file for that language, and then fits font and direction to the script.
 * The chosen file's name, not the setting, is what the language table is searched with, so a
 * fallback file brings the type that its own script needs.
 */
#include "flickwell/program/translations.h"

#include "platform/resolver.h"
#include "platform/settings.h"

#include <QApplication>
#include <QDir>
#include <QTranslator>

#include <algorithm>

namespace flickwell {
namespace {

struct SpecialLanguage
{
    const char* code;
    bool rightToLeft = false;
    bool largeType = false;
};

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

// The application owns the translator, because installing one does not hand over ownership and it
// must outlive this call. A file that fails to load is not installed.
void installTranslator(const QString& path)
{
    auto* translator = new QTranslator(qApp);
    if (translator->load(path))
        QApplication::installTranslator(translator);
}

// Only a listed script changes the font: "rus", with neither flag, gets it at its own size, "tha"
// at 11 points.
void adaptToScript(const QString& fileName, QFont font)
{
    const auto* language =
        std::ranges::find_if(kSpecialLanguages, [&](const SpecialLanguage& special) {
            return fileName.contains(special.code);
        });
    if (language == std::end(kSpecialLanguages))
        return;

    if (language->largeType)
        font.setPointSize(kLargePointSize);
    QApplication::setFont(font);
    if (language->rightToLeft)
        QApplication::setLayoutDirection(Qt::RightToLeft);
}

} // namespace

void installTranslations(const QFont& systemFont)
{
    const QDir folder(platform::suiteFolder() + "/Lang");
    const QStringList files = folder.entryList({"Flickwell_*.qm"}, QDir::Files, QDir::Name);
    if (files.isEmpty())
        return;

    const platform::Settings machine(R"(HKEY_LOCAL_MACHINE\SOFTWARE\Kavrel\Harvane)");
    const QString language = machine.value("Current Language").toString();
    // When no name contains the language, the first in name order is taken.
    const QString chosen = files.filter(language).value(0, files.first());
    installTranslator(folder.filePath(chosen));
    installTranslator(folder.filePath("qt_" + language + ".qm"));
    adaptToScript(chosen, systemFont);
}

} // namespace flickwell
