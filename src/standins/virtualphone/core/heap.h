#pragma once

// What the layer attaches to a caller's record lies on the task heap, so
// that any library can free what another, or the caller, allocated.

#include "platform/taskmemory.h"

#include <QByteArrayView>
#include <QString>

#include <cstdint>
#include <memory>

namespace virtualphone::heap {

/// Zeroed and never null, even for no bytes.
void* allocate(std::size_t size);
/// For sizes that a caller chooses: null when there is no room.
void* tryAllocate(std::size_t size);

char16_t* copyText(QStringView text);
/// Followed by two zero bytes, so that a text in it is terminated.
std::uint8_t* copyBytes(QByteArrayView bytes);

/// `count` records with their default values; null for none.
template<typename Record>
Record* newRecords(std::size_t count = 1)
{
    static_assert(std::is_trivially_destructible_v<Record>);
    if (count == 0)
        return nullptr;
    auto* records = static_cast<Record*>(allocate(count * sizeof(Record)));
    std::uninitialized_value_construct_n(records, count);
    return records;
}

/// Frees the block, if any, and clears the pointer.
template<typename Type>
void release(Type*& block)
{
    platform::taskFree(const_cast<std::remove_const_t<Type>*>(block));
    block = nullptr;
}

} // namespace virtualphone::heap
