/*
 * Connects a parameter's name to the shared named-entry code of its base class, which parses and
 * writes the values that follow it.
 */
#include "syncmodel/devinf/paramnameobject.h"

#include "syncmodel/devinf/devinfcodec.h"

namespace syncmodel {

HRESULT CParamNameObject::Parse(CTagPtrArray* tags, CStreamHandler* source, int start, int end)
{
    return parseNamed(u"ParamName"_qs, m_paramName, tags, source, start, end);
}

HRESULT CParamNameObject::WriteElement(CByteStream* out, bool wbxml, CXMLParser* parser,
                                       const CProtocolMode*)
{
    if (!out || !parser)
        return E_FAIL;
    CByteStream bytes;
    // The bytes reach out even when this result is not S_OK.
    const HRESULT result = writeNamed(u"ParamName"_qs, m_paramName, bytes, wbxml, parser);
    *out = bytes;
    return result;
}

} // namespace syncmodel
