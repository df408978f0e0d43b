// Vossa_VistaPIM: the engine under its Windows Vista names.

#include "sync/engines/windowspim/engine/synchapp.h"

#include "syncmodel/setup/pimsetup.h"

namespace engineshell {

namespace {

platform::IComponent* createEngine()
{
    return (new windowspim::CSynchApp)->identity();
}

std::unique_ptr<syncmodel::CBaseSetup> createSettings(syncmodel::CSynchSetup* main)
{
    return std::make_unique<syncmodel::CVistaPIMSetup>(main);
}

} // namespace

const EngineDescriptor& engineDescriptor()
{
    static const EngineDescriptor descriptor{
        .engineKey = u"VISTAPIM"_qs,
        .traceName = u"VistaPIM"_qs,
        .progIdTemplate = u"%COMPANY%.%PRODUCT%.VistaPIM.ISynchAppU"_qs,
        .classIdTemplate = u"{2EA9E57A-%VARIANT%-4964-8B4C-D9E102898CCA}"_qs,
        .descriptionString = 1999,
        .libraryName = u"Vossa_VistaPIM"_qs,
        .mapiValueName = u"Vossa_VistaPIM.dll"_qs,
        .snapshotTitle = u"VistaPIM Setup (ISynchApp::Init)"_qs,
        .timingTitle = u"VistaPIM Timings"_qs,
        .claimedTypes = 31,
        .characterSet = 65001,
        .timed = true,
        .createObject = createEngine,
        .createSettings = createSettings,
    };
    return descriptor;
}

} // namespace engineshell
