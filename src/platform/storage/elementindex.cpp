/*
 * Finds, files and removes a storage's nodes by a seeded hash of their name keys, which slotOf
 * turns into a slot index for find and erase, while insert lets the table replace an equal key.
 */
#include "platform/storage/elementindex.h"

#include "platform/storage/storagenode.h"

#include <QHashFunctions>

#include <utility>

namespace platform {

std::uint64_t ElementIndex::hashOf(const NameKey& key)
{
    // The process's own seed keeps the names of a crafted file from piling up in one place.
    return qHashBits(key.units.data(), sizeof(char16_t) * key.size, qGlobalQHashSeed());
}

std::size_t ElementIndex::slotOf(const NameKey& key, std::uint64_t hash) const
{
    return m_slots.find(std::size_t(hash), [&](const Slot& slot) {
        return slot.hash == hash && slot.element->key == key;
    });
}

const ElementIndex::Element* ElementIndex::find(const NameKey& key) const
{
    // A too-long name's size of 255 is a marker, not a length: hashing it would read 510 bytes
    // from an array of 62.
    if (key.size == NameKey::kNoElement)
        return nullptr;
    const std::size_t index = slotOf(key, hashOf(key));
    return index == Slots::kNone ? nullptr : &m_slots[index].element;
}

void ElementIndex::insert(Element element)
{
    const std::uint64_t hash = hashOf(element->key);
    // The reference points into the node, not into the shared pointer, so it still holds after the
    // move below.
    const NameKey& key = element->key;
    m_slots.put(std::size_t(hash),
                [&](const Slot& slot) { return slot.hash == hash && slot.element->key == key; },
                {hash, std::move(element)});
}

bool ElementIndex::erase(const NameKey& key)
{
    if (key.size == NameKey::kNoElement)
        return false;
    const std::size_t index = slotOf(key, hashOf(key));
    if (index == Slots::kNone)
        return false;
    m_slots.free(index);
    return true;
}

} // namespace platform
