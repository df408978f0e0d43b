// Vossa_Pindle: the bookmark engine.

#include "sync/engines/bookmarks/engine/synchapp.h"

#include "syncmodel/setup/synchsetup.h"

namespace engineshell {

namespace {

constexpr std::uint32_t kClaimedTypes = 1u << syncmodel::kBookmarks;

} // namespace

const EngineDescriptor& engineDescriptor()
{
    static const EngineDescriptor descriptor{
        .engineKey = u"PINDLE"_qs,
        .traceName = u"PINDLE"_qs,
        .progIdTemplate = u"%COMPANY%.%PRODUCT%.PINDLE.ISynchAppU"_qs,
        .classIdTemplate = u"{FFC107BC-%VARIANT%-4b2a-A4C7-AA2B3FA3068F}"_qs,
        .descriptionString = 1998,
        .libraryName = u"Vossa_Pindle"_qs,
        .mapiValueName = QString(),
        .snapshotTitle = QString(),
        .timingTitle = QString(),
        .claimedTypes = kClaimedTypes,
        .characterSet = 65001,
        .timed = false,
        .createObject = CreateEngine<pindle::CSynchApp>,
        .createSettings = nullptr,
        .sideDataType = syncmodel::kBookmarks,
        .termCloses = false,
    };
    return descriptor;
}

} // namespace engineshell
