/*
 * Declares the class id and the two interfaces by which a test uses the counter and learns of its
 * end.
 */
#pragma once

#include "platform/component.h"

inline constexpr auto kCounterClass = platform::Guid::of("{7D1B62E0-51C4-4B7A-9C55-0A3E6F2D9B01}");

struct ICounter : platform::IComponent
{
    static constexpr auto kInterfaceId = platform::Guid::of("7d1b62e0-51c4-4b7a-9c55-0a3e6f2d9b02");
    virtual int next() = 0;
};

struct IMortal : platform::IComponent
{
    static constexpr auto kInterfaceId = platform::Guid::of("7d1b62e0-51c4-4b7a-9c55-0a3e6f2d9b03");
    /* `ended` is written on destruction, so it must live longer than the component. */
    virtual void reportEndTo(bool* ended) = 0;
};
