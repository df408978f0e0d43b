// Vossa_Outlook2: the Outlook engine under its names.

#include "sync/engines/outlook/engine/enginetexts.h"
#include "sync/engines/outlook/engine/synchapp.h"

#include "engineshell/enginedescriptor.h"

#include "syncmodel/setup/outlook2setup.h"
#include "syncmodel/setup/synchsetup.h"

namespace engineshell {

namespace {

/// Every data type but bookmarks.
constexpr std::uint32_t kClaimedTypes = 0xDF;
constexpr std::int32_t kUtf8 = 65001;

} // namespace

const EngineDescriptor& engineDescriptor()
{
    static const EngineDescriptor descriptor{
        .engineKey = outlookengine::kEngineKey,
        .traceName = u"Outlook2"_qs,
        .progIdTemplate = u"%COMPANY%.%PRODUCT%.Outlook2.ISynchAppU"_qs,
        .classIdTemplate = u"{1A9B9CA5-%VARIANT%-4f63-ADCD-E8CA6804CD06}"_qs,
        .descriptionString = outlookengine::kApplicationText,
        .libraryName = u"Vossa_Outlook2"_qs,
        .mapiValueName = u"Vossa_Outlook2.dll"_qs,
        .snapshotTitle = u"OUTLOOK2 Setup (ISynchApp::Init)"_qs,
        .timingTitle = u"Outlook Timings"_qs,
        .claimedTypes = kClaimedTypes,
        .characterSet = kUtf8,
        .timed = true,
        .createObject = CreateEngine<outlookengine::CSynchApp>,
        .createSettings = CreateSettings<syncmodel::COutlook2Setup>,
    };
    return descriptor;
}

} // namespace engineshell
