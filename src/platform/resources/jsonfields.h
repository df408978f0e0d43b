#pragma once

#include <QByteArrayView>
#include <QJsonArray>
#include <QJsonObject>
#include <QJsonValue>

#include <cstdint>
#include <optional>

namespace platform::json {

/// The object that the text is, or none.
std::optional<QJsonObject> readObject(QByteArrayView text);

/// A whole number from -2^31 to 2^32-1, written as a number or as a "0x..." text; a field that
/// is missing gives `fallback`, one of another kind none.
std::optional<std::int64_t> readInteger(const QJsonObject& object, QStringView name,
                                        std::int64_t fallback = 0);

/// A text; a field that is missing gives an empty one, one of another kind none.
std::optional<QString> readText(const QJsonObject& object, QStringView name);

/// A true or false; a field that is missing gives false, one of another kind none.
std::optional<bool> readFlag(const QJsonObject& object, QStringView name);

/// An array of exactly `count` whole numbers in 16-bit range, or none. A missing field gives
/// zeros.
std::optional<std::vector<int>> readCoordinates(const QJsonObject& object, QStringView name,
                                                int count);

/// An array of objects; a missing field gives an empty one.
std::optional<std::vector<QJsonObject>> readObjects(const QJsonObject& object, QStringView name);

} // namespace platform::json
