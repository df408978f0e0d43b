#include "bookmarks/browser/firefoxinstallation.h"

#include "platform/messages/windowmessages.h"
#include "platform/registry.h"

#include <QDir>
#include <QFileInfo>

#include <set>

#include <unistd.h>

namespace bookmarks {

int MajorVersion(const QString& version)
{
    const QString text = version.trimmed();
    qsizetype digits = 0;
    while (digits < text.size() && digits < 9 && text[digits].isDigit())
        ++digits;
    return digits == 0 ? 0 : text.left(digits).toInt();
}

std::vector<FirefoxInstallation> FirefoxInstallations()
{
    std::vector<FirefoxInstallation> installations;
    const platform::Registry machine = platform::Registry::machine();
    for (const QString& version : machine.subkeys(kFirefoxKey)) {
        const std::optional<QString> program =
            machine.string(kFirefoxKey + u'\\' + version + u"\\Main"_qs, u"PathToExe"_qs);
        if (program && !program->isEmpty())
            installations.push_back({version, *program, MajorVersion(version)});
    }
    return installations;
}

QString ProgramOfProcess(std::int64_t processId)
{
    const QString folder = QStringLiteral("/proc/%1").arg(processId);
    const QFileInfo info(folder);
    if (!info.exists() || info.ownerId() != ::getuid())
        return {};
    return QFileInfo(folder + u"/exe"_qs).symLinkTarget();
}

std::optional<RunningFirefox> FindRunningFirefox()
{
    std::vector<FirefoxInstallation> installations = FirefoxInstallations();
    for (FirefoxInstallation& installation : installations)
        installation.program = QFileInfo(installation.program).canonicalFilePath();
    if (installations.empty())
        return std::nullopt;
    // The user's processes are those with windows in the user's session.
    std::set<std::int64_t> processes;
    for (const platform::ReceiverDescription& window : platform::topLevelReceivers())
        processes.insert(window.processId);
    for (const std::int64_t processId : processes) {
        const QString program = ProgramOfProcess(processId);
        if (program.isEmpty())
            continue;
        for (const FirefoxInstallation& installation : installations) {
            if (!installation.program.isEmpty() && installation.program == program)
                return RunningFirefox{processId, installation.major};
        }
    }
    return std::nullopt;
}

} // namespace bookmarks
