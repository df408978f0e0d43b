#pragma once

// The global tokens of WBXML, and the bits of a tag token.

#include <cstdint>

namespace syncmodel::wbxml {

inline constexpr std::uint8_t kSwitchPage = 0x00;
inline constexpr std::uint8_t kEnd = 0x01;
inline constexpr std::uint8_t kEntity = 0x02;
inline constexpr std::uint8_t kInlineString = 0x03;
inline constexpr std::uint8_t kTableString = 0x04;
/// A tag whose name is in the string table: the same byte as a string of the table among the
/// attributes, where it names an attribute.
inline constexpr std::uint8_t kLiteral = 0x04;
inline constexpr std::uint8_t kTableReference = 0x83;
inline constexpr std::uint8_t kOpaque = 0xC3;
inline constexpr std::uint8_t kContentBit = 0x40;
inline constexpr std::uint8_t kAttributesBit = 0x80;
/// The character set number of UTF-8.
inline constexpr std::uint32_t kUtf8Charset = 106;

} // namespace syncmodel::wbxml
