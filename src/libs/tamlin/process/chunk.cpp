#include "tamlin/process/chunk.h"

namespace tamlin {

static_assert(__STDCPP_DEFAULT_NEW_ALIGNMENT__ >= 16);

void ChunkDataResource::allocate(std::size_t size)
{
    m_owned = std::vector<std::uint8_t>(size);
    m_data = m_owned.data();
    m_size = size;
}

void ChunkDataResource::attach(std::uint8_t* data, std::size_t size)
{
    m_owned = std::vector<std::uint8_t>();
    m_data = data;
    m_size = size;
}

} // namespace tamlin
