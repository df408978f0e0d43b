#pragma once

#include "mediagraph/interfaces.h"

#include <algorithm>
#include <span>

namespace mediafilters {

using namespace mediagraph;

/// A property of a filter whose values are kept in `Settings`.
template<typename Settings>
struct Property
{
    std::string_view name;
    double Settings::*field; ///< Null for one that is accepted and has no effect.
    double maximum;
};

/// kInvalidArgument for an unknown name, and for a value below 0 or above the maximum.
template<typename Settings>
Status writeProperty(std::span<const Property<Settings>> properties, Settings& settings,
                     std::string_view name, const PropertyValue& value)
{
    const auto property = std::ranges::find(properties, name, &Property<Settings>::name);
    const double number = std::visit([](auto held) { return double(held); }, value);
    if (property == properties.end() || !(number >= 0 && number <= property->maximum))
        return kInvalidArgument;
    if (property->field)
        settings.*property->field = number;
    return kOk;
}

} // namespace mediafilters
