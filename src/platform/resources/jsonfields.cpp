/*
 * Reads typed fields from JSON so that a caller can tell a missing field from a wrong one. Each
 * field reader looks the name up and answers a missing field with a default and a value of another
 * kind with none. Single integers and coordinates both go through integerOf, so both accept
 * numbers and numeric texts.
 */
#include "platform/resources/jsonfields.h"

#include <QJsonDocument>

#include <cmath>

namespace platform::json {
namespace {

// The range joins signed and unsigned 32-bit numbers, so -1 and "0xFFFFFFFF" are both accepted and
// stay different: -1 and 4294967295.
constexpr std::int64_t kSmallest = INT32_MIN;
constexpr std::int64_t kLargest = UINT32_MAX;

std::optional<std::int64_t> integerOf(const QJsonValue& value)
{
    if (value.isDouble()) {
        // A double holds whole numbers of this size exactly; 3.0 passes as 3, while 3.5 is
        // refused. The range is tested before the cast.
        const double number = value.toDouble();
        if (std::floor(number) != number || number < kSmallest || number > kLargest)
            return std::nullopt;
        return static_cast<std::int64_t>(number);
    }
    if (value.isString()) {
        const QString text = value.toString();
        bool isNumber = false;
        // The prefix chooses the base: "0x1F" gives 31, and "010" is decimal 10, not octal 8.
        const qlonglong number = text.startsWith(u"0x", Qt::CaseInsensitive)
                                     ? text.mid(2).toLongLong(&isNumber, 16)
                                     : text.toLongLong(&isNumber, 10);
        if (!isNumber || number < kSmallest || number > kLargest)
            return std::nullopt;
        return number;
    }
    return std::nullopt;
}

} // namespace

std::optional<QJsonObject> readObject(QByteArrayView text)
{
    QJsonParseError error{};
    const QJsonDocument document = QJsonDocument::fromJson(text.toByteArray(), &error);
    if (error.error != QJsonParseError::NoError || !document.isObject())
        return std::nullopt;
    return document.object();
}

std::optional<std::int64_t> readInteger(const QJsonObject& object, QStringView name,
                                        std::int64_t fallback)
{
    const QJsonValue value = object.value(name);
    // An explicit null is not undefined: it goes on to integerOf and gives none, not the fallback.
    if (value.isUndefined())
        return fallback;
    return integerOf(value);
}

std::optional<QString> readText(const QJsonObject& object, QStringView name)
{
    const QJsonValue value = object.value(name);
    if (value.isUndefined())
        return QString();
    if (!value.isString())
        return std::nullopt;
    return value.toString();
}

std::optional<bool> readFlag(const QJsonObject& object, QStringView name)
{
    const QJsonValue value = object.value(name);
    if (value.isUndefined())
        return false;
    if (!value.isBool())
        return std::nullopt;
    return value.toBool();
}

std::optional<std::vector<int>> readCoordinates(const QJsonObject& object, QStringView name,
                                                int count)
{
    const QJsonValue value = object.value(name);
    if (value.isUndefined())
        return std::vector<int>(static_cast<std::size_t>(count), 0);
    // toArray gives an empty array for a value of another kind, which would pass for a count of 0;
    // hence the separate isArray test.
    const QJsonArray array = value.toArray();
    if (!value.isArray() || array.size() != count)
        return std::nullopt;
    std::vector<int> numbers;
    for (const QJsonValue& element : array) {
        const std::optional<std::int64_t> number = integerOf(element);
        if (!number || *number < INT16_MIN || *number > INT16_MAX)
            return std::nullopt;
        numbers.push_back(static_cast<int>(*number));
    }
    return numbers;
}

std::optional<std::vector<QJsonObject>> readObjects(const QJsonObject& object, QStringView name)
{
    const QJsonValue value = object.value(name);
    if (value.isUndefined())
        return std::vector<QJsonObject>();
    if (!value.isArray())
        return std::nullopt;
    std::vector<QJsonObject> objects;
    // One element of another kind refuses the whole list, so a caller does not get a shortened
    // one.
    for (const QJsonValue& element : value.toArray()) {
        if (!element.isObject())
            return std::nullopt;
        objects.push_back(element.toObject());
    }
    return objects;
}

} // namespace platform::json
