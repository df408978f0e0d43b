// The common functions (CFAPI).

#include "virtualphone/core/entry.h"
#include "virtualphone/core/family.h"
#include "virtualphone/core/heap.h"

using namespace virtualphone;
using phone::SARV_OK;

namespace {

// The object is not deleted, so its destructor does not run when the process ends, and a late call
// still finds it.
Family& family = *new Family;

} // namespace

VIRTUALPHONE_ENTRY(CFAPI_Initialize)(std::uint32_t, void*)
{
    return family.initialize();
}

VIRTUALPHONE_ENTRY(CFAPI_Terminate)(void*)
{
    return family.terminate();
}

VIRTUALPHONE_ENTRY(CFAPI_GetAPIVersion)()
{
    return phone::kCommonApiVersion;
}

VIRTUALPHONE_ENTRY_RETURNING(char16_t*, SARVAllocString)(const char16_t* text)
{
    return text ? heap::copyText(text) : nullptr;
}

VIRTUALPHONE_ENTRY_RETURNING(char*, SARVAllocStringMB)(const char* text)
{
    return text ? reinterpret_cast<char*>(heap::copyBytes(text)) : nullptr;
}

VIRTUALPHONE_ENTRY(SARVFreeString)(char16_t* text)
{
    // The text goes back to the heap that SARVAllocString took it from; another allocator's
    // release would not fit it.
    heap::release(text);
    return SARV_OK;
}

VIRTUALPHONE_ENTRY_RETURNING(void*, SARVAllocMemory)(std::uint32_t size)
{
    return heap::tryAllocate(size);
}

// The number in front is ignored: the pointer alone tells what to release.
VIRTUALPHONE_ENTRY(SARVFreeMemory)(std::uint32_t, void* memory)
{
    heap::release(memory);
    return SARV_OK;
}
