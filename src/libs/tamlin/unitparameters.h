#pragma once

// A client's short way to a control unit's parameters.

#include "tamlin/immcu.h"

#include <memory>
#include <optional>
#include <string>

namespace tamlin {

/// Gives a parameter's copy back to the unit that made it.
struct ParameterReleaser
{
    void operator()(ParameterElement* element) const { unit->freeParameters(element); }

    IMMCU* unit = nullptr;
};

using ParameterCopy = std::unique_ptr<ParameterElement, ParameterReleaser>;

/// Null when the parameter cannot be read.
inline ParameterCopy readParameter(IMMCU& unit, const char16_t* key)
{
    ParameterElement* element = nullptr;
    const int code = unit.getParameters(key, &element);
    ParameterCopy copy(element, {&unit});
    return code == IMMCU::ERROR_NONE ? std::move(copy) : nullptr;
}

inline std::optional<std::int32_t> integerParameter(IMMCU& unit, const char16_t* key)
{
    const ParameterCopy element = readParameter(unit, key);
    return element ? std::optional(element->getIntegerValue()) : std::nullopt;
}

inline std::optional<double> doubleParameter(IMMCU& unit, const char16_t* key)
{
    const ParameterCopy element = readParameter(unit, key);
    return element ? std::optional(element->getDoubleValue()) : std::nullopt;
}

inline std::optional<std::u16string> textParameter(IMMCU& unit, const char16_t* key)
{
    const ParameterCopy element = readParameter(unit, key);
    if (!element || !element->getStringValue())
        return std::nullopt;
    return element->getStringValue();
}

/// Sets an integer, a double, a text or a handle; returns the unit's ErrorCode.
template<typename Value>
int setParameter(IMMCU& unit, const char16_t* key, const Value& value)
{
    ParameterElement element(value);
    return unit.setParameters(key, &element);
}

} // namespace tamlin
