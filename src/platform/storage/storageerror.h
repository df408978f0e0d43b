#pragma once

// The outcomes of stream and storage calls: 32-bit codes, 0 for success and negative for a
// failure, as stored and compared by the callers of these services.

#include <cstdint>

namespace platform {

using StorageStatus = std::int32_t;

constexpr StorageStatus STG_E_INVALIDFUNCTION = StorageStatus(0x80030001);
constexpr StorageStatus STG_E_FILENOTFOUND = StorageStatus(0x80030002);
constexpr StorageStatus STG_E_PATHNOTFOUND = StorageStatus(0x80030003);
constexpr StorageStatus STG_E_ACCESSDENIED = StorageStatus(0x80030005);
constexpr StorageStatus STG_E_INSUFFICIENTMEMORY = StorageStatus(0x80030008);
constexpr StorageStatus STG_E_INVALIDPOINTER = StorageStatus(0x80030009);
constexpr StorageStatus STG_E_WRITEFAULT = StorageStatus(0x8003001D);
constexpr StorageStatus STG_E_READFAULT = StorageStatus(0x8003001E);
constexpr StorageStatus STG_E_SHAREVIOLATION = StorageStatus(0x80030020);
constexpr StorageStatus STG_E_FILEALREADYEXISTS = StorageStatus(0x80030050);
constexpr StorageStatus STG_E_INVALIDPARAMETER = StorageStatus(0x80030057);
constexpr StorageStatus STG_E_MEDIUMFULL = StorageStatus(0x80030070);
constexpr StorageStatus STG_E_INVALIDNAME = StorageStatus(0x800300FC);
constexpr StorageStatus STG_E_INVALIDFLAG = StorageStatus(0x800300FF);
constexpr StorageStatus STG_E_REVERTED = StorageStatus(0x80030102);
constexpr StorageStatus STG_E_DOCFILECORRUPT = StorageStatus(0x80030109);
constexpr StorageStatus STG_E_DOCFILETOOLARGE = StorageStatus(0x80030111);

} // namespace platform
