/*
 * Turns an application key into a display text through a chain of fallbacks, where an empty text
 * passes control to the next step. Fixed wordings come first, then the description in the
 * machine's registry, then the phone or no-application wording, and at last the key itself.
 * Numbered texts are taken from the language module if it has them and otherwise from the built-in
 * table.
 */
#include "syncmodel/environment/environmentcontrol.h"
#include "syncmodel/maps/mapsetup.h"
#include "syncmodel/setup/synchsetup.h"

#include "platform/registry.h"
#include "platform/resources/resourcemodule.h"

#include <array>
#include <memory>

namespace syncmodel {

namespace {

struct KeyText
{
    const char16_t* key;
    std::uint32_t string;
};

// PINDLE has no row here, because its text depends on the settings; fixedText treats it before it
// searches this table.
constexpr std::array<KeyText, 9> kKeyStrings = {{
    {u"NOTES45", 1994},
    {u"NOTES50", 1994},
    {u"ORG50", 1993},
    {u"OUTLOOK", 1992},
    {u"OUTLOOK2", 1997},
    {u"OUTLOOKX", 1991},
    {u"VISTAPIM", 1999},
    {u"WINDOWS7PIM", 1987},
    {u"WADRB", 1996},
}};

constexpr std::uint32_t kPhoneString = 1021;
constexpr std::uint32_t kNoApplicationString = 1023;
constexpr std::uint32_t kBookmarksString = 1998;
/// Bookmark browsers 1, 2 and 3.
constexpr std::array<std::uint32_t, 3> kBrowserStrings = {1990, 1989, 1988};

/// The wording when no language module has the string.
constexpr std::array<std::pair<std::uint32_t, const char16_t*>, 15> kDefaultTexts = {{
    {1021, u"Phone"},
    {1023, u"No application"},
    {1987, u"Windows 7 Contacts and Calendar"},
    {1988, u"Mozilla Firefox 3 Bookmarks"},
    {1989, u"Mozilla Firefox 2 Bookmarks"},
    {1990, u"Internet Explorer Favorites"},
    {1991, u"Outlook Express / Windows Mail"},
    {1992, u"Microsoft Outlook"},
    {1993, u"Lotus Organizer"},
    {1994, u"Lotus Notes"},
    {1996, u"Windows Address Book"},
    {1997, u"Microsoft Outlook 2000 and later"},
    {1998, u"Bookmarks"},
    {1999, u"Windows Contacts and Calendar"},
    {0, nullptr},
}};

QString textOf(std::uint32_t id, const platform::ResourceModule* strings)
{
    if (strings) {
        // Only a string that the module lacks leads on to the built-in texts; one that is present
        // but empty is returned as it is.
        if (const std::optional<QString> text = strings->string(id))
            return *text;
    }
    for (const auto& [number, text] : kDefaultTexts) {
        if (number == id && text)
            return QString::fromUtf16(text);
    }
    return {};
}

QString fixedText(const QString& key, const CSynchSetup* settings,
                  const platform::ResourceModule* strings)
{
    if (key == u"PINDLE") {
        QString text;
        if (settings) {
            // Browsers count from 1: browser 2 reads kBrowserStrings[1], string 1989. With 0, a
            // number above 3 or no settings, the text stays empty and the general bookmarks string
            // is used.
            const std::uint16_t browser = settings->GetBookmarkBrowser();
            if (browser >= 1 && browser <= 3)
                text = textOf(kBrowserStrings[browser - 1], strings);
        }
        return text.isEmpty() ? textOf(kBookmarksString, strings) : text;
    }
    for (const KeyText& entry : kKeyStrings) {
        if (key == QStringView(entry.key))
            return textOf(entry.string, strings);
    }
    return {};
}

QString registeredText(const QString& key, CEnvironmentControl& environment)
{
    const QString path = environment.GetSettingsKey() + u"\\SupportedApps\\"_qs + key;
    const platform::Registry machine = platform::Registry::machine();
    // The named value wins; if it is absent or empty, the value read without a name takes its
    // place.
    QString text = machine.value(path, u"Description"_qs).toString();
    if (text.isEmpty())
        text = machine.value(path).toString();
    return text;
}

} // namespace

QString GetEngineDisplayName(const QString& key, int, const CSynchSetup* settings,
                             CEnvironmentControl* environment,
                             const platform::ResourceModule* strings)
{
    QString text = fixedText(key, settings, strings);
    // An empty key must not get to the registry, as the path would then end at SupportedApps
    // itself and not at an application.
    if (text.isEmpty() && !key.isEmpty()) {
        // Owns the environment made for this call. The raw pointer taken from it is valid only up
        // to the end of this block.
        std::unique_ptr<CEnvironmentControl> own;
        if (!environment) {
            own = std::make_unique<CEnvironmentControl>();
            environment = own.get();
        }
        text = registeredText(key, *environment);
    }
    // Tested after the registry, so a description registered for a phone key takes precedence over
    // the general phone wording.
    if (text.isEmpty() && (key == u"DRAVEK" || key == kSyncMLPhoneKey))
        text = textOf(kPhoneString, strings);
    else if (text.isEmpty() && key.isEmpty())
        text = textOf(kNoApplicationString, strings);
    // A key that is not empty therefore never gives an empty text.
    return text.isEmpty() ? key : text;
}

} // namespace syncmodel
