#pragma once

// Installing applications on the phone with SARVInstallApplication (files.h).

#include <cstdint>

namespace phone {

// The kinds of package, with the block that each takes: a native package {name}, a Java one
// {0, name}, a widget {name, 0}, where the name is that of the file in `from`; a plain package
// takes none, and `from` is the file itself. An installation reports its progress as SARVCopyFile
// does.
inline constexpr std::uint32_t kInstallNative = 1;
inline constexpr std::uint32_t kInstallJava = 2;
inline constexpr std::uint32_t kInstallPackage = 8;
inline constexpr std::uint32_t kInstallWidget = 0x10;

// The options: the ones always given, a Java package into the phone's own applications folder,
// and replacing an installed package of the same name, without which one is refused with
// ESARV_FILE_ALREADY_EXIST.
inline constexpr std::uint32_t kInstallDefault = 0x60000;
inline constexpr std::uint32_t kInstallIntoStock = 0x10000;
inline constexpr std::uint32_t kInstallOverwrite = 0x10;

} // namespace phone
