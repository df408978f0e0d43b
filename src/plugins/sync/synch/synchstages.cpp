// The stages that move entries between the applications.

#include "synch.h"

namespace synch {

namespace {
constexpr std::int32_t kNotImplemented = std::int32_t(0x80004001u);
}

std::int32_t CSynch::Update(std::int16_t)
{
    return kNotImplemented;
}

} // namespace synch
