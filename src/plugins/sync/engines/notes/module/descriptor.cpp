// Vossa_Notes50: the notes engine under its names.

#include "sync/engines/notes/engine/enginetexts.h"
#include "sync/engines/notes/engine/synchapp.h"

#include "engineshell/enginedescriptor.h"

#include "syncmodel/setup/notessetup.h"
#include "syncmodel/setup/synchsetup.h"

namespace engineshell {

namespace {

/// Appointments, events, anniversaries, to-dos, contacts and mail.
constexpr std::uint32_t kClaimedTypes = 0x5F;
// The Windows code page number for UTF-8.
constexpr std::int32_t kUtf8 = 65001;

} // namespace

// The descriptor is built on the first call and lives until the program ends, so callers may keep
// the reference.
const EngineDescriptor& engineDescriptor()
{
    // The claimed types are a bit mask indexed by data type, which CSynchApp::carries tests before
    // a write. 0x5F sets bits 0 to 4 and 6, so type 5 is turned down: 0x5F & (1 << 5) is 0.
    static const EngineDescriptor descriptor{
        .engineKey = notesengine::kEngineKey,
        .traceName = u"Notes50"_qs,
        .progIdTemplate = u"%COMPANY%.%PRODUCT%.Notes50.ISynchAppU"_qs,
        .classIdTemplate = u"{66D0F0CE-%VARIANT%-460e-85E6-00B5CE7B084F}"_qs,
        .descriptionString = notesengine::kApplicationText,
        .libraryName = u"Vossa_Notes50"_qs,
        .mapiValueName = QString(),
        .snapshotTitle = u"NOTES50 Setup (ISynchApp::Init)"_qs,
        .timingTitle = u"Notes50 Timings"_qs,
        .claimedTypes = kClaimedTypes,
        .characterSet = kUtf8,
        .timed = true,
        .createObject = CreateEngine<notesengine::CSynchApp>,
        .createSettings = CreateSettings<syncmodel::CNotesSetup>,
    };
    return descriptor;
}

} // namespace engineshell
