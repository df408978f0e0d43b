#pragma once

#include "virtualphone/core/phonestate.h"

namespace virtualphone {

/// An icon file of six PNG images that shows the phone (for its own memory) or a memory card.
/// One image is 68 pixels wide; the fifth is the disabled picture and the sixth the normal one.
QByteArray drawIcon(const Model& model, const Memory& memory);

} // namespace virtualphone
