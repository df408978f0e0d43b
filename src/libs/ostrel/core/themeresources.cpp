/*
 * Supplies theme colours and the suite's font, and installs the crash filter. A colour goes from a
 * string resource through parseColor into a cache keyed by module and id. Private fonts are read
 * from the theme module and registered with Qt, and their ids are kept so that removePrivateFonts
 * can take them back. suiteFont and HarvaneLoadFont both see to that loading before they use the
 * family.
 */
#include "ostrel/core/themeresources.h"

#include "ostrel/core/reshandler.h"

#include "platform/crashfilter.h"
#include "platform/resources/resourcemodule.h"
#include "styleapi/fonts.h"

#include <QFontDatabase>
#include <QFontMetrics>

namespace ostrel {

namespace {

constexpr std::uint32_t kPrivateFonts[] = {34004, 34003, 34001, 34002};
/// The longest colour text that a read of 20 characters gives.
constexpr qsizetype kColourLength = 19;

struct PrivateFonts
{
    bool loaded = false;
    int ids[4] = {-1, -1, -1, -1};
};

PrivateFonts& privateFonts()
{
    static PrivateFonts fonts;
    return fonts;
}

/// The digits at a position; 0 when there are none, at most 255.
int numberAt(QStringView text, qsizetype position)
{
    // The cap of 256 at each step keeps a long run of digits from overflowing: "3000" goes 3, 30,
    // 256, 256 and ends as 255. Digits must start right at the position, so a space after a comma
    // gives 0.
    int value = 0;
    for (; position < text.size() && text[position].isDigit(); ++position)
        value = std::min(value * 10 + text[position].digitValue(), 256);
    return std::min(value, 255);
}

} // namespace

CStrColorLoader& CStrColorLoader::instance()
{
    static CStrColorLoader loader;
    return loader;
}

void CStrColorLoader::ResetThemeColorCache()
{
    instance().m_cache.clear();
}

COLORREF CStrColorLoader::parseColor(QStringView text)
{
    text = text.left(kColourLength);
    const qsizetype first = text.indexOf(QLatin1Char(','));
    const qsizetype second = first < 0 ? -1 : text.indexOf(QLatin1Char(','), first + 1);
    const int red = numberAt(text, 0);
    const int green = first < 0 ? 0 : numberAt(text, first + 1);
    const int blue = second < 0 ? 0 : numberAt(text, second + 1);
    // Red is the low byte: "255,128,0" gives 255 + 256 * 128 = 33023, or 0x0080FF.
    return COLORREF(red + 256 * green + 65536 * blue);
}

bool CStrColorLoader::LoadColor(ModuleHandle module, std::uint32_t id, COLORREF& colour)
{
    const auto key = std::make_pair(module, id);
    if (auto found = m_cache.constFind(key); found != m_cache.constEnd()) {
        colour = *found;
        return true;
    }
    if (!module)
        return false;
    const std::optional<QString> text = module->string(id);
    // Failures are not cached, so a missing string is looked up again at every call.
    if (!text || text->isEmpty())
        return false;
    colour = parseColor(*text);
    m_cache.insert(key, colour);
    return true;
}

void LoadPrivateFonts()
{
    styleapi::installFontSubstitutions();
    const ModuleHandle theme = CResHandler::instance().GetThemeInstance();
    PrivateFonts& fonts = privateFonts();
    for (std::size_t i = 0; i < std::size(kPrivateFonts); ++i) {
        const std::optional<QByteArray> data =
            theme ? theme->data(platform::ResourceType::Ttf, kPrivateFonts[i]) : std::nullopt;
        // A font that the theme lacks leaves its slot as it was, and Qt returns -1 for data it
        // can't use; removal skips negative ids.
        if (data)
            fonts.ids[i] = QFontDatabase::addApplicationFontFromData(*data);
    }
}

void loadPrivateFontsOnce()
{
    PrivateFonts& fonts = privateFonts();
    if (fonts.loaded)
        return;
    // Set before loading and whatever the outcome: fonts missing at the first call are not tried
    // again here.
    fonts.loaded = true;
    LoadPrivateFonts();
}

void removePrivateFonts()
{
    for (int& id : privateFonts().ids) {
        if (id >= 0)
            QFontDatabase::removeApplicationFont(id);
        // Clearing the id makes a second removal harmless. The loaded flag stays set, so
        // loadPrivateFontsOnce does not add the fonts again.
        id = -1;
    }
}

QFont suiteFont(int pixelHeight, int weight)
{
    loadPrivateFontsOnce();
    QFont font(QString::fromLatin1(styleapi::kTextFamily));
    font.setWeight(QFont::Weight(weight));
    // The height is that of a line, ascent and descent, where a pixel size is the em's: the size
    // is the largest whose line fits.
    font.setPixelSize(std::max(1, pixelHeight));
    const int line = QFontMetrics(font).height();
    if (line > pixelHeight) {
        // A proportional first guess: for a height of 16 and a measured line of 20, 16 * 16 / 20
        // gives 12. The loop then tries 13, 14 and so on, and keeps the last size whose line is
        // within 16.
        font.setPixelSize(std::max(1, pixelHeight * pixelHeight / line));
        while (font.pixelSize() < pixelHeight) {
            QFont larger = font;
            larger.setPixelSize(font.pixelSize() + 1);
            if (QFontMetrics(larger).height() > pixelHeight)
                break;
            font = larger;
        }
    }
    return font;
}

} // namespace ostrel

ostrel::COLORREF HarvaneLoadColor(ostrel::ModuleHandle module, std::uint32_t id)
{
    // Resolved before the lookup, so that the cache key holds the real module. This call may
    // itself empty the cache when the theme's name has changed.
    if (!module)
        module = ostrel::CResHandler::instance().GetThemeInstance();
    ostrel::COLORREF colour = 0;
    return ostrel::CStrColorLoader::instance().LoadColor(module, id, colour) ? colour : 0;
}

void HarvaneLoadFont(QFont* font)
{
    ostrel::loadPrivateFontsOnce();
    if (font)
        font->setFamily(QString::fromLatin1(styleapi::kTextFamily));
}

int HarvaneInitializeWER()
{
    platform::installCrashFilter();
    return 1;
}
