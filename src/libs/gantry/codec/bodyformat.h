#pragma once

#include "gantry/multipartcontainer.h"

namespace gantry {

/// The WSP multipart format (WAP-230, 8.5): a count, then one entry for each part.
bool readBody(OctetReader& in, CMultipartContainer& container);
bool readBodyEntry(OctetReader& in, CMultipartFile& part);
bool writeBody(std::FILE* stream, const CMultipartContainer& container);

} // namespace gantry
