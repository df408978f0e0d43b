#pragma once

// Operations that tidy or reduce the property list of an entry.

#include "syncmodel/results.h"

#include "platform/export.h"

#include <cstdint>

namespace syncmodel {

class CEntry;
class CvData;

/// Every property loses its position index token. 1, or E_FAIL without data.
KAVREL_EXPORT HRESULT StripPositionIndexes(CvData* data);
/// ENCODING=QUOTED-PRINTABLE becomes QUOTED-PRINTABLE.
KAVREL_EXPORT void UseShortQuotedPrintable(CvData& data);
/// Removes empty properties (and empty structured N, ORG, ADR of a vCard) and moves repeated
/// properties into the order of their position indexes.
KAVREL_EXPORT void TidyPropertyList(CvData& data);
/// Gives the second and later of equal properties the indexes 2, 3, …; with `renumber` also
/// those that had one.
KAVREL_EXPORT void NumberRepeatedProperties(CvData& data, bool renumber);
/// A vCard without N gets an empty one in front: E_FAIL when inserted, 0 when there, 1 for
/// another kind.
KAVREL_EXPORT HRESULT EnsureNameProperty(CvData& data);
/// Deletes every property but the key properties of the data type.
KAVREL_EXPORT void KeepKeyProperties(CEntry& entry, std::int16_t dataType);

} // namespace syncmodel
