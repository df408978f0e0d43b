#pragma once

#include "tamlin/parameterelement.h"

#include <map>
#include <string>

namespace tamlin {
class IMMCU;
}

/// The entries of a list-valued parameter of the media engine, by their keys.
using ParameterMap = std::map<std::u16string, tamlin::ParameterElement>;

/// Reads the list at `key` into `map`; an entry already in the map stays. Answers the engine's
/// result, or 8 (invalid parameter) without an engine.
int ReadParameterList(tamlin::IMMCU* engine, const char16_t* key, ParameterMap& map);
/// Sets the list at `key` from the map. 8 without an engine or for an empty map.
int WriteParameterList(tamlin::IMMCU* engine, const char16_t* key, const ParameterMap& map);
