#pragma once

// The entry points of the phone-info library, Ketl. It is no family of the binder: the readers in
// "phone/info" load it. Its texts stay valid while it is loaded.

#include <cstdint>

namespace phone::ketl {

inline constexpr char kLibrary[] = "Ketl.dll";

/// GetUIManufacturer, GetUIProduct, GetKetl, GetFirstPhoneManufacturer, GetNextPhoneManufacturer.
using TextFunction = const char16_t*();
/// Ketl_GetVariantID.
using VariantFunction = std::uint16_t();

} // namespace phone::ketl
