#include "sync/engines/windowspim/engine/enginenames.h"

#include "sync/engines/windowspim/engine/synchapp.h"

namespace windowspim {

namespace {

/// Appointments, events, anniversaries, to-dos and contacts.
constexpr std::uint32_t kClaimedTypes = 31;
constexpr std::int32_t kUtf8 = 65001;

platform::IComponent* createEngine()
{
    return (new CSynchApp)->identity();
}

} // namespace

engineshell::EngineDescriptor DescribeEngine(
    const EngineNames& names,
    std::unique_ptr<syncmodel::CBaseSetup> (*createSettings)(syncmodel::CSynchSetup* main))
{
    const QString trace = QString::fromUtf16(names.traceName);
    const QString library = QString::fromUtf16(names.libraryName);
    return {
        .engineKey = QString::fromUtf16(names.engineKey),
        .traceName = trace,
        .progIdTemplate = u"%COMPANY%.%PRODUCT%.%1.ISynchAppU"_qs.arg(trace),
        .classIdTemplate = QString::fromUtf16(names.classIdTemplate),
        .descriptionString = names.descriptionString,
        .libraryName = library,
        .mapiValueName = library + u".dll"_qs,
        .snapshotTitle = trace + u" Setup (ISynchApp::Init)"_qs,
        .timingTitle = trace + u" Timings"_qs,
        .claimedTypes = kClaimedTypes,
        .characterSet = kUtf8,
        .timed = true,
        .createObject = createEngine,
        .createSettings = createSettings,
    };
}

} // namespace windowspim
