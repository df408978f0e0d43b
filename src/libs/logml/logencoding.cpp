// Each element type as its LogML element, children in the order that readers of older logs
// expect.

#include "logml/elementwriter.h"
#include "logml/logobject.h"

namespace logml {
namespace {

using syncmodel::CByteStream;

// Each store is an empty marker element rather than a value. A store outside the three cases
// writes nothing, and the reader turns a missing marker into `kStoreNone`.
void writeStore(ElementWriter& out, std::int32_t store)
{
    switch (store) {
    case kStorePhone:
        out.marker(kTokenDev);
        break;
    case kStorePim:
        out.marker(kTokenPim);
        break;
    case kStoreFiles:
        out.marker(kTokenFandF);
        break;
    default:
        break;
    }
}

void writeOptional(ElementWriter& out, std::uint8_t token, const QString& text, Content content)
{
    // A missing child reads back as an empty text, so leaving it out loses nothing.
    if (!text.isEmpty())
        out.child(token, text, content);
}

void writeCode(ElementWriter& out, std::int32_t code)
{
    // A code of 0 is left out, as the reader gives 0 when there is no `Val`.
    if (code > 0)
        out.number(kTokenVal, code);
}

/// Add, Mod and Del.
void writeChange(ElementWriter& out, const CLogObject& element, bool hasSecondRecord)
{
    // In a change, `m_nValue2` holds the store and `m_nValue1` the data type.
    writeStore(out, element.m_nValue2);
    out.child(kTokenTitle, element.m_strTitle, Content::Utf8);
    out.number(kTokenType, element.m_nValue1);
    out.child(kTokenEnt, element.m_strText1, Content::Ansi);
    // Both records use the same element name, so their order alone tells them apart: the reader
    // puts the first `Ent` into `m_strText1` and the second into `m_strText2`.
    if (hasSecondRecord)
        out.child(kTokenEnt, element.m_strText2, Content::Ansi);
    out.child(kTokenSortKey, element.m_strSortKey, Content::Ansi);
}

/// Mat and Ovr.
void writePair(ElementWriter& out, const CLogObject& element)
{
    out.child(kTokenTitle, element.m_strTitle, Content::Utf8);
    out.child(kTokenEnt, element.m_strText1, Content::Ansi);
    out.child(kTokenEnt, element.m_strText2, Content::Ansi);
    out.number(kTokenType, element.m_nValue1);
    out.child(kTokenSortKey, element.m_strSortKey, Content::Ansi);
}

void writeInformation(ElementWriter& out, const CLogObject& element)
{
    out.child(kTokenTitle, element.m_strTitle, Content::Utf8);
    out.child(kTokenDet, element.m_strText1, Content::Utf8);
    writeOptional(out, kTokenSol, element.m_strText2, Content::Utf8);
    writeCode(out, element.m_nValue3);
}

std::uint8_t elementToken(std::int16_t type)
{
    // The type is the index, so these entries must stand in the numeric order of the type
    // constants, from `kLogInf` to `kLogFName`. A new type needs its token at the matching place,
    // and `Encode` brings the type into this range before the lookup.
    static constexpr std::uint8_t kTokens[] = {
        kTokenInf, kTokenSum,    kTokenAdd, kTokenMod,     kTokenDel,    kTokenCon,
        kTokenMat, kTokenOvr,    kTokenWrn, kTokenWrnUpd,  kTokenWrnDev, kTokenDbg,
        kTokenCfg, kTokenDbgXml, kTokenTmg, kTokenCompVer, kTokenFName,
    };
    return kTokens[type];
}

void writeChildren(ElementWriter& out, const CLogObject& element)
{
    switch (element.m_nType) {
    case kLogSum:
    case kLogTmg:
        out.child(kTokenTitle, element.m_strTitle, Content::Utf8);
        out.child(kTokenDet, element.m_strText1, Content::Utf8);
        break;
    case kLogAdd:
    case kLogDel:
        writeChange(out, element, false);
        break;
    case kLogMod:
        writeChange(out, element, true);
        break;
    case kLogCon:
        out.child(kTokenTitle, element.m_strTitle, Content::Utf8);
        out.child(kTokenEnt, element.m_strText1, Content::Ansi);
        out.number(kTokenWin, element.m_nValue3);
        out.number(kTokenType, element.m_nValue1);
        out.child(kTokenSortKey, element.m_strSortKey, Content::Ansi);
        break;
    case kLogMat:
    case kLogOvr:
        writePair(out, element);
        break;
    case kLogWrnUpd:
        out.child(kTokenTitle, element.m_strTitle, Content::Utf8);
        // The type of a `WrnUpd` is kept in `m_nValue2`, because `CLogObjectPtrArray` sets the
        // lowest bit of `m_nValue1` when it appends a warning: a type of 4 kept there would become
        // 5.
        out.number(kTokenType, element.m_nValue2);
        out.child(kTokenEnt, element.m_strText1, Content::Ansi);
        writeOptional(out, kTokenSol, element.m_strText2, Content::Utf8);
        break;
    case kLogWrnDev:
        out.child(kTokenTitle, element.m_strTitle, Content::Utf8);
        out.child(kTokenDet, element.m_strText1, Content::Utf8);
        out.child(kTokenSol, element.m_strText2, Content::Utf8);
        break;
    case kLogDbg:
        out.child(kTokenTitle, element.m_strTitle, Content::Utf8);
        writeOptional(out, kTokenDet, element.m_strText1, Content::Utf8);
        break;
    case kLogCfg:
        out.child(kTokenTitle, element.m_strTitle, Content::Utf8);
        writeOptional(out, kTokenDet, element.m_strText1, Content::Utf8);
        writeOptional(out, kTokenDetXml, element.m_strText2, Content::Ansi);
        break;
    case kLogDbgXml:
        out.child(kTokenTitle, element.m_strTitle, Content::Utf8);
        out.child(kTokenDet, element.m_strText1, Content::Utf8);
        out.child(kTokenHex, element.m_strText2, Content::Ansi);
        break;
    case kLogCompVer:
        out.child(kTokenCompName, element.m_strTitle, Content::Utf8);
        out.child(kTokenCompPath, element.m_strText1, Content::Utf8);
        out.child(kTokenVersion, element.m_strText2, Content::Utf8);
        // The marker carries no number, so a flag of 1 or of 7 reads back as 1.
        if (element.m_nValue1 != 0)
            out.marker(kTokenDbgMarker);
        break;
    case kLogFName:
        out.child(kTokenTitle, element.m_strTitle, Content::Utf8);
        break;
    default: // Inf and Wrn
        writeInformation(out, element);
    }
}

bool hasRecordKey(std::int16_t type)
{
    // Takes in `Add`, `Mod`, `Del`, `Con`, `Mat` and `Ovr`, which lie next to each other in the
    // type order. `WrnUpd` lies beyond them and is written without a `SortKey`.
    return type >= kLogAdd && type <= kLogOvr;
}

} // namespace

int CLogObject::Encode(bool binary, syncmodel::CXMLParser*)
{
    // This changes the element itself, not just what is written. It must come before
    // `elementToken`, which would otherwise index outside its table, and `writeChildren` then
    // takes the `Inf` branch to match the token.
    if (m_nType < kLogInf || m_nType > kLogFName)
        m_nType = kLogInf;
    // The key has to be made before the children are written, since `writeChildren` copies
    // `m_strSortKey` as it stands.
    if (hasRecordKey(m_nType))
        ComputeSortKey(m_nValue1);
    CByteStream bytes;
    ElementWriter out(bytes, binary);
    const std::uint8_t token = elementToken(m_nType);
    out.open(token);
    writeChildren(out, *this);
    out.close(token);
    // `out` writes into `bytes`, so they are moved away only after the closing token is in.
    return SetOutput(std::move(bytes));
}

} // namespace logml
