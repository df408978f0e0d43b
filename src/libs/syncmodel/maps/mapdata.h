#pragma once

#include "syncmodel/vobject/object.h"

#include "platform/export.h"

#include <cstdint>

namespace syncmodel {

/// What a mapped property carries: the index of its common property and its instance.
class KAVREL_EXPORT CMapData : public CObject
{
public:
    /// The instance is `number` − 1.
    CMapData(std::uint16_t index, std::uint16_t number);
    /// Index and instance; not assigned.
    CMapData(const CMapData& other);

    std::uint16_t index = 0;
    std::uint16_t instance = 0;
    /// 1 once numbering gave the instance.
    std::int32_t assigned = 0;

    /// index × 65536 + instance.
    std::uint32_t GetMapId() const { return (std::uint32_t(index) << 16) | instance; }
};

} // namespace syncmodel
