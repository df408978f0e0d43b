#pragma once

// The library's memory: blocks of MAPIAllocateBuffer, with the blocks of MAPIAllocateMore linked
// to them and freed with them.

#include "mapi/api/codes.h"

#include <cstddef>

namespace mapistandin {

using mapi::HRESULT;
using mapi::ULONG;

HRESULT allocateBuffer(ULONG size, void** block);
HRESULT allocateMore(ULONG size, void* parent, void** block);
ULONG freeBuffer(void* block);

/// `count` zeroed elements in a block linked to `parent`, or a block of its own without one.
template<typename Element>
Element* allocateIn(void* parent, std::size_t count = 1)
{
    void* block = nullptr;
    const ULONG size = ULONG(sizeof(Element) * (count ? count : 1));
    const HRESULT result =
        parent ? allocateMore(size, parent, &block) : allocateBuffer(size, &block);
    return result == mapi::S_OK ? static_cast<Element*>(block) : nullptr;
}

} // namespace mapistandin
