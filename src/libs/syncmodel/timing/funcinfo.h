#pragma once

#include "syncmodel/vobject/ownedarray.h"

#include "platform/export.h"

#include <QString>

#include <cstdint>

namespace syncmodel {

/// The statistics of one component and function.
struct KAVREL_EXPORT CFuncInfo
{
    CFuncInfo(const QString& componentName, const QString& functionName)
        : component(componentName)
        , function(functionName)
    {}

    QString component;
    QString function;
    std::int32_t calls = 0;
    /// Milliseconds.
    std::uint32_t timeTaken = 0;
};

/// Statistics entries, or a stack of steps; it owns its entries.
using CFuncArray = COwnedArray<CFuncInfo>;

} // namespace syncmodel
