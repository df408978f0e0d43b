#pragma once

#include <QString>
#include <QStringList>

#include <gtest/gtest.h>

namespace uninstalltest {

inline const QString kUninstallKey =
    QStringLiteral("Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\");
inline const QString kRunOnceKey =
    QStringLiteral("Software\\Microsoft\\Windows\\CurrentVersion\\RunOnce");

/// Makes the uninstallers' waits short: `tries` tries of 20 ms while the installer runs, no pause
/// at the end, and `limit` for an old uninstaller.
void shortenWaits(int tries = 3, int limitMilliseconds = 60000);

/// A script that stands for an old product's uninstaller. It writes its arguments, one a line,
/// to "<name>.args" beside it, and the content of the response file that a "/f1" argument names
/// to "<name>.response"; then it runs `then` in the shell, if anything. Its path, in quotes, as
/// an uninstall string starts.
QString recordingUninstaller(const QString& name, const QString& then = {});

/// What the script of that name recorded; empty when it never ran.
QStringList recordedArguments(const QString& name);
QByteArray recordedResponse(const QString& name);

/// Whether the arguments are "/s" and "/f1" with a response file that was made in the user's own
/// temporary folder under a name of `stem` and is gone since.
testing::AssertionResult answeredByResponseFile(const QStringList& arguments, const QString& stem);

/// A file of another user's, with a link to it planted in the user's temporary folder under the
/// name `planted`; what the file holds is `kVictimBytes`. Returns the file's path.
inline const QByteArray kVictimBytes = "another user's file\n";
QString plantLinkToVictim(const QString& planted);

/// Runs an uninstaller of the suite; its trace, one line each, without the line ends.
struct Traced
{
    int exitCode = -1;
    QStringList trace;
};
Traced runUninstaller(const QString& program);

} // namespace uninstalltest
