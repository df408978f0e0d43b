#pragma once

// The text of a property name read as bytes, each byte the character of the same number. The
// names that nearly every line carries are not made afresh for each line: their text is shared,
// from static storage, so that reading thousands of cards neither allocates them nor keeps a
// copy of each in memory.

#include <QString>

#include <string_view>

namespace syncmodel {

/// Null for no bytes.
QString PropertyNameText(std::string_view bytes);

} // namespace syncmodel
