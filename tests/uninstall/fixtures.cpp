/*
 * Gives the uninstaller tests their surroundings: short waits in the registry, scripts that play
 * an old product's uninstaller, a planted link, and a runner that returns the trace. A script
 * leaves its records in files beside itself, and the recorded...() functions find them again by
 * the same name, so a name used twice shows the latest records.
 */
#include "fixtures.h"

#include "platform/folders.h"
#include "platform/registry.h"

#include "support/files.h"
#include "support/process.h"
#include "support/surroundings.h"

#include <QFile>
#include <QFileInfo>

namespace uninstalltest {

void shortenWaits(int tries, int limitMilliseconds)
{
    const platform::Registry machine = platform::Registry::machine();
    const QString key = QStringLiteral("Software\\Kavrel\\Uninstall");
    // The cast would turn a negative number of tries into a huge one, so callers pass zero or
    // more.
    machine.setNumber(key, "InstallerTries", std::uint32_t(tries));
    machine.setNumber(key, "InstallerPause", 20);
    machine.setNumber(key, "RetryPause", 20);
    machine.setNumber(key, "ClosingPause", 0);
    machine.setNumber(key, "UninstallerLimit", std::uint32_t(limitMilliseconds));
}

QString recordingUninstaller(const QString& name, const QString& then)
{
    const QString path = support::scratchPath("uninstallers/" + name);
    // "$0" is the script's own path, which puts the records beside it. The response file is copied
    // while the script runs, since the caller is expected to delete it afterwards;
    // "${argument#/f1}" turns "/f1/tmp/setup-1.iss" into "/tmp/setup-1.iss".
    support::writeFile(path,
                       QStringLiteral("#!/bin/sh\n"
                                      "printf '%s\\n' \"$@\" > \"$0.args\"\n"
                                      "for argument; do\n"
                                      "  case \"$argument\" in\n"
                                      "    /f1*) cat \"${argument#/f1}\" > \"$0.response\";;\n"
                                      "  esac\n"
                                      "done\n")
                               .toUtf8()
                           + then.toUtf8() + '\n');
    QFile::setPermissions(path, QFile::permissions(path) | QFile::ExeOwner);
    return '"' + path + '"';
}

QStringList recordedArguments(const QString& name)
{
    const QString text = QString::fromUtf8(
        support::readFile(support::scratchPath("uninstallers/" + name + ".args")));
    // Skipping empty parts drops the newline after the last argument, but also an empty argument;
    // a run without arguments therefore reads like no run.
    return text.split(u'\n', Qt::SkipEmptyParts);
}

QByteArray recordedResponse(const QString& name)
{
    return support::readFile(support::scratchPath("uninstallers/" + name + ".response"));
}

testing::AssertionResult answeredByResponseFile(const QStringList& arguments, const QString& stem)
{
    const QString prefix =
        "/f1" + platform::knownFolder(platform::Folder::Temporary) + '/' + stem + '-';
    // The count is tested first, as the rest indexes both arguments. The length test wants at
    // least one character between the dash and ".iss", so "setup-.iss" is refused.
    if (arguments.size() != 2 || arguments[0] != u"/s" || !arguments[1].startsWith(prefix)
        || !arguments[1].endsWith(u".iss") || arguments[1].size() <= prefix.size() + 4)
        return testing::AssertionFailure() << qPrintable(arguments.join(u' '));
    if (QFileInfo(arguments[1].mid(3)).exists())
        return testing::AssertionFailure() << "the response file is still there";
    return testing::AssertionSuccess();
}

QString plantLinkToVictim(const QString& planted)
{
    const QString victim = support::scratchPath("another user/" + planted);
    support::writeFile(victim, kVictimBytes);
    // A program that wrote to this fixed name would follow the link and change the victim's bytes,
    // which the caller can compare with kVictimBytes.
    const QString link = platform::knownFolder(platform::Folder::Temporary) + '/' + planted;
    QFile::link(victim, link);
    return victim;
}

Traced runUninstaller(const QString& program)
{
    const support::Finished finished = support::run(program, {});
    Traced traced{finished.exitCode, {}};
    for (const QByteArray& line : finished.errors.split('\n')) {
        // The trace arrives on the error stream. A line of nothing but a carriage return is not
        // empty here and is kept as an empty entry.
        if (!line.isEmpty())
            traced.trace.append(QString::fromUtf8(line.endsWith('\r') ? line.chopped(1) : line));
    }
    return traced;
}

} // namespace uninstalltest
