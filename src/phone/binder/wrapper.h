#pragma once

// How a family's table is written. Its file defines `family()` and then names each function with
// the number of its arguments; the types come from the declaration in "phone/api".

#include "phone/binder/apifamily.h"

#include <tuple>

namespace phone::binder {

template<typename Function>
struct Signature;

template<typename Answer, typename... Arguments>
struct Signature<Answer(Arguments...)>
{
    using Result = Answer;
    template<std::size_t index>
    using Argument = std::tuple_element_t<index, std::tuple<Arguments...>>;
};

} // namespace phone::binder

#define PHONE_TYPE(name, index) binder::Signature<decltype(name)>::Argument<index>

#define PHONE_PARAMETERS_0(name)
#define PHONE_PARAMETERS_1(name) PHONE_TYPE(name, 0) a
#define PHONE_PARAMETERS_2(name) PHONE_PARAMETERS_1(name), PHONE_TYPE(name, 1) b
#define PHONE_PARAMETERS_3(name) PHONE_PARAMETERS_2(name), PHONE_TYPE(name, 2) c
#define PHONE_PARAMETERS_4(name) PHONE_PARAMETERS_3(name), PHONE_TYPE(name, 3) d
#define PHONE_PARAMETERS_5(name) PHONE_PARAMETERS_4(name), PHONE_TYPE(name, 4) e
#define PHONE_PARAMETERS_6(name) PHONE_PARAMETERS_5(name), PHONE_TYPE(name, 5) f

#define PHONE_ARGUMENTS_0
#define PHONE_ARGUMENTS_1 , a
#define PHONE_ARGUMENTS_2 , a, b
#define PHONE_ARGUMENTS_3 , a, b, c
#define PHONE_ARGUMENTS_4 , a, b, c, d
#define PHONE_ARGUMENTS_5 , a, b, c, d, e
#define PHONE_ARGUMENTS_6 , a, b, c, d, e, f

/// Defines the wrapper `name`, which has `count` arguments, over the family `target`.
#define PHONE_WRAP_WITH(target, name, count)                                                       \
    binder::Signature<decltype(name)>::Result name(PHONE_PARAMETERS_##count(name))                 \
    {                                                                                              \
        return target.call<decltype(name)>(#name PHONE_ARGUMENTS_##count);                         \
    }                                                                                              \
    static_assert(true)

#define PHONE_WRAP(name, count) PHONE_WRAP_WITH(family(), name, count)

/// Defines `<prefix>_Initialize` and `<prefix>_Terminate`.
#define PHONE_WRAP_LIFETIME(prefix)                                                                \
    Code prefix##_Initialize(std::uint32_t version, void* reserved)                                \
    {                                                                                              \
        return family().initialize(version, reserved);                                             \
    }                                                                                              \
    Code prefix##_Terminate(void* reserved)                                                        \
    {                                                                                              \
        return family().terminate(reserved);                                                       \
    }                                                                                              \
    static_assert(true)
