#pragma once

#include "gantry/wsp/octetreader.h"

#include <optional>

namespace gantry {

/// The code of the parameter or part header that comes next. Some phones name a parameter by text
/// (an Untyped-parameter, WAP-230 8.4.2.4) where its code could stand: the names of those that we
/// keep give their codes, whatever their case. Nothing for any other name.
std::optional<std::uint8_t> readParameterName(OctetReader& in);

/// A parameter's text, without the quotation mark that opens a Quoted-string. Nothing when the
/// value is a well-known one instead.
std::optional<std::string> readParameterText(OctetReader& in);

} // namespace gantry
