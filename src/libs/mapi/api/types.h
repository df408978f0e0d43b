#pragma once

// The records of the messaging interface: property values, tag arrays, rows, address lists,
// restrictions and named properties. They pass between libraries in memory only, with native
// pointers; the memory that the library hands out comes from MAPIAllocateBuffer and is freed
// with MAPIFreeBuffer (entrypoints.h).

#include "mapi/api/codes.h"

#include "platform/guid.h"

#include <cstddef>
#include <cstdint>

namespace mapi {

/// 100-nanosecond intervals since 1601-01-01 UTC, in two 32-bit halves. A plain record, so that
/// a value record can be made without a value ("SPropValue value{}" is all zero).
struct FILETIME
{
    std::uint32_t dwLowDateTime;
    std::uint32_t dwHighDateTime;
};

/// An entry identifier: flags, then the provider's bytes (`size` in all, where it travels).
struct ENTRYID
{
    std::uint8_t abFlags[4];
    std::uint8_t ab[1];
};

struct SBinary
{
    ULONG cb;
    std::uint8_t* lpb;
};

struct SBinaryArray
{
    ULONG cValues;
    SBinary* lpbin;
};

/// The entry identifiers of DeleteMessages and CopyMessages.
using ENTRYLIST = SBinaryArray;

struct SLongArray
{
    ULONG cValues;
    std::int32_t* lpl;
};

struct SStringArray
{
    ULONG cValues;
    char** lppszA;
};

struct SWStringArray
{
    ULONG cValues;
    char16_t** lppszW;
};

/// The value of one property; which member holds it is told by the type of `ulPropTag`
/// (tags.h). A PT_ERROR value holds the reason in `err`.
union PropValueUnion {
    std::int16_t i;
    std::int32_t l;
    std::uint16_t b;
    float flt;
    double dbl;
    FILETIME ft;
    char* lpszA;
    char16_t* lpszW;
    SBinary bin;
    std::int64_t li;
    SLongArray MVl;
    SStringArray MVszA;
    SWStringArray MVszW;
    SBinaryArray MVbin;
    HRESULT err;
    std::int32_t x;
};

struct SPropValue
{
    ULONG ulPropTag;
    ULONG dwAlignPad;
    PropValueUnion Value;
};

/// `cValues` tags; allocated for as many as it holds (sizeOfTagArray).
struct SPropTagArray
{
    ULONG cValues;
    ULONG aulPropTag[1];
};

constexpr std::size_t sizeOfTagArray(ULONG count)
{
    return offsetof(SPropTagArray, aulPropTag) + sizeof(ULONG) * (count ? count : 1);
}

/// One row of a table, and a row set of `cRows` rows (sizeOfRowSet).
struct SRow
{
    ULONG ulAdrEntryPad;
    ULONG cValues;
    SPropValue* lpProps;
};

struct SRowSet
{
    ULONG cRows;
    SRow aRow[1];
};

constexpr std::size_t sizeOfRowSet(ULONG count)
{
    return offsetof(SRowSet, aRow) + sizeof(SRow) * (count ? count : 1);
}

/// An address list for ResolveName and ModifyRecipients: entries of property values.
struct ADRENTRY
{
    ULONG ulReserved1;
    ULONG cValues;
    SPropValue* rgPropVals;
};

struct ADRLIST
{
    ULONG cEntries;
    ADRENTRY aEntries[1];
};

constexpr std::size_t sizeOfAdrList(ULONG count)
{
    return offsetof(ADRLIST, aEntries) + sizeof(ADRENTRY) * (count ? count : 1);
}

/// The values that SetProps and DeleteProps could not set: index, tag and reason each.
struct SPropProblem
{
    ULONG ulIndex;
    ULONG ulPropTag;
    HRESULT scode;
};

struct SPropProblemArray
{
    ULONG cProblem;
    SPropProblem aProblem[1];
};

constexpr std::size_t sizeOfProblemArray(ULONG count)
{
    return offsetof(SPropProblemArray, aProblem) + sizeof(SPropProblem) * (count ? count : 1);
}

/// What an object tells of the last failure of one of its calls (IMAPIProp::GetLastError).
inline constexpr ULONG MAPI_ERROR_VERSION = 0;

struct MAPIERROR
{
    ULONG ulVersion;
    /// Why, in words that can be shown, naming what failed by its name: "the file "a.msg" is cut
    /// short".
    char16_t* lpszError;
    /// What failed: the provider, or the file of its store that it could not read, by its full
    /// path.
    char16_t* lpszComponent;
    ULONG ulLowLevelError;
    ULONG ulContext;
};

/// A named property: a property set and a number (MNID_ID) or a name (MNID_STRING).
inline constexpr ULONG MNID_ID = 0;
inline constexpr ULONG MNID_STRING = 1;

struct MAPINAMEID
{
    const platform::Guid* lpguid;
    ULONG ulKind;
    union {
        std::int32_t lID;
        char16_t* lpwstrName;
    } Kind;
};

// Restrictions of IMAPITable::Restrict.
inline constexpr ULONG RES_AND = 0;
inline constexpr ULONG RES_OR = 1;
inline constexpr ULONG RES_NOT = 2;
inline constexpr ULONG RES_CONTENT = 3;
inline constexpr ULONG RES_PROPERTY = 4;
inline constexpr ULONG RES_EXIST = 8;

inline constexpr ULONG RELOP_LT = 0;
inline constexpr ULONG RELOP_LE = 1;
inline constexpr ULONG RELOP_GT = 2;
inline constexpr ULONG RELOP_GE = 3;
inline constexpr ULONG RELOP_EQ = 4;
inline constexpr ULONG RELOP_NE = 5;

inline constexpr ULONG FL_FULLSTRING = 0x00000;
inline constexpr ULONG FL_SUBSTRING = 0x00001;
inline constexpr ULONG FL_PREFIX = 0x00002;
inline constexpr ULONG FL_IGNORECASE = 0x10000;

struct SRestriction;

struct SAndRestriction
{
    ULONG cRes;
    SRestriction* lpRes;
};

struct SNotRestriction
{
    ULONG ulReserved;
    SRestriction* lpRes;
};

struct SContentRestriction
{
    ULONG ulFuzzyLevel;
    ULONG ulPropTag;
    SPropValue* lpProp;
};

struct SPropertyRestriction
{
    ULONG relop;
    ULONG ulPropTag;
    SPropValue* lpProp;
};

struct SExistRestriction
{
    ULONG ulReserved1;
    ULONG ulPropTag;
    ULONG ulReserved2;
};

struct SRestriction
{
    ULONG rt;
    union {
        SAndRestriction resAnd;
        SAndRestriction resOr;
        SNotRestriction resNot;
        SContentRestriction resContent;
        SPropertyRestriction resProperty;
        SExistRestriction resExist;
    } res;
};

} // namespace mapi
