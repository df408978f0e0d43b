#pragma once

#include "platform/probedslots.h"
#include "platform/storage/namekey.h"

#include <cstdint>
#include <memory>

namespace platform {

struct StorageNode;

/// The elements of one storage by their keys. A look-up hashes the key once and reads a few
/// adjacent slots (see ProbedSlots), each holding an element and the hash it was filed under; only
/// a slot of the same hash leads to the element, whose key lies at its start, beside the counts
/// that handing it out changes. So finding one of many elements reads two places in memory however
/// many there are, and finding that there is none only the slots.
class ElementIndex
{
public:
    using Element = std::shared_ptr<StorageNode>;

    /// The element of that key, or null.
    const Element* find(const NameKey& key) const;
    bool contains(const NameKey& key) const { return find(key) != nullptr; }
    /// Files `element` under its own key, in place of any element of that key.
    void insert(Element element);
    /// Removes the element of that key; false when there is none.
    bool erase(const NameKey& key);

    qsizetype size() const { return m_slots.count(); }
    bool isEmpty() const { return m_slots.isEmpty(); }
    /// Makes room for `count` elements, so that filing that many moves none.
    void reserve(qsizetype count) { m_slots.reserve(count); }

    /// Visits every element, in no particular order.
    template<typename Visit>
    void forEach(const Visit& visit) const
    {
        m_slots.forEach([&visit](const Slot& slot) { visit(slot.element); });
    }

private:
    struct Slot
    {
        std::uint64_t hash = 0;
        Element element;
    };

    struct Traits
    {
        static std::size_t hashOf(const Slot& slot) { return std::size_t(slot.hash); }
    };

    using Slots = ProbedSlots<Slot, Traits>;

    static std::uint64_t hashOf(const NameKey& key);
    /// The index of the slot of that key, or Slots::kNone.
    std::size_t slotOf(const NameKey& key, std::uint64_t hash) const;

    Slots m_slots;
};

} // namespace platform
