/*
 * Handles the content type and version pair shared by Rx, Tx and Filter-Rx entries. Each Parse
 * checks for its own element, sets the object's name and leaves the two texts to
 * parseTypeAndVersion; the name then decides which element WriteElement produces.
 */
#include "syncmodel/devinf/rxtxobject.h"

#include "syncmodel/devinf/devinfcodec.h"
#include "syncmodel/xml/xmlparser.h"

namespace syncmodel {

using namespace devinf;

// Both children are read even if the first is missing, so S_FALSE can still leave one text filled.
HRESULT CRXTXObject::parseTypeAndVersion(CTagPtrArray* tags, CStreamHandler* source, int start,
                                         int end)
{
    HRESULT result = S_OK;
    if (!readChild(tags, source, u"CTType"_qs, start, end, m_ctType))
        result = S_FALSE;
    if (!readChild(tags, source, u"VerCT"_qs, start, end, m_verCT))
        result = S_FALSE;
    return result;
}

HRESULT CRXTXObject::Parse(CTagPtrArray* tags, CStreamHandler* source, int start, int end)
{
    if (!tags || !source)
        return E_FAIL;
    // Rx wins if the range holds both elements.
    const bool rx = hasElement(tags, u"Rx"_qs, start, end);
    if (!rx && !hasElement(tags, u"Tx"_qs, start, end))
        return E_FAIL;
    SetName(rx ? u"Rx"_qs : u"Tx"_qs);
    return parseTypeAndVersion(tags, source, start, end);
}

HRESULT CRXTXObject::WriteElement(CByteStream* out, bool wbxml, CXMLParser* parser)
{
    if (!out || !parser || GetName().isEmpty())
        return E_FAIL;
    std::uint8_t token = tokenOf(GetName());
    if (wbxml) {
        std::uint8_t asked = 0xFF;
        // The parser's own token takes precedence over the built-in one. The mask drops WBXML's
        // attribute and content flags, so 0x5A becomes 0x1A. A token of 0 names no element, hence
        // the failure below; plain XML needs only the name.
        if (succeeded(parser->NameToToken(GetName(), {}, &asked, kCodePage)))
            token = asked & 0x3F;
        if (token == 0)
            return E_FAIL;
    }
    CByteStream bytes;
    openElement(bytes, wbxml, GetName(), token);
    writeText(bytes, wbxml, u"CTType"_qs, kCTType, m_ctType);
    writeText(bytes, wbxml, u"VerCT"_qs, kVerCT, m_verCT);
    closeElement(bytes, wbxml, GetName());
    *out = bytes;
    return m_ctType.isEmpty() && m_verCT.isEmpty() ? S_FALSE : S_OK;
}

// The base parse would reject this element, but the inherited WriteElement works unchanged because
// it goes by the name.
HRESULT CFilterRxObject::Parse(CTagPtrArray* tags, CStreamHandler* source, int start, int end)
{
    if (!tags || !source || !hasElement(tags, u"Filter-Rx"_qs, start, end))
        return E_FAIL;
    SetName(u"Filter-Rx"_qs);
    return parseTypeAndVersion(tags, source, start, end);
}

} // namespace syncmodel
