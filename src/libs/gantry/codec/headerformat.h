#pragma once

#include "gantry/mmsheader.h"
#include "gantry/wsp/octetreader.h"

namespace gantry {

/// Reads fields up to and including the Content-Type, which ends a header.
bool readHeader(OctetReader& in, CMMSHeader& header);

/// Gives the header a transaction id when it has none.
Octets encodeHeader(CMMSHeader& header);

} // namespace gantry
