// Memory objects. Every handle of the runtime can be freed here, except databases and notes,
// which have their own close.

#include "notes/api/exports.h"
#include "notes/api/runtime.h"

using namespace notesruntime;

STATUS OSMemAlloc(WORD, DWORD size, DHANDLE* handle)
{
    if (!handle)
        return ERR_RANGE;
    if (size > 0x7FFFFFFF)
        return ERR_MEMORY;
    *handle = Runtime::instance().add(Memory{QByteArray(qsizetype(size), '\0')});
    return NOERROR;
}

STATUS OSMemFree(DHANDLE handle)
{
    Runtime& runtime = Runtime::instance();
    Object* object = runtime.object(handle);
    if (!object || std::holds_alternative<OpenDatabase>(*object)
        || std::holds_alternative<OpenNote>(*object))
        return ERR_INVALID_HANDLE;
    runtime.release(handle);
    return NOERROR;
}

void* OSLockObject(DHANDLE handle)
{
    Memory* memory = Runtime::instance().get<Memory>(handle);
    return memory ? memory->bytes.data() : nullptr;
}

BOOL OSUnlockObject(DHANDLE handle)
{
    return Runtime::instance().get<Memory>(handle) ? 1 : 0;
}
