#pragma once

// The tokens (low six bits of a tag byte) that the element writers emit directly.

#include <cstdint>

namespace syncml::token {

// SyncML code page.
inline constexpr std::uint8_t kArchive = 0x07;
inline constexpr std::uint8_t kChal = 0x09;
inline constexpr std::uint8_t kCmd = 0x0A;
inline constexpr std::uint8_t kCmdID = 0x0B;
inline constexpr std::uint8_t kCmdRef = 0x0C;
inline constexpr std::uint8_t kData = 0x0F;
inline constexpr std::uint8_t kItem = 0x14;
inline constexpr std::uint8_t kLang = 0x15;
inline constexpr std::uint8_t kLocName = 0x16;
inline constexpr std::uint8_t kLocURI = 0x17;
inline constexpr std::uint8_t kMsgID = 0x1B;
inline constexpr std::uint8_t kMsgRef = 0x1C;
inline constexpr std::uint8_t kNoResp = 0x1D;
inline constexpr std::uint8_t kNoResults = 0x1E;
inline constexpr std::uint8_t kRespURI = 0x21;
inline constexpr std::uint8_t kSessionID = 0x25;
inline constexpr std::uint8_t kSftDel = 0x26;
inline constexpr std::uint8_t kSource = 0x27;
inline constexpr std::uint8_t kSourceRef = 0x28;
inline constexpr std::uint8_t kTarget = 0x2E;
inline constexpr std::uint8_t kTargetRef = 0x2F;
inline constexpr std::uint8_t kVerDTD = 0x31;
inline constexpr std::uint8_t kVerProto = 0x32;
inline constexpr std::uint8_t kNumberOfChanges = 0x33;
inline constexpr std::uint8_t kMoreData = 0x34;
inline constexpr std::uint8_t kField = 0x35;
inline constexpr std::uint8_t kRecord = 0x37;
inline constexpr std::uint8_t kFilterType = 0x38;
inline constexpr std::uint8_t kSourceParent = 0x39;
inline constexpr std::uint8_t kTargetParent = 0x3A;

// MetInf code page.
inline constexpr std::uint8_t kAnchor = 0x05;
inline constexpr std::uint8_t kEMI = 0x06;
inline constexpr std::uint8_t kFormat = 0x07;
inline constexpr std::uint8_t kFreeID = 0x08;
inline constexpr std::uint8_t kFreeMem = 0x09;
inline constexpr std::uint8_t kLast = 0x0A;
inline constexpr std::uint8_t kMark = 0x0B;
inline constexpr std::uint8_t kMaxMsgSize = 0x0C;
inline constexpr std::uint8_t kMem = 0x0D;
inline constexpr std::uint8_t kNext = 0x0F;
inline constexpr std::uint8_t kNextNonce = 0x10;
inline constexpr std::uint8_t kSharedMem = 0x11;
inline constexpr std::uint8_t kSize = 0x12;
inline constexpr std::uint8_t kType = 0x13;
inline constexpr std::uint8_t kVersion = 0x14;
inline constexpr std::uint8_t kMaxObjSize = 0x15;
inline constexpr std::uint8_t kFieldLevel = 0x16;

} // namespace syncml::token
