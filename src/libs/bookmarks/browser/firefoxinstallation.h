#pragma once

#include "platform/export.h"
#include "platform/messages/windowhandle.h"

#include <QString>

#include <cstdint>
#include <optional>
#include <vector>

namespace bookmarks {

/// The machine's key of the browser's installations.
inline const QString kFirefoxKey = QStringLiteral("SOFTWARE\\Mozilla\\Mozilla Firefox");

/// The major number of a version text ("3.0.19 (en-US)" gives 3, "10.0" 10); 0 when it does not
/// begin with a digit.
KAVREL_EXPORT int MajorVersion(const QString& version);

/// One installed version of the browser, as its key records it.
struct FirefoxInstallation
{
    QString version;
    /// The program, "PathToExe" of the version's "Main" key.
    QString program;
    int major = 0;
};

/// Every version whose key names a program.
KAVREL_EXPORT std::vector<FirefoxInstallation> FirefoxInstallations();

/// A running process of one of those programs.
struct RunningFirefox
{
    std::int64_t processId = 0;
    int major = 0;
};

/// The first of the user's processes with a window whose program is an installed version's
/// program: a process is never taken for the browser by its name alone.
KAVREL_EXPORT std::optional<RunningFirefox> FindRunningFirefox();

/// The program of a process of the user; empty for another user's or an ended one.
KAVREL_EXPORT QString ProgramOfProcess(std::int64_t processId);

/// Window messages that the browser's windows answer.
inline constexpr std::uint32_t kQuitMessage = 0x0012;
inline constexpr std::uint32_t kSystemCommand = 0x0112;
inline constexpr std::uint64_t kMinimizeCommand = 0xF020;
inline const QString kBrowserWindowClass = QStringLiteral("MozillaUIWindowClass");

} // namespace bookmarks
