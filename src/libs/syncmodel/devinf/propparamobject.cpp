/*
 * Converts a PropParam between tags and bytes: a name, a data type, enumerated values and a
 * display name. Parse and WriteElement both treat a missing name as S_FALSE and carry on with the
 * rest.
 */
#include "syncmodel/devinf/propparamobject.h"

#include "syncmodel/devinf/devinfcodec.h"

namespace syncmodel {

using namespace devinf;

HRESULT CPropParamObject::Parse(CTagPtrArray* tags, CStreamHandler* source, int start, int end)
{
    if (!tags || !source || !hasElement(tags, u"PropParam"_qs, start, end))
        return E_FAIL;
    SetName(u"PropParam"_qs);
    HRESULT result = S_OK;
    if (!readChild(tags, source, u"ParamName"_qs, start, end, m_paramName))
        result = S_FALSE;
    readChild(tags, source, u"DataType"_qs, start, end, m_dataType);
    // Needed because appendTexts only adds: parsing the same object twice would otherwise mix both
    // sets of values.
    m_valEnum.clear();
    appendTexts(tags, source, u"ValEnum"_qs, start, end, m_valEnum);
    readChild(tags, source, u"DisplayName"_qs, start, end, m_displayName);
    return result;
}

// The version parameter is unnamed because the output does not depend on it. An empty data type or
// display name is omitted rather than written as an empty element, and out is assigned only after
// the element is closed.
HRESULT CPropParamObject::WriteElement(CByteStream* out, bool wbxml, CXMLParser* parser,
                                       const CProtocolMode*)
{
    if (!out || !parser)
        return E_FAIL;
    HRESULT result = S_OK;
    CByteStream bytes;
    openElement(bytes, wbxml, u"PropParam"_qs, kPropParam);
    if (m_paramName.isEmpty())
        result = S_FALSE;
    else
        writeText(bytes, wbxml, u"ParamName"_qs, kParamName, m_paramName);
    if (!m_dataType.isEmpty())
        writeText(bytes, wbxml, u"DataType"_qs, kDataType, m_dataType);
    writeTexts(bytes, wbxml, u"ValEnum"_qs, kValEnum, m_valEnum);
    if (!m_displayName.isEmpty())
        writeText(bytes, wbxml, u"DisplayName"_qs, kDisplayName, m_displayName);
    closeElement(bytes, wbxml, u"PropParam"_qs);
    *out = bytes;
    return result;
}

} // namespace syncmodel
