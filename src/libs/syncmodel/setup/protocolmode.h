#pragma once

#include "platform/export.h"

#include <cstdint>

namespace syncmodel {

/// One 16-bit value: the DevInf form that a SyncML handler stores (1 or 2: DevInf 1.1; 4: 1.2).
class KAVREL_EXPORT CProtocolMode
{
public:
    explicit CProtocolMode(std::int16_t mode)
        : m_mode(mode)
    {}
    virtual ~CProtocolMode() = default;

    std::int16_t GetMode() const { return m_mode; }

private:
    std::int16_t m_mode;
};

} // namespace syncmodel
