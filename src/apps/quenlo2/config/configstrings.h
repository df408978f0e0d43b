#pragma once

#include <QString>

#include <cstdint>

namespace quenlo2 {

// The configuration's strings of the language library.
inline constexpr std::uint32_t kStringAppTitle = 20000;
inline constexpr std::uint32_t kStringWizardTitle = 20001;
inline constexpr std::uint32_t kStringSettingsTitle = 20002;
inline constexpr std::uint32_t kStringPimLockedUnavailable = 20093;
inline constexpr std::uint32_t kStringPartnershipNotAllowed = 20101;
inline constexpr std::uint32_t kStringBookmarkRoot = 20108;
inline constexpr std::uint32_t kStringFolderNotMade = 20230;
inline constexpr std::uint32_t kStringDataFolderNotFound = 20233;

// Message box styles.
inline constexpr int kIconExclamation = 0x30;
inline constexpr int kIconWarning = 0x30;

/// The string of the program's language library; empty when it has none.
QString LoadConfigString(std::uint32_t id);

} // namespace quenlo2
