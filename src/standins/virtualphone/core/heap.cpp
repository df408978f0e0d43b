/*
 * Allocates on the task heap and copies texts and bytes into it, relying on the zeroed blocks for
 * the terminators.
 */
#include "virtualphone/core/heap.h"

#include <algorithm>
#include <new>

namespace virtualphone::heap {

void* tryAllocate(std::size_t size)
{
    return platform::taskAllocate(std::max<std::size_t>(size, 1));
}

void* allocate(std::size_t size)
{
    void* block = tryAllocate(size);
    if (!block)
        throw std::bad_alloc();
    return block;
}

char16_t* copyText(QStringView text)
{
    // The extra unit stays zero and ends the text: three units take 8 bytes.
    auto* copy = static_cast<char16_t*>(allocate((text.size() + 1) * sizeof(char16_t)));
    std::copy_n(text.utf16(), text.size(), copy);
    return copy;
}

std::uint8_t* copyBytes(QByteArrayView bytes)
{
    auto* copy = static_cast<std::uint8_t*>(allocate(bytes.size() + sizeof(char16_t)));
    std::ranges::copy(bytes, copy);
    return copy;
}

} // namespace virtualphone::heap
