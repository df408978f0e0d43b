/*
 * Turns the registry's version text into a SystemVersion: a leading platform word is cut off, then
 * one pattern must match all that remains. Text that fails it gives none, which the registry
 * reader replaces with the default.
 */
#include "platform/resources/systemversion.h"

#include "platform/registry.h"

#include <QRegularExpression>

#include <array>

namespace platform {
namespace {

const QString kKey = QStringLiteral("Software\\Kavrel");
const QString kValue = QStringLiteral("SystemVersion");

struct NamedPlatform
{
    const char16_t* name;
    SystemVersion::Platform platform;
};

// The longer name first, since "Windows" begins "Windows NT".
constexpr std::array kPlatforms{
    NamedPlatform{u"Windows NT", SystemVersion::WindowsNt},
    NamedPlatform{u"Windows", SystemVersion::Windows},
    NamedPlatform{u"Win32s", SystemVersion::Win32s},
};

// Cuts the platform word off the caller's `text`; without one, `text` stays as it is and counts as
// Windows NT.
SystemVersion::Platform readPlatform(QStringView& text)
{
    for (const NamedPlatform& named : kPlatforms) {
        const QStringView name(named.name);
        // Whitespace or the end must follow the word, so "Windows98" names no platform.
        if (text.startsWith(name, Qt::CaseInsensitive)
            && (text.size() == name.size() || text[name.size()].isSpace())) {
            text = text.sliced(name.size()).trimmed();
            return named.platform;
        }
    }
    return SystemVersion::WindowsNt;
}

} // namespace

std::optional<SystemVersion> readSystemVersion(QStringView text)
{
    text = text.trimmed();
    SystemVersion version;
    version.platformId = readPlatform(text);

    // Five digits at most per number, so toUInt() cannot overflow.
    static const QRegularExpression numbers(
        QStringLiteral("^(\\d{1,5})\\.(\\d{1,5})(?:\\.(\\d{1,5}))?(?:\\s+(.*))?$"));
    const QRegularExpressionMatch match = numbers.match(text.toString());
    if (!match.hasMatch())
        return std::nullopt;
    version.majorVersion = match.capturedView(1).toUInt();
    version.minorVersion = match.capturedView(2).toUInt();
    // A build left out reads as 0, not as the default 7601: "Windows 4.10" gives 4, 10, 0 and an
    // empty service pack.
    version.buildNumber = match.capturedView(3).toUInt();
    version.servicePack = match.captured(4).trimmed();
    return version;
}

SystemVersion systemVersion()
{
    const std::optional<QString> text = Registry::machine().string(kKey, kValue);
    if (!text)
        return {};
    return readSystemVersion(*text).value_or(SystemVersion());
}

} // namespace platform
