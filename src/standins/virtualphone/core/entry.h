#pragma once

#include "phone/api/common.h"

/// Begins the definition of an exported entry point, whose signature must be that of the binder's
/// wrapper of the same name:
///
///     VIRTUALPHONE_ENTRY(DACloseCA)(phone::CAHandle handle)
///     {
///
/// Entry points share their names with the wrappers, so they never call one another by name.
#define VIRTUALPHONE_ENTRY(name) VIRTUALPHONE_ENTRY_RETURNING(phone::Code, name)

#define VIRTUALPHONE_ENTRY_RETURNING(Result, name)                                                 \
    extern "C" KAVREL_EXPORT decltype(phone::name) name;                                           \
    extern "C" Result name
