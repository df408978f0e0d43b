/*
 * Reads and writes a FilterCap: the base class handles content type and version while parsing, and
 * this class adds the keyword and property name lists.
 */
#include "syncmodel/devinf/filtercapobject.h"

#include "syncmodel/devinf/devinfcodec.h"

namespace syncmodel {

using namespace devinf;

HRESULT CFilterCapObject::Parse(CTagPtrArray* tags, CStreamHandler* source, int start, int end)
{
    if (!tags || !source || !hasElement(tags, u"FilterCap"_qs, start, end))
        return E_FAIL;
    SetName(u"FilterCap"_qs);
    const HRESULT result = parseTypeAndVersion(tags, source, start, end);
    appendTexts(tags, source, u"FilterKeyword"_qs, start, end, m_keywords);
    appendTexts(tags, source, u"PropName"_qs, start, end, m_propNames);
    return result;
}

// A null version is refused like a wrong one, and the null test must precede versionOf in the
// condition. On E_FAIL out keeps its old bytes.
HRESULT CFilterCapObject::WriteElement(CByteStream* out, bool wbxml, CXMLParser* parser,
                                       const CProtocolMode* version)
{
    if (!out || !parser || !version || versionOf(version) != kDevInf12)
        return E_FAIL;
    CByteStream bytes;
    openElement(bytes, wbxml, u"FilterCap"_qs, kFilterCap);
    writeText(bytes, wbxml, u"CTType"_qs, kCTType, GetCTType());
    writeText(bytes, wbxml, u"VerCT"_qs, kVerCT, GetVerCT());
    writeTexts(bytes, wbxml, u"FilterKeyword"_qs, kFilterKeyword, m_keywords);
    writeTexts(bytes, wbxml, u"PropName"_qs, kPropName, m_propNames);
    closeElement(bytes, wbxml, u"FilterCap"_qs);
    *out = bytes;
    // Only both texts being empty gives S_FALSE, whereas Parse already reports S_FALSE when one of
    // them is missing.
    return GetCTType().isEmpty() && GetVerCT().isEmpty() ? S_FALSE : S_OK;
}

} // namespace syncmodel
