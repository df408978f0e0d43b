#pragma once

#include "tamlin/parameters/keypath.h"
#include "tamlin/process/mediakind.h"

namespace tamlin {

class FunctionCapability;
class IFormatCapability;
class LibraryCapability;
class ModuleCapability;
class ParameterSet;

/// One function of one module, with the formats chosen for its input and output.
struct ModuleFunction
{
    /// Null where nothing was chosen.
    struct Formats : PerKind<IFormatCapability*>
    {
        IFormatCapability* dataType = nullptr;

        /// Stores a format, if there is one, by its kind.
        void take(IFormatCapability* format);
        bool empty() const { return !dataType && !audio && !video; }
    };

    ModuleFunction() = default;
    /// The function that was recorded in a module's parameters.
    explicit ModuleFunction(ParameterSet& parameters);

    /// The subset of a module's parameters that records its function.
    static KeyView recordName(ParameterSet& parameters);
    static void eraseRecord(ParameterSet& parameters);

    /// Whether both an input and an output of that kind were asked for.
    bool converts(MediaKind kind) const { return inputs[kind] && outputs[kind]; }

    // Null when the function is not identified.
    LibraryCapability* libraryCapability() const;
    ModuleCapability* moduleCapability() const;
    FunctionCapability* functionCapability() const;
    /// The format capability at `key` from `root`; null when there is none.
    static IFormatCapability* formatCapability(ParameterSet& root, const KeyPath& key);

    /// "global.<library>.<module>.<function kind>.<list name>"
    KeyPath identity;
    Formats inputs;
    Formats outputs;
    int priority = 0;
};

} // namespace tamlin
