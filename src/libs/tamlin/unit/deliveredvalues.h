#pragma once

#include "tamlin/base/icomponent.h"
#include "tamlin/parameters/parameterset.h"

namespace tamlin {

/// While a progress callback is delivered, the values that came with it are what its client reads
/// under the callback's key, on the callback thread. The tree may have moved on meanwhile, or a
/// close on another thread may have reset it.
class DeliveredValues
{
public:
    /// For the unit whose tree is `root`; nothing happens for an entry without values.
    DeliveredValues(const ParameterSet& root, const CallbackEntry& entry);
    ~DeliveredValues();
    DeliveredValues(const DeliveredValues&) = delete;
    DeliveredValues& operator=(const DeliveredValues&) = delete;

    /// Gives `copy`, which `root` holds at `key`, the delivered value, if there is one. A copy of
    /// the callback's own set is a list, whose entries take them.
    static void apply(const ParameterSet& root, KeyView key, ParameterElement& copy);

private:
    const DeliveredValues* m_outer;
    const ParameterSet* m_root = nullptr;
    const CallbackEntry& m_entry;
};

} // namespace tamlin
