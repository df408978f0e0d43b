#pragma once

#include "platform/storage/namekey.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace platform {

struct StorageNode;

/// The elements of one storage by their keys. A look-up hashes the key once and reads one slot,
/// which holds the element and the hash it was filed under; only a slot of the same hash leads to
/// the element, whose key lies at its start, beside the counts that handing it out changes. So
/// finding one of many elements reads two places in memory however many there are.
class ElementIndex
{
public:
    using Element = std::shared_ptr<StorageNode>;

    ElementIndex() = default;
    ElementIndex(const ElementIndex&) = delete;
    ElementIndex& operator=(const ElementIndex&) = delete;
    /// Leaves `other` empty.
    ElementIndex(ElementIndex&& other) noexcept;
    ElementIndex& operator=(ElementIndex&& other) noexcept;

    /// The element of that key, or null.
    const Element* find(const NameKey& key) const;
    bool contains(const NameKey& key) const { return find(key) != nullptr; }
    /// Files `element` under its own key, in place of any element of that key.
    void insert(Element element);
    /// Removes the element of that key; false when there is none.
    bool erase(const NameKey& key);

    qsizetype size() const { return m_count; }
    bool isEmpty() const { return m_count == 0; }
    /// Makes room for `count` elements, so that filing that many moves none.
    void reserve(qsizetype count);

    /// Visits every element, in no particular order.
    template<typename Visit>
    void forEach(const Visit& visit) const
    {
        for (const Slot& slot : m_slots) {
            if (slot.element)
                visit(slot.element);
        }
    }

private:
    struct Slot
    {
        std::uint64_t hash = 0;
        Element element;
    };

    static std::uint64_t hashOf(const NameKey& key);
    std::size_t home(std::uint64_t hash) const { return std::size_t(hash) & (m_slots.size() - 1); }
    std::size_t next(std::size_t index) const { return (index + 1) & (m_slots.size() - 1); }
    /// The slot of that key, or of the first free slot where it would go.
    std::size_t slotOf(const NameKey& key, std::uint64_t hash) const;
    void place(std::uint64_t hash, Element element);
    void resize(std::size_t slotCount);
    void closeGap(std::size_t gap);

    /// A power of two in size, or empty.
    std::vector<Slot> m_slots;
    qsizetype m_count = 0;
};

} // namespace platform
