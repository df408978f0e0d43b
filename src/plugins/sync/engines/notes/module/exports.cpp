// The add-in's two entry points, which the notes runtime calls when it loads and unloads the
// library, and the module's end.

#include "sync/engines/notes/engine/addin.h"

#include "notes/noteshelper.h"

#include "platform/export.h"

namespace {

/// At the module's end the hook goes and the runtime is ended.
struct ModuleEnd
{
    // The helper is made first, so that it outlives this object.
    ModuleEnd() { notes::CNotesHelper::instance(); }
    ~ModuleEnd()
    {
        notesengine::LeaveAddIn();
        notes::CNotesHelper::instance().Terminate();
    }
};

const ModuleEnd g_moduleEnd;

} // namespace

extern "C" KAVREL_EXPORT notes::STATUS NotesEntryPoint()
{
    return notesengine::EnterAddIn();
}

extern "C" KAVREL_EXPORT notes::STATUS NotesExitPoint()
{
    return notesengine::LeaveAddIn();
}
