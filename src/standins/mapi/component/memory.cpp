/*
 * Puts a header before each block handed out: its mark tells an independent block from a linked
 * one, and its list holds the blocks to be freed along with it. allocateBuffer makes the
 * independent blocks, allocateMore links further ones to them, and freeBuffer releases a block
 * with its list. A linked block can neither be a parent nor be freed alone.
 */
#include "memory.h"

#include <cstdint>
#include <cstdlib>
#include <mutex>
#include <new>
#include <vector>

namespace mapistandin {

namespace {

constexpr std::uint32_t kOwnBlock = 0x4D415042;
constexpr std::uint32_t kLinkedBlock = 0x4D41504C;

/// Lies before the caller's bytes, keeping them aligned for any value.
struct alignas(std::max_align_t) BlockHeader
{
    std::uint32_t mark = 0;
    std::vector<void*>* linked = nullptr;
};

// Valid only for pointers that newBlock returned, as it steps back by one header.
BlockHeader* headerOf(void* block)
{
    return static_cast<BlockHeader*>(block) - 1;
}

void* newBlock(ULONG size, std::uint32_t mark)
{
    // calloc also zeroes the caller's bytes, which allocateIn relies on for its zeroed elements.
    void* memory = std::calloc(1, sizeof(BlockHeader) + size);
    if (!memory)
        return nullptr;
    auto* header = new (memory) BlockHeader;
    header->mark = mark;
    return header + 1;
}

std::mutex& linkMutex()
{
    static std::mutex mutex;
    return mutex;
}

} // namespace

HRESULT allocateBuffer(ULONG size, void** block)
{
    if (!block)
        return mapi::E_INVALIDARG;
    *block = newBlock(size, kOwnBlock);
    return *block ? mapi::S_OK : mapi::MAPI_E_NOT_ENOUGH_MEMORY;
}

HRESULT allocateMore(ULONG size, void* parent, void** block)
{
    if (!block || !parent || headerOf(parent)->mark != kOwnBlock)
        return mapi::E_INVALIDARG;
    *block = newBlock(size, kLinkedBlock);
    if (!*block)
        return mapi::MAPI_E_NOT_ENOUGH_MEMORY;
    const std::lock_guard lock(linkMutex());
    BlockHeader* header = headerOf(parent);
    // The list is made with the first link, so a block without links has none to delete.
    if (!header->linked)
        header->linked = new std::vector<void*>;
    header->linked->push_back(*block);
    return mapi::S_OK;
}

ULONG freeBuffer(void* block)
{
    if (!block)
        return 0;
    BlockHeader* header = headerOf(block);
    // A linked block is refused because its parent's list still names it and would free it a
    // second time.
    if (header->mark != kOwnBlock)
        return ULONG(mapi::E_INVALIDARG);
    if (header->linked) {
        for (void* linked : *header->linked)
            std::free(headerOf(linked));
        delete header->linked;
    }
    header->mark = 0;
    std::free(header);
    return 0;
}

} // namespace mapistandin
