// Vossa_Wadrb: the address book engine.

#include "sync/engines/addressbook/engine/synchapp.h"

#include "syncmodel/setup/wadrbsetup.h"

namespace engineshell {

namespace {

constexpr std::uint32_t kClaimedTypes = 16;

platform::IComponent* createEngine()
{
    return (new wadrb::CSynchApp)->identity();
}

std::unique_ptr<syncmodel::CBaseSetup> createSettings(syncmodel::CSynchSetup* main)
{
    return std::make_unique<syncmodel::CWadrbSetup>(main);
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
        .createObject = createEngine,
        .createSettings = createSettings,
    };
    return descriptor;
}

} // namespace engineshell
