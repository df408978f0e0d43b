#pragma once

#include "platform/export.h"

#include <QString>

#include <cstdint>
#include <optional>

namespace platform {

/// The Windows version that the suite's programs behave as on, which the machine's
/// "HKLM\Software\Kavrel" value "SystemVersion" sets, such as "6.1.7601 Service Pack 1" or
/// "Windows 4.10.2222" (a platform word first: "Win32s", "Windows" or "Windows NT", the default).
struct SystemVersion
{
    enum Platform : std::uint32_t { Win32s = 0, Windows = 1, WindowsNt = 2 };

    std::uint32_t platformId = WindowsNt;
    std::uint32_t majorVersion = 6;
    std::uint32_t minorVersion = 1;
    std::uint32_t buildNumber = 7601;
    /// "Service Pack 1", or empty.
    QString servicePack = QStringLiteral("Service Pack 1");

    bool operator==(const SystemVersion&) const = default;
};

/// Read afresh on each call; the default above when the value is missing or is no version.
KAVREL_EXPORT SystemVersion systemVersion();

/// Reads the value's text; none when it is no version.
KAVREL_EXPORT std::optional<SystemVersion> readSystemVersion(QStringView text);

} // namespace platform
