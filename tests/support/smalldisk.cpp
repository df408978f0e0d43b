#include "support/smalldisk.h"

#include "support/mountnamespace.h"

#include <QDir>

#include <gtest/gtest.h>

namespace support {
namespace {

/// What the script of a run whose disk could not be mounted ends with.
constexpr int kNotMounted = 97;

/// Mounts the disk, then hands over to the caller's script: sh -c SCRIPT sh SIZE SCRIPT FOLDER
/// ARGUMENTS...
QString mountingScript()
{
    return QString(R"(size=$1 script=$2
shift 2
mount -t tmpfs -o "size=$size,mode=700" tmpfs "$1" || exit %1
exec sh -c "$script" sh "$@"
)")
        .arg(kNotMounted);
}

bool wasMounted(const Finished& run)
{
    return run.exitCode != kNotMounted && !run.errors.startsWith("unshare: ");
}

} // namespace

Finished runOnSmallDisk(const QString& folder, const QString& size, const QString& script,
                        const QStringList& arguments)
{
    QDir().mkpath(folder);
    QByteArray refusals;
    // The first way that the machine allows is used.
    for (const QStringList& way : waysOfUnsharingMounts()) {
        const QStringList words =
            way + QStringList{"sh", "-c", mountingScript(), "sh", size, script, folder} + arguments;
        Finished run = support::run("unshare", words);
        if (wasMounted(run))
            return run;
        refusals += "unshare " + way.join(' ').toUtf8() + ": " + run.errors;
    }
    ADD_FAILURE() << "this machine lets a run mount a small disk of its own neither as root nor "
                     "in a user namespace of its own:\n"
                  << refusals.toStdString();
    return {};
}

} // namespace support
