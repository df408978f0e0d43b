#pragma once

// The library's entry points, looked up by name in "MAPI32.DLL" (platform::findLibrary). The
// names that carry an argument size ("UlRelease@4") are found under the name before the "@".

#include "mapi/api/interfaces.h"

namespace mapi {

inline constexpr char kLibraryName[] = "MAPI32.DLL";

using MAPIINIT_FUNCTION = HRESULT(void* init);
using MAPIUNINIT_FUNCTION = void();
/// `profile` and `password` are wide texts; the flags MAPI_UNICODE, MAPI_EXTENDED,
/// MAPI_NEW_SESSION, MAPI_NO_MAIL and MAPI_LOGON_UI. An unknown profile: MAPI_E_LOGON_FAILED.
using MAPILOGONEX_FUNCTION = HRESULT(ULONG uiParam, const char16_t* profile,
                                     const char16_t* password, ULONG flags, IMAPISession** session);
/// A zero-filled block, freed with MAPIFreeBuffer.
using MAPIALLOCATEBUFFER_FUNCTION = HRESULT(ULONG size, void** block);
/// A zero-filled block that is freed with `parent`.
using MAPIALLOCATEMORE_FUNCTION = HRESULT(ULONG size, void* parent, void** block);
/// Frees a block of MAPIAllocateBuffer and every block linked to it; null does nothing.
using MAPIFREEBUFFER_FUNCTION = ULONG(void* block);
using MAPIADMINPROFILES_FUNCTION = HRESULT(ULONG flags, IProfAdmin** admin);
/// Releases one reference of the object (null does nothing) and answers the rest.
using ULRELEASE_FUNCTION = ULONG(platform::IComponent* object);
/// Frees a row set and the values of its rows.
using FREEPROWS_FUNCTION = void(SRowSet* rows);
/// Frees an address list and the values of its entries.
using FREEPADRLIST_FUNCTION = void(ADRLIST* list);

inline constexpr char kMAPIInitialize[] = "MAPIInitialize";
inline constexpr char kMAPIUninitialize[] = "MAPIUninitialize";
inline constexpr char kMAPILogonEx[] = "MAPILogonEx";
inline constexpr char kMAPIAllocateBuffer[] = "MAPIAllocateBuffer";
inline constexpr char kMAPIAllocateMore[] = "MAPIAllocateMore";
inline constexpr char kMAPIFreeBuffer[] = "MAPIFreeBuffer";
inline constexpr char kMAPIAdminProfiles[] = "MAPIAdminProfiles";
inline constexpr char kUlRelease[] = "UlRelease@4";
inline constexpr char kFreeProws[] = "FreeProws@4";
inline constexpr char kFreePadrlist[] = "FreePadrlist@4";

} // namespace mapi
