#include "platform/storage/elementindex.h"

#include "platform/storage/storagenode.h"

#include <QHashFunctions>

#include <utility>

namespace platform {

namespace {

/// Slots filled at most to this fraction (numerator over 8). A fuller table is smaller, so that
/// more of it stays in the caches among many elements, which gains more than the longer runs of
/// slots cost: at the most filled, a probe for an element passes four or five slots on average,
/// about a hundred bytes of adjacent cache lines.
constexpr std::size_t kMostFilledEighths = 7;
constexpr std::size_t kFewestSlots = 8;

std::size_t slotsFor(qsizetype count)
{
    std::size_t slotCount = kFewestSlots;
    while (slotCount * kMostFilledEighths / 8 < std::size_t(count))
        slotCount *= 2;
    return slotCount;
}

} // namespace

ElementIndex::ElementIndex(ElementIndex&& other) noexcept
    : m_slots(std::exchange(other.m_slots, {}))
    , m_count(std::exchange(other.m_count, 0))
{}

ElementIndex& ElementIndex::operator=(ElementIndex&& other) noexcept
{
    m_slots = std::exchange(other.m_slots, {});
    m_count = std::exchange(other.m_count, 0);
    return *this;
}

std::uint64_t ElementIndex::hashOf(const NameKey& key)
{
    // The process's own seed keeps the names of a crafted file from piling up in one place.
    return qHashBits(key.units.data(), sizeof(char16_t) * key.size, qGlobalQHashSeed());
}

std::size_t ElementIndex::slotOf(const NameKey& key, std::uint64_t hash) const
{
    std::size_t index = home(hash);
    while (m_slots[index].element) {
        const Slot& slot = m_slots[index];
        if (slot.hash == hash && slot.element->key == key)
            return index;
        index = next(index);
    }
    return index;
}

const ElementIndex::Element* ElementIndex::find(const NameKey& key) const
{
    if (m_count == 0 || key.size == NameKey::kNoElement)
        return nullptr;
    const Slot& slot = m_slots[slotOf(key, hashOf(key))];
    return slot.element ? &slot.element : nullptr;
}

void ElementIndex::insert(Element element)
{
    reserve(m_count + 1);
    const std::uint64_t hash = hashOf(element->key);
    Slot& slot = m_slots[slotOf(element->key, hash)];
    if (!slot.element)
        ++m_count;
    slot.hash = hash;
    slot.element = std::move(element);
}

bool ElementIndex::erase(const NameKey& key)
{
    if (m_count == 0 || key.size == NameKey::kNoElement)
        return false;
    const std::size_t index = slotOf(key, hashOf(key));
    if (!m_slots[index].element)
        return false;
    m_slots[index] = {};
    --m_count;
    closeGap(index);
    return true;
}

void ElementIndex::reserve(qsizetype count)
{
    if (std::size_t(count) * 8 > m_slots.size() * kMostFilledEighths)
        resize(slotsFor(count));
}

void ElementIndex::resize(std::size_t slotCount)
{
    std::vector<Slot> old = std::exchange(m_slots, std::vector<Slot>(slotCount));
    for (Slot& slot : old) {
        if (slot.element)
            place(slot.hash, std::move(slot.element));
    }
}

void ElementIndex::place(std::uint64_t hash, Element element)
{
    std::size_t index = home(hash);
    while (m_slots[index].element)
        index = next(index);
    m_slots[index] = {hash, std::move(element)};
}

void ElementIndex::closeGap(std::size_t gap)
{
    // Every element after the gap, up to the next free slot, moves back into it unless that
    // would put it before its home: each stays reachable from its home with no free slot between.
    for (std::size_t index = next(gap); m_slots[index].element; index = next(index)) {
        const std::size_t homeOfSlot = home(m_slots[index].hash);
        const std::size_t fromHome = (index - homeOfSlot) & (m_slots.size() - 1);
        const std::size_t fromGap = (index - gap) & (m_slots.size() - 1);
        if (fromHome >= fromGap) {
            m_slots[gap] = std::move(m_slots[index]);
            m_slots[index] = {};
            gap = index;
        }
    }
}

} // namespace platform
