#include "modes.h"

#include "named.h"

#include "smlserver/support/profile.h"

#include "syncmodel/setup/synchsetup.h"

namespace roundtrip {
namespace {

/// The direction page's codes: both ways, from the phone to the PC only, from the PC to the
/// phone only, and the PC's content replacing the phone's.
constexpr std::uint16_t kBothWays = 0;
constexpr std::uint16_t kFromPhone = 1;
constexpr std::uint16_t kFromPc = 2;
constexpr std::uint16_t kReplacePhone = 274;

/// The conflict modes that the direction page sets with a one-way direction: the side that sends
/// wins.
constexpr int kPhoneWins = 0;
constexpr int kPcWins = 1;
constexpr int kKeepConflicts = -1;

constexpr SyncMode kModes[] = {
    {u"two-way", kBothWays, kKeepConflicts, true, true, false, false},
    {u"afresh", kBothWays, kKeepConflicts, true, true, false, true},
    {u"from-phone", kFromPhone, kPhoneWins, true, false, false, false},
    {u"from-pc", kFromPc, kPcWins, false, true, false, false},
    {u"replace-phone", kReplacePhone, kPcWins, false, true, true, false},
};

} // namespace

std::span<const SyncMode> syncModes()
{
    return kModes;
}

const SyncMode* findSyncMode(const QString& name)
{
    return findNamed(syncModes(), name);
}

const SyncMode& twoWay()
{
    return kModes[0];
}

bool applySyncMode(const SyncMode& mode, const QString& settingsFile)
{
    return smlservertest::editSynchSettings(settingsFile, [&mode](syncmodel::CSynchSetup& setup) {
        setup.SetAllDataSynchModes(mode.direction);
        if (mode.conflicts != kKeepConflicts)
            setup.SetAllDataConflictModes(std::uint16_t(mode.conflicts));
    });
}

} // namespace roundtrip
