// Vossa_OutlookX: the mail engine.

#include "sync/engines/mail/engine/synchapp.h"

#include "syncmodel/setup/wadrbsetup.h"

namespace engineshell {

namespace {

constexpr std::uint32_t kClaimedTypes = 64;

} // namespace

const EngineDescriptor& engineDescriptor()
{
    static const EngineDescriptor descriptor{
        .engineKey = u"OUTLOOKX"_qs,
        .traceName = u"OUTLOOKX"_qs,
        .progIdTemplate = u"%COMPANY%.%PRODUCT%.OutlookX.ISynchAppU"_qs,
        .classIdTemplate = u"{60C746BC-%VARIANT%-47df-9FCC-E4FF8A5AD85B}"_qs,
        .descriptionString = 1991,
        .libraryName = u"Vossa_OutlookX"_qs,
        .mapiValueName = QString(),
        .snapshotTitle = QString(),
        .timingTitle = QString(),
        .claimedTypes = kClaimedTypes,
        .characterSet = 65001,
        .timed = false,
        .createObject = CreateEngine<outlookx::CSynchApp>,
        // The address book engine's settings block, from which the mail engine takes its profile.
        .createSettings = CreateSettings<syncmodel::CWadrbSetup>,
    };
    return descriptor;
}

} // namespace engineshell
