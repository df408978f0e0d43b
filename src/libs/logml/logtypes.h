#pragma once

// The header's element type, the document's tokens and its public identifier.

#include "syncapi/logtypes.h"

#include <cstdint>

namespace logml {

/// The element type of the log's header, which no log entry has.
inline constexpr std::int16_t kLogHeader = 4096;

/// The sides of a record's change.
enum LogStore : std::int32_t {
    kStoreNone = -1,
    kStorePhone = 0,
    kStorePim = 1,
    kStoreFiles = 2,
};

/// Data types as the sort key reads them; every other number is a calendar kind.
inline constexpr std::int32_t kDataTodo = 3;
inline constexpr std::int32_t kDataContact = 4;
inline constexpr std::int32_t kDataBookmark = 5;
inline constexpr std::int32_t kDataEmail = 6;
inline constexpr std::int32_t kDataNote = 7;

/// The document-type code of LogML in the readers.
inline constexpr std::int32_t kLogMLDocumentType = 153;
inline constexpr const char* kLogMLPublicId = "-//LOGML//DTD LogML 1.0//EN";

// Tokens of code page 0.
enum LogToken : std::uint8_t {
    kTokenLogML = 5,
    kTokenHeader = 6,
    kTokenBody = 7,
    kTokenSum = 8,
    kTokenAdd = 9,
    kTokenMod = 10,
    kTokenDel = 11,
    kTokenCon = 12,
    kTokenMat = 13,
    kTokenOvr = 14,
    kTokenWrn = 15,
    kTokenDbg = 16,
    kTokenTmg = 17,
    kTokenInf = 18,
    kTokenEnt = 19,
    kTokenDet = 20,
    kTokenTitle = 21,
    kTokenPim = 22,
    kTokenDev = 23,
    kTokenVTime = 24,
    kTokenType = 25,
    kTokenWin = 26,
    kTokenVal = 28,
    kTokenSol = 29,
    kTokenWrnUpd = 30,
    kTokenWrnDev = 31,
    kTokenCompVer = 32,
    kTokenCompName = 33,
    kTokenCompPath = 34,
    kTokenVersion = 35,
    kTokenFName = 36,
    kTokenDbgXml = 41,
    kTokenDbgMarker = 42,
    kTokenSortKey = 43,
    kTokenCfg = 44,
    kTokenHex = 45,
    kTokenFandF = 46,
    kTokenDetXml = 47,
    kTokenEncLogML = 48,
};

/// The element name of a token of code page 0, or null for one without a name.
const char* LogTokenName(std::uint8_t token);
/// Whether the token is one of the four markers without content.
bool IsLogMarkerToken(std::uint8_t token);

} // namespace logml
