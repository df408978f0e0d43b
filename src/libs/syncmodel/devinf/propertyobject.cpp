/*
 * Converts a Property between tags and bytes, together with the PropParam children it owns. Parse
 * reads the scalar fields first and then hands the same range to parseList for the children;
 * WriteElement emits the fields in a fixed order and lets each child write itself into its own
 * buffer. A missing name lowers the result to S_FALSE but stops neither direction.
 */
#include "syncmodel/devinf/propertyobject.h"

#include "syncmodel/devinf/devinfcodec.h"
#include "syncmodel/devinf/propparamobject.h"

namespace syncmodel {

using namespace devinf;

int CPropertyObject::CreatePropParams()
{
    return createList(m_propParams);
}

// Only null arguments or a missing Property element fail. The results of the optional reads are
// ignored on purpose, so just an absent PropName shows in the return value.
HRESULT CPropertyObject::Parse(CTagPtrArray* tags, CStreamHandler* source, int start, int end)
{
    if (!tags || !source || !hasElement(tags, u"Property"_qs, start, end))
        return E_FAIL;
    SetName(u"Property"_qs);
    HRESULT result = S_OK;
    if (!readChild(tags, source, u"PropName"_qs, start, end, m_propName))
        result = S_FALSE;
    readChild(tags, source, u"DataType"_qs, start, end, m_dataType);
    readSigned(tags, source, u"MaxOccur"_qs, start, end, m_maxOccur);
    readSigned(tags, source, u"MaxSize"_qs, start, end, m_maxSize);
    m_noTruncate = findChild(tags, u"NoTruncate"_qs, 2, start, end) >= 0;
    // appendTexts adds to the list, so without this a second Parse would keep the earlier values.
    m_valEnum.clear();
    appendTexts(tags, source, u"ValEnum"_qs, start, end, m_valEnum);
    readChild(tags, source, u"DisplayName"_qs, start, end, m_displayName);
    parseList<CPropParamObject>(tags, source, u"PropParam"_qs, start, end, m_propParams);
    return result;
}

HRESULT CPropertyObject::WriteElement(CByteStream* out, bool wbxml, CXMLParser* parser,
                                      const CProtocolMode* version)
{
    if (!out || !parser)
        return E_FAIL;
    HRESULT result = S_OK;
    CByteStream bytes;
    openElement(bytes, wbxml, u"Property"_qs, kProperty);
    if (m_propName.isEmpty())
        result = S_FALSE;
    else
        writeText(bytes, wbxml, u"PropName"_qs, kPropName, m_propName);
    if (!m_dataType.isEmpty())
        writeText(bytes, wbxml, u"DataType"_qs, kDataType, m_dataType);
    // Zero is a real value and is written; only a negative number, such as the initial -1,
    // suppresses the element.
    if (m_maxOccur >= 0)
        writeNumber(bytes, wbxml, u"MaxOccur"_qs, kMaxOccur, m_maxOccur);
    if (m_maxSize >= 0)
        writeNumber(bytes, wbxml, u"MaxSize"_qs, kMaxSize, m_maxSize);
    if (m_noTruncate)
        writeEmpty(bytes, wbxml, u"NoTruncate"_qs, kNoTruncate);
    writeTexts(bytes, wbxml, u"ValEnum"_qs, kValEnum, m_valEnum);
    if (!m_displayName.isEmpty())
        writeText(bytes, wbxml, u"DisplayName"_qs, kDisplayName, m_displayName);
    if (m_propParams) {
        for (const auto& object : *m_propParams) {
            // The cast is unchecked, so the list may hold nothing but CPropParamObject entries.
            auto* parameter = static_cast<CPropParamObject*>(object.get());
            CByteStream child;
            appendChild(bytes, parameter->WriteElement(&child, wbxml, parser, version), child,
                        true);
        }
    }
    closeElement(bytes, wbxml, u"Property"_qs);
    *out = bytes;
    return result;
}

} // namespace syncmodel
