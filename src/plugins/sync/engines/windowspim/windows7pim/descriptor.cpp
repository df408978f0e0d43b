// Vossa_Windows7PIM: the engine under its Windows 7 names.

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
    return std::make_unique<syncmodel::CWindows7PIMSetup>(main);
}

} // namespace

const EngineDescriptor& engineDescriptor()
{
    static const EngineDescriptor descriptor{
        .engineKey = u"WINDOWS7PIM"_qs,
        .traceName = u"Windows7PIM"_qs,
        .progIdTemplate = u"%COMPANY%.%PRODUCT%.Windows7PIM.ISynchAppU"_qs,
        .classIdTemplate = u"{B9D10C72-%VARIANT%-4f0d-8399-199334356F22}"_qs,
        .descriptionString = 1987,
        .libraryName = u"Vossa_Windows7PIM"_qs,
        .mapiValueName = u"Vossa_Windows7PIM.dll"_qs,
        .snapshotTitle = u"Windows7PIM Setup (ISynchApp::Init)"_qs,
        .timingTitle = u"Windows7PIM Timings"_qs,
        .claimedTypes = 31,
        .characterSet = 65001,
        .timed = true,
        .createObject = createEngine,
        .createSettings = createSettings,
    };
    return descriptor;
}

} // namespace engineshell
