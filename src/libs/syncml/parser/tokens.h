/*
 * Turns element names into WBXML token bytes at compile time. Two small lookup functions, one per
 * code page, search the rows of that page, and the constants below store their results, so a
 * writer emits a ready byte with no search at run time. A constant doesn't record its page: the
 * caller must have that page active in the output when it writes the byte. WBXML keeps the top two
 * bits of a tag byte for flags, so a writer adds 0x40 to a token for an element with content.
 */
#pragma once

// The tokens (low six bits of a tag byte) that the element writers emit directly, read from the
// code pages' rows.

#include "syncml/parser/codepages.h"

#include <cstdint>

namespace syncml::token {

// Being consteval, a call can't be left for run time, so the argument must be a constant such as a
// literal. The name has to be spelled as in the SyncML rows.
consteval std::uint8_t syncML(std::u16string_view name)
{
    return codepages::tokenOf(codepages::rows::kSyncML, name);
}

// Searches the MetInf rows only, so a name from the SyncML page must go through `syncML` instead.
consteval std::uint8_t metInf(std::u16string_view name)
{
    return codepages::tokenOf(codepages::rows::kMetInf, name);
}

// SyncML code page.
inline constexpr std::uint8_t kArchive = syncML(u"Archive");
// The number comes from the rows, so a change there reaches these constants on the next build.
inline constexpr std::uint8_t kChal = syncML(u"Chal");
inline constexpr std::uint8_t kCmd = syncML(u"Cmd");
inline constexpr std::uint8_t kCmdID = syncML(u"CmdID");
inline constexpr std::uint8_t kCmdRef = syncML(u"CmdRef");
inline constexpr std::uint8_t kData = syncML(u"Data");
inline constexpr std::uint8_t kItem = syncML(u"Item");
inline constexpr std::uint8_t kLang = syncML(u"Lang");
inline constexpr std::uint8_t kLocName = syncML(u"LocName");
inline constexpr std::uint8_t kLocURI = syncML(u"LocURI");
inline constexpr std::uint8_t kMsgID = syncML(u"MsgID");
inline constexpr std::uint8_t kMsgRef = syncML(u"MsgRef");
inline constexpr std::uint8_t kNoResp = syncML(u"NoResp");
inline constexpr std::uint8_t kNoResults = syncML(u"NoResults");
inline constexpr std::uint8_t kRespURI = syncML(u"RespURI");
inline constexpr std::uint8_t kSessionID = syncML(u"SessionID");
inline constexpr std::uint8_t kSftDel = syncML(u"SftDel");
inline constexpr std::uint8_t kSource = syncML(u"Source");
inline constexpr std::uint8_t kSourceRef = syncML(u"SourceRef");
inline constexpr std::uint8_t kTarget = syncML(u"Target");
inline constexpr std::uint8_t kTargetRef = syncML(u"TargetRef");
inline constexpr std::uint8_t kVerDTD = syncML(u"VerDTD");
inline constexpr std::uint8_t kVerProto = syncML(u"VerProto");
inline constexpr std::uint8_t kNumberOfChanges = syncML(u"NumberOfChanges");
inline constexpr std::uint8_t kMoreData = syncML(u"MoreData");
inline constexpr std::uint8_t kField = syncML(u"Field");
inline constexpr std::uint8_t kRecord = syncML(u"Record");
inline constexpr std::uint8_t kFilterType = syncML(u"FilterType");
inline constexpr std::uint8_t kSourceParent = syncML(u"SourceParent");
inline constexpr std::uint8_t kTargetParent = syncML(u"TargetParent");

// MetInf code page.
inline constexpr std::uint8_t kAnchor = metInf(u"Anchor");
// Constants of both pages share this namespace, so an identifier can be used for one page only.
inline constexpr std::uint8_t kEMI = metInf(u"EMI");
inline constexpr std::uint8_t kFormat = metInf(u"Format");
inline constexpr std::uint8_t kFreeID = metInf(u"FreeID");
inline constexpr std::uint8_t kFreeMem = metInf(u"FreeMem");
inline constexpr std::uint8_t kLast = metInf(u"Last");
inline constexpr std::uint8_t kMark = metInf(u"Mark");
inline constexpr std::uint8_t kMaxMsgSize = metInf(u"MaxMsgSize");
inline constexpr std::uint8_t kMem = metInf(u"Mem");
inline constexpr std::uint8_t kNext = metInf(u"Next");
inline constexpr std::uint8_t kNextNonce = metInf(u"NextNonce");
inline constexpr std::uint8_t kSharedMem = metInf(u"SharedMem");
inline constexpr std::uint8_t kSize = metInf(u"Size");
inline constexpr std::uint8_t kType = metInf(u"Type");
inline constexpr std::uint8_t kVersion = metInf(u"Version");
inline constexpr std::uint8_t kMaxObjSize = metInf(u"MaxObjSize");
inline constexpr std::uint8_t kFieldLevel = metInf(u"FieldLevel");

} // namespace syncml::token
