#pragma once

#include <cstddef>
#include <memory>
#include <mutex>
#include <vector>

namespace harvane {

/// Memory for many objects of one size, carved from blocks of `slotsPerBlock` slots that the pool
/// keeps for its whole life. Objects made one after the other lie side by side, and a slot given
/// back is the next one taken, so a run of objects that replaces the last run reuses its memory:
/// the heap is neither asked for each object nor made to fault fresh pages in again.
///
/// Safe from any thread: an object may be made on one thread and given back on another.
class SlotPool
{
public:
    SlotPool(std::size_t slotSize, std::size_t slotsPerBlock);
    SlotPool(const SlotPool&) = delete;
    SlotPool& operator=(const SlotPool&) = delete;

    /// A slot of `slotSize` bytes, aligned for any type; throws std::bad_alloc when no block can
    /// be had.
    void* take();
    /// Gives back a slot that `take` gave.
    void give(void* slot) noexcept;

    std::size_t slotSize() const { return m_slotSize; }
    /// The slots of all blocks, taken or not.
    std::size_t capacity() const;

private:
    struct FreeSlot
    {
        FreeSlot* next;
    };

    void addBlock();

    const std::size_t m_slotSize;
    const std::size_t m_slotsPerBlock;
    mutable std::mutex m_lock;
    FreeSlot* m_free = nullptr;
    std::vector<std::unique_ptr<std::byte[]>> m_blocks;
};

} // namespace harvane
