/*
 * Runs the current test again through the unshare program, so that it can mount disks without the
 * rest of the machine seeing them, and mounts such disks. An environment variable tells the two
 * processes apart: the first sets it before it starts the second, and the second finds it set and
 * goes on with the test's body. The first only judges how the second ended.
 */
#include "support/mountnamespace.h"

#include "support/process.h"
#include "support/rerun.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

#include <sys/mount.h>

namespace support {
namespace {

/// In the environment of the run in a mount namespace of its own.
constexpr char kMarker[] = "KAVREL_TEST_IN_MOUNT_NAMESPACE";

} // namespace

const QList<QStringList>& waysOfUnsharingMounts()
{
    static const QList<QStringList> ways = {
        {u"--mount"_qs, u"--propagation"_qs, u"private"_qs},
        {u"--user"_qs, u"--map-root-user"_qs, u"--mount"_qs, u"--propagation"_qs, u"private"_qs},
    };
    return ways;
}

bool ranInAMountNamespace()
{
    if (qEnvironmentVariableIsSet(kMarker))
        return false;
    qputenv(kMarker, "1");
    QByteArray refusals;
    bool ran = false;
    for (const QStringList& way : waysOfUnsharingMounts()) {
        const Finished run = support::run(
            u"unshare"_qs, way
                               + QStringList{QCoreApplication::applicationFilePath(),
                                             u"--gtest_filter="_qs + currentTestName()});
        // Errors that open with unshare's own name count as its refusal, and the next way is
        // tried. Any other ending is taken as the test's own run, and no further way is tried.
        if (run.errors.startsWith("unshare: ")) {
            refusals += "unshare " + way.join(u' ').toUtf8() + ": " + run.errors;
            continue;
        }
        if (!passedItsOneTest(run))
            ADD_FAILURE() << "Did not pass in a mount namespace of its own (exit code "
                          << run.exitCode << "):\n"
                          << run.output.toStdString() << run.errors.toStdString();
        ran = true;
        break;
    }
    // Left set, the marker would make a later test in this process take itself for the rerun and
    // mount on the machine itself.
    qunsetenv(kMarker);
    if (!ran)
        ADD_FAILURE() << "this machine gives a test a mount namespace of its own neither as root "
                         "nor in a user namespace of its own:\n"
                      << refusals.toStdString();
    return true;
}

MemoryDisk::MemoryDisk(const QString& folder, const QString& size)
    : m_folder(folder)
{
    QDir().mkpath(folder);
    // A size of "64k" gives "mode=700,size=64k".
    const QByteArray options = size.isEmpty() ? "mode=700" : "mode=700,size=" + size.toLatin1();
    m_mounted =
        ::mount("tmpfs", QFile::encodeName(folder).constData(), "tmpfs", 0, options.constData())
        == 0;
}

MemoryDisk::~MemoryDisk()
{
    // Detaching takes the disk out of the folder tree even while a file on it is still open.
    if (m_mounted)
        ::umount2(QFile::encodeName(m_folder).constData(), MNT_DETACH);
}

} // namespace support
