#include "support/permissions.h"

#include "support/process.h"
#include "support/rerun.h"
#include "support/surroundings.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QStringList>

#include <gtest/gtest.h>

#include <linux/capability.h>
#include <sys/prctl.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <optional>
#include <utility>

namespace support {
namespace {

/// In the environment of the run that gives up the overrides.
constexpr char kMarker[] = "KAVREL_TEST_WITHOUT_PERMISSION_OVERRIDES";

/// Where the surroundings of a test make their roots.
constexpr char kRootsVariable[] = "KAVREL_TEST_ROOTS";

/// The capabilities that let a process read, write and list past permissions.
constexpr std::array kOverrides{CAP_DAC_OVERRIDE, CAP_DAC_READ_SEARCH};

using CapabilitySets = std::array<__user_cap_data_struct, _LINUX_CAPABILITY_U32S_3>;

bool readOwnCapabilities(CapabilitySets& sets)
{
    __user_cap_header_struct header{_LINUX_CAPABILITY_VERSION_3, 0};
    return ::syscall(SYS_capget, &header, sets.data()) == 0;
}

bool writeOwnCapabilities(CapabilitySets& sets)
{
    __user_cap_header_struct header{_LINUX_CAPABILITY_VERSION_3, 0};
    return ::syscall(SYS_capset, &header, sets.data()) == 0;
}

bool isEffective(const CapabilitySets& sets, int capability)
{
    return (sets[CAP_TO_INDEX(capability)].effective & CAP_TO_MASK(capability)) != 0;
}

/// Root's programs get the capabilities of the bounding set back when they start: each override
/// leaves that set, or, where this process may not change it, no program that it starts may gain
/// a capability that it lacks itself.
void keepOverridesFromStartedPrograms()
{
    for (const int capability : kOverrides) {
        if (::prctl(PR_CAPBSET_DROP, capability, 0, 0, 0) != 0)
            ::prctl(PR_SET_NO_NEW_PRIVS, 1, 0, 0, 0);
    }
}

void giveUpOverrides()
{
    keepOverridesFromStartedPrograms();
    CapabilitySets sets{};
    if (!readOwnCapabilities(sets))
        return;
    for (const int capability : kOverrides) {
        __user_cap_data_struct& set = sets[CAP_TO_INDEX(capability)];
        const __u32 others = ~CAP_TO_MASK(capability);
        set.effective &= others;
        set.permitted &= others;
        set.inheritable &= others;
    }
    writeOwnCapabilities(sets);
}

/// Runs the current test in a process that gives up the overrides. Its roots lie in this test's
/// own root: when it fails or crashes between taking a folder's permissions and giving them back,
/// it cannot remove them itself, and this process, which is not held back, removes them.
Finished runHeldBack()
{
    const QString childRoots = scratchPath(QStringLiteral("held-back-runs"));
    QDir().mkpath(childRoots);
    const std::optional<QByteArray> ownRoots = qEnvironmentVariableIsSet(kRootsVariable)
                                                   ? std::optional(qgetenv(kRootsVariable))
                                                   : std::nullopt;
    qputenv(kRootsVariable, QFile::encodeName(childRoots));
    qputenv(kMarker, "1");
    const Finished run = support::run(
        QCoreApplication::applicationFilePath(),
        {u"--gtest_filter="_qs + currentTestName(), u"--gtest_also_run_disabled_tests"_qs});
    qunsetenv(kMarker);
    if (ownRoots)
        qputenv(kRootsVariable, *ownRoots);
    else
        qunsetenv(kRootsVariable);
    if (!QDir(childRoots).removeRecursively())
        ADD_FAILURE() << "The roots of the run where permissions hold are left in "
                      << childRoots.toStdString();
    return run;
}

/// Makes the outcome of the test's run in another process this test's own.
void takeOutcome(const Finished& run)
{
    const std::string output = run.output.toStdString() + run.errors.toStdString();
    if (!passedItsOneTest(run))
        ADD_FAILURE() << "Did not pass where permissions hold (exit code " << run.exitCode << "):\n"
                      << output;
}

} // namespace

bool permissionsHoldBack()
{
    CapabilitySets sets{};
    if (!readOwnCapabilities(sets))
        return ::geteuid() != 0;
    return std::ranges::none_of(kOverrides,
                                [&](int capability) { return isEffective(sets, capability); });
}

bool ranWherePermissionsHoldBack()
{
    if (permissionsHoldBack())
        return false;
    if (qEnvironmentVariableIsSet(kMarker)) {
        ADD_FAILURE() << "This process could not give up its power to pass over permissions";
        return true;
    }
    takeOutcome(runHeldBack());
    return true;
}

void giveUpPermissionOverridesIfAsked()
{
    if (qEnvironmentVariableIsSet(kMarker))
        giveUpOverrides();
}

Immutable::Immutable(QString path)
    : m_path(std::move(path))
{
    m_made = run(u"chattr"_qs, {u"+i"_qs, m_path}).exitCode == 0;
}

Immutable::~Immutable()
{
    if (m_made)
        run(u"chattr"_qs, {u"-i"_qs, m_path});
}

} // namespace support
