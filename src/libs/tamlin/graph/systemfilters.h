#pragma once

#include <cstdint>
#include <span>

namespace tamlin {

class ParameterSet;

/// Adds a record for every installed filter and media object, named by its class id, with "type",
/// "name", "merit" and the lists "input" and "output".
void enumerateSystemFilters(ParameterSet& target);

/// Adds the merit and the pins' types of a filter's registration data, as far as it can be read.
void readFilterData(std::span<const std::uint8_t> data, ParameterSet& record);

/// The values of a record's "type".
enum class SystemFilterType { Filter = 1, MediaObject = 2 };

} // namespace tamlin
