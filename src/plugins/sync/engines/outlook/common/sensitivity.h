#pragma once

// An item's sensitivity, Outlook's private or normal, as the class of a card or a calendar entry.

#include <QString>

#include <cstdint>

namespace outlook {

/// PR_SENSITIVITY of a private item.
inline constexpr std::int32_t kPrivateSensitivity = 2;

/// The sensitivity of a class: private for a private or a confidential item, normal for any
/// other.
std::int32_t SensitivityOfClass(const QString& value);

/// The class of a sensitivity: "PRIVATE" for a private item, "PUBLIC" for any other.
QString ClassOfSensitivity(std::int32_t sensitivity);

} // namespace outlook
