#pragma once

#include "platform/export.h"

#include <QString>

namespace syncmodel {

/// The five entities and decimal character references, in one pass: a reference below 256 is
/// that byte of the system code page, a higher one that character; 0 and what is not a
/// reference stay. Answers −1.
KAVREL_EXPORT int DecodeXmlEntities(QString& text);
/// "&", "<", ">", the double quote and "'" as entities.
KAVREL_EXPORT void EncodeXmlEntities(QString& text);

} // namespace syncmodel
