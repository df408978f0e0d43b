#pragma once

// What a store answers when a test asked it to be held by another program, to have no room left,
// to be damaged or slow: the messaging errors for busy, full and corrupt.

#include "mapi/api/codes.h"

#include <QString>

namespace mapistandin {

enum class StoreAccess { Open, Read, Write };

/// S_OK when the access may go ahead, else MAPI_E_BUSY for a held store, MAPI_E_CORRUPT_DATA
/// for opening or reading a damaged one and MAPI_E_NOT_ENOUGH_DISK for a write to a full one.
/// A slow store waits first.
mapi::HRESULT faultAnswer(const QString& store, StoreAccess access);

} // namespace mapistandin
