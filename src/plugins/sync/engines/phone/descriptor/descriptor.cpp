// Vossa_Kavrel: the phone engine.

#include "sync/engines/phone/engine/synchapp.h"

#include "syncmodel/setup/kavrelsetup.h"

namespace engineshell {

// Gives the engine shell this engine's names, texts, claimed types and factories. CSynchApp and
// CKavrelSetup enter as template arguments of the two factories.
const EngineDescriptor& engineDescriptor()
{
    // Built on the first call and kept until the program ends, so callers may hold the reference;
    // each call returns the same object.
    static const EngineDescriptor descriptor{
        .engineKey = u"DRAVEK"_qs,
        .traceName = u"DRAVEK"_qs,
        .progIdTemplate = u"%COMPANY%.%PRODUCT%.DRAVEK.ISynchAppU"_qs,
        .classIdTemplate = u"{E2E316DC-%VARIANT%-4c0c-BD25-8C89CA0657B0}"_qs,
        .descriptionString = phoneengine::kDescriptionString,
        .libraryName = u"Vossa_Kavrel"_qs,
        .mapiValueName = QString(),
        .snapshotTitle = u"DRAVEK Setup (ISynchApp::Init)"_qs,
        .timingTitle = u"DRAVEK Timings"_qs,
        .claimedTypes = phoneengine::kClaimedTypes,
        .characterSet = 65001,
        .timed = true,
        .createObject = CreateEngine<phoneengine::CSynchApp>,
        .createSettings = CreateSettings<syncmodel::CKavrelSetup>,
    };
    return descriptor;
}

} // namespace engineshell
