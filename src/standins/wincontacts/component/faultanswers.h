#pragma once

// What the contacts store answers when a test asked it to be held by another program, to have no
// room left, to be damaged or slow.

#include "wincontacts/contacts.h"

namespace contactstore {

enum class StoreAccess { Read, Write };

/// 0 when the access may go ahead, else the system's sharing violation for a held store, invalid
/// data for reading a damaged one and "not enough space on the disk" for a write to a full one.
/// A slow store waits first.
wincontacts::HRESULT faultAnswer(StoreAccess access);

} // namespace contactstore
