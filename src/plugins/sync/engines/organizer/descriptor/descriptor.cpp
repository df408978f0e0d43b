// Vossa_Org50: the Organizer engine.

#include "sync/engines/organizer/engine/strings.h"
#include "sync/engines/organizer/engine/synchapp.h"

#include "syncmodel/setup/orgsetup.h"

namespace engineshell {

namespace {

constexpr std::uint32_t kClaimedTypes = 0x9F;

platform::IComponent* createEngine()
{
    return (new org50::CSynchApp)->identity();
}

std::unique_ptr<syncmodel::CBaseSetup> createSettings(syncmodel::CSynchSetup* main)
{
    return std::make_unique<syncmodel::COrgSetup>(main);
}

} // namespace

const EngineDescriptor& engineDescriptor()
{
    static const EngineDescriptor descriptor{
        .engineKey = u"ORG50"_qs,
        .traceName = u"ORG50"_qs,
        .progIdTemplate = u"%COMPANY%.%PRODUCT%.Org50.ISynchAppU"_qs,
        .classIdTemplate = u"{B85F8603-%VARIANT%-4a7e-8DE3-9057DE2914E4}"_qs,
        .descriptionString = org50::kDescriptionString,
        .libraryName = u"Vossa_Org50"_qs,
        .mapiValueName = QString(),
        .snapshotTitle = u"ORG50 Setup (ISynchApp::Init)"_qs,
        .timingTitle = u"ORG50 Timings"_qs,
        .claimedTypes = kClaimedTypes,
        .characterSet = 65001,
        .timed = true,
        .timedInit = false,
        .createObject = createEngine,
        .createSettings = createSettings,
    };
    return descriptor;
}

} // namespace engineshell
