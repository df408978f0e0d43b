#pragma once

namespace tamlin {

class ParameterSet;

/// Adds the engine's constants, by their names, for the definition document to refer to.
void addConstants(ParameterSet& definitions);

} // namespace tamlin
