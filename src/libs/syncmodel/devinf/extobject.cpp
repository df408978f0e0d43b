/*
 * Reads an Ext element out of a tag range into one name and a list of values, and writes it back
 * as XML or WBXML through the devinf helpers.
 */
#include "syncmodel/devinf/extobject.h"

#include "syncmodel/devinf/devinfcodec.h"

namespace syncmodel {

using namespace devinf;

HRESULT CExtObject::Parse(CTagPtrArray* tags, CStreamHandler* source, int start, int end)
{
    if (!tags || !source || !hasElement(tags, u"Ext"_qs, start, end))
        return E_FAIL;
    if (!readChild(tags, source, u"Xnam"_qs, start, end, m_xnam))
        return E_FAIL;
    appendTexts(tags, source, u"Xval"_qs, start, end, m_xval);
    return S_OK;
}

// The element is built in a local buffer, so E_FAIL leaves out untouched. An empty name still
// gives a complete element, with S_FALSE; Parse would refuse that element.
HRESULT CExtObject::WriteElement(CByteStream* out, bool wbxml, CXMLParser* parser)
{
    if (!out || !parser)
        return E_FAIL;
    HRESULT result = S_OK;
    CByteStream bytes;
    openElement(bytes, wbxml, u"Ext"_qs, kExt);
    if (m_xnam.isEmpty())
        result = S_FALSE;
    else
        writeText(bytes, wbxml, u"Xnam"_qs, kXnam, m_xnam);
    writeTexts(bytes, wbxml, u"Xval"_qs, kXval, m_xval);
    closeElement(bytes, wbxml, u"Ext"_qs);
    *out = bytes;
    return result;
}

} // namespace syncmodel
