#pragma once

// An item's sensitivity, Outlook's private or normal, as the class of a card or a calendar entry.

#include <QString>

#include <cstdint>

namespace outlook {

/// PR_SENSITIVITY of a private item.
inline constexpr std::int32_t kPrivateSensitivity = 2;
/// PR_SENSITIVITY of a confidential item, which Outlook's own user or another program may set.
inline constexpr std::int32_t kConfidentialSensitivity = 3;

/// The sensitivity of a class: private for a private or a confidential item, normal for any
/// other.
std::int32_t SensitivityOfClass(const QString& value);

/// The class of a sensitivity: "PRIVATE" for a private item, "CONFIDENTIAL" for a confidential
/// one, so that neither reaches another store as one that everyone may see, "PUBLIC" for any
/// other.
QString ClassOfSensitivity(std::int32_t sensitivity);

} // namespace outlook
