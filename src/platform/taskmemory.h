#pragma once

// The one heap for memory that one library allocates and another frees.

#include <cstdlib>

namespace platform {

/// Zeroed; null when there is no memory.
inline void* taskAllocate(std::size_t bytes)
{
    return std::calloc(1, bytes);
}

inline void taskFree(void* memory)
{
    std::free(memory);
}

} // namespace platform
