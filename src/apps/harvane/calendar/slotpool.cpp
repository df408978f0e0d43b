/*
 * Hands out equal slots from a linked list of free ones, kept inside the free slots themselves and
 * guarded by m_lock. take pops the head and adds a block when the list is empty; give pushes a
 * slot back.
 */
#include "harvane/calendar/slotpool.h"

#include <algorithm>
#include <cstddef>
#include <new>

namespace harvane {
namespace {

constexpr std::size_t kAlignment = alignof(std::max_align_t);

// A free slot has to hold a pointer. With an alignment of 16, a size of 20 becomes 32.
std::size_t alignedSize(std::size_t size)
{
    const std::size_t atLeast = std::max(size, sizeof(void*));
    return (atLeast + kAlignment - 1) / kAlignment * kAlignment;
}

} // namespace

SlotPool::SlotPool(std::size_t slotSize, std::size_t slotsPerBlock)
    : m_slotSize(alignedSize(slotSize))
    , m_slotsPerBlock(std::max<std::size_t>(slotsPerBlock, 1))
{}

void* SlotPool::take()
{
    const std::lock_guard lock(m_lock);
    if (!m_free)
        addBlock();
    FreeSlot* slot = m_free;
    m_free = slot->next;
    return slot;
}

void SlotPool::give(void* slot) noexcept
{
    if (!slot)
        return;
    const std::lock_guard lock(m_lock);
    m_free = new (slot) FreeSlot{m_free};
}

std::size_t SlotPool::capacity() const
{
    const std::lock_guard lock(m_lock);
    return m_blocks.size() * m_slotsPerBlock;
}

// Runs with m_lock held. If the allocation throws, the free list is unchanged.
void SlotPool::addBlock()
{
    m_blocks.push_back(std::make_unique_for_overwrite<std::byte[]>(m_slotSize * m_slotsPerBlock));
    std::byte* block = m_blocks.back().get();
    // Linked from the last slot to the first, so that the block is handed out in address order.
    for (std::size_t index = m_slotsPerBlock; index-- > 0;)
        m_free = new (block + index * m_slotSize) FreeSlot{m_free};
}

} // namespace harvane
