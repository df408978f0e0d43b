// Vossa_Org50: the Organizer engine.

#include "sync/engines/organizer/engine/strings.h"
#include "sync/engines/organizer/engine/synchapp.h"

#include "syncmodel/setup/orgsetup.h"

namespace engineshell {

namespace {

constexpr std::uint32_t kClaimedTypes = 0x9F;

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
        .createObject = CreateEngine<org50::CSynchApp>,
        .createSettings = CreateSettings<syncmodel::COrgSetup>,
    };
    return descriptor;
}

} // namespace engineshell
