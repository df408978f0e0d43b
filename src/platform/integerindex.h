#pragma once

#include "platform/probedslots.h"

#include <QHashFunctions>

#include <utility>

namespace platform {

/// Values by integer keys, each slot holding a key beside its value (see ProbedSlots): finding a
/// value, or that a key has none, reads a few adjacent slots and no other memory, however many
/// values there are. The hash takes the process's own seed, so that keys chosen to pile up in one
/// place cannot be.
///
/// `kNoKey` marks a free slot and is never filed. Values move when the slots grow or one is
/// freed, so a value that must stay in place is held through a pointer.
template<typename Key, typename Value, Key kNoKey>
class IntegerIndex
{
public:
    /// The value of `key`, or null; valid until the index next changes.
    const Value* find(Key key) const
    {
        const std::size_t index = slotOf(key);
        return index == Slots::kNone ? nullptr : &m_slots[index].value;
    }
    Value* find(Key key) { return const_cast<Value*>(std::as_const(*this).find(key)); }
    bool contains(Key key) const { return find(key) != nullptr; }

    /// Files `value` under `key`, which is not kNoKey, in place of any value it had; answers where
    /// it now lies, until the index next changes.
    Value& insert(Key key, Value value)
    {
        const std::size_t index = m_slots.put(hash(key), matching(key), {key, std::move(value)});
        return m_slots[index].value;
    }

    /// Removes the value of `key`; false when there is none.
    bool erase(Key key)
    {
        const std::size_t index = slotOf(key);
        if (index == Slots::kNone)
            return false;
        m_slots.free(index);
        return true;
    }

    qsizetype size() const { return m_slots.count(); }
    bool isEmpty() const { return m_slots.isEmpty(); }
    /// Makes room for `count` values, so that filing that many moves none.
    void reserve(qsizetype count) { m_slots.reserve(count); }

    /// Visits every key and its value, in no particular order.
    template<typename Visit>
    void forEach(const Visit& visit) const
    {
        m_slots.forEach([&visit](const Slot& slot) { visit(slot.key, slot.value); });
    }

private:
    struct Slot
    {
        Key key = kNoKey;
        Value value{};
    };

    struct Traits
    {
        static std::size_t hashOf(const Slot& slot) { return hash(slot.key); }
    };

    using Slots = ProbedSlots<Slot, Traits>;

    static std::size_t hash(Key key) { return qHash(key, qGlobalQHashSeed()); }
    static auto matching(Key key)
    {
        return [key](const Slot& slot) { return slot.key == key; };
    }

    std::size_t slotOf(Key key) const
    {
        return key == kNoKey ? Slots::kNone : m_slots.find(hash(key), matching(key));
    }

    Slots m_slots;
};

} // namespace platform
