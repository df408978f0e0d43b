#include "syncmodel/devinf/propnameobject.h"

#include "syncmodel/devinf/devinfcodec.h"
#include "syncmodel/devinf/paramnameobject.h"

namespace syncmodel {

using namespace devinf;

HRESULT CPropNameObject::Parse(CTagPtrArray* tags, CStreamHandler* source, int start, int end)
{
    const HRESULT result = parseNamed(u"PropName"_qs, m_propName, tags, source, start, end);
    if (failed(result))
        return result;
    parseList<CParamNameObject>(tags, source, u"ParamName"_qs, start, end, m_paramNames);
    return S_OK;
}

HRESULT CPropNameObject::WriteElement(CByteStream* out, bool wbxml, CXMLParser* parser,
                                      const CProtocolMode* version)
{
    if (!out || !parser)
        return E_FAIL;
    CByteStream bytes;
    const HRESULT result = writeNamed(u"PropName"_qs, m_propName, bytes, wbxml, parser);
    if (m_paramNames) {
        for (const auto& object : *m_paramNames) {
            auto* parameter = static_cast<CParamNameObject*>(object.get());
            CByteStream child;
            appendChild(bytes, parameter->WriteElement(&child, wbxml, parser, version), child);
        }
    }
    *out = bytes;
    return result;
}

} // namespace syncmodel
