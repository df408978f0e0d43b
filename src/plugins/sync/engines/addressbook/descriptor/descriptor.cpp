// Vossa_Wadrb: the address book engine.

#include "sync/engines/addressbook/engine/synchapp.h"

#include "syncmodel/setup/wadrbsetup.h"

#include "platform/registry.h"

namespace engineshell {

namespace {

constexpr std::uint32_t kClaimedTypes = 16;

/// One user more or less of the address book library in the machine's count of shared
/// libraries, under the library's path as the machine names it.
void countLibraryUser(bool registering)
{
    const platform::Registry machine = platform::Registry::machine();
    const std::optional<QString> path = machine.string(u"Software\\Microsoft\\WAB\\DLLPath"_qs);
    if (!path || path->isEmpty())
        return;
    const QString counts = u"Software\\Microsoft\\Windows\\CurrentVersion\\SharedDLLs"_qs;
    const std::optional<std::uint32_t> count = machine.number(counts, *path);
    if (registering) {
        machine.setNumber(counts, *path, count ? *count + 1 : 1);
    } else if (count) {
        if (*count < 2)
            machine.removeValue(counts, *path);
        else
            machine.setNumber(counts, *path, *count - 1);
    }
}

} // namespace

const EngineDescriptor& engineDescriptor()
{
    static const EngineDescriptor descriptor{
        .engineKey = u"WADRB"_qs,
        .traceName = u"WADRB"_qs,
        .progIdTemplate = u"%COMPANY%.%PRODUCT%.WADRB.ISynchAppU"_qs,
        .classIdTemplate = u"{11B968A3-%VARIANT%-4389-B408-2B4199A17FF3}"_qs,
        .descriptionString = 1996,
        .libraryName = u"Vossa_Wadrb"_qs,
        .mapiValueName = QString(),
        .snapshotTitle = u"WADRB Setup (ISynchApp::Init)"_qs,
        .timingTitle = u"Wadrb Timings"_qs,
        .claimedTypes = kClaimedTypes,
        .characterSet = 65001,
        .timed = true,
        .timesPerDataType = true,
        .createObject = CreateEngine<wadrb::CSynchApp>,
        .createSettings = CreateSettings<syncmodel::CWadrbSetup>,
        .registerOwn = countLibraryUser,
    };
    return descriptor;
}

} // namespace engineshell
