#pragma once

// How each virtual phone synchronises, as the configuration server tells it. A phone is named by
// its serial, by its model, or by its model followed by ";IMEI:" and its serial; serials compare
// case-sensitively. A phone's property of the same name replaces what its model says.

#include <QString>

#include <optional>

namespace virtualphone {

/// "Type" and "Version" of the object "SyncML" (for the models that synchronise by SyncML), and
/// "Version" of "Bookmarks".
std::optional<QString> objectValue(const QString& phone, const QString& object,
                                   const QString& valueName);

/// The keys that describe what a phone keeps, such as "Harvane_ConSupported", and, of a phone
/// synchronised without SyncML, how long its texts may be, such as "Harvane_ConNameSize".
std::optional<QString> capabilityValue(const QString& phone, const QString& key);

/// Every key of `capabilityValue` that has a value for the phone, a "key=value" line each.
std::optional<QString> capabilityText(const QString& phone);

} // namespace virtualphone
