#pragma once

#include "phone/api/conversions.h"

#include <span>

// Reading the connectivity layer's records.
namespace corbane {

/// Two lower-case hexadecimal digits for each byte: the form in which contacts and group members
/// are compared.
inline QString UidToString(std::uint32_t length, const std::uint8_t* bytes)
{
    return QString::fromLatin1(phone::fromBytes(bytes, length).toHex());
}

/// The elements of a record's array; none when the array is missing.
template<typename Element>
std::span<const Element> elements(const Element* first, std::size_t count)
{
    return {first, first ? count : 0};
}

} // namespace corbane
