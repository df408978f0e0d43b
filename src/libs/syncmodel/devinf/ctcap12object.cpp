#include "syncmodel/devinf/ctcap12object.h"

#include "syncmodel/devinf/devinfcodec.h"
#include "syncmodel/devinf/propertyobject.h"

namespace syncmodel {

using namespace devinf;

int CCTCap12Object::CreateProperties()
{
    return createList(m_properties);
}

HRESULT CCTCap12Object::Parse(CTagPtrArray* tags, CStreamHandler* source, int start, int end)
{
    if (!tags || !source)
        return E_FAIL;
    if (findChild(tags, u"CTCap"_qs, 0, start, end) < 0
        && findChild(tags, u"CTCap"_qs, 1, start, end) < 0)
        return E_FAIL;
    SetName(u"CTCap"_qs);
    const HRESULT result = parseTypeAndVersion(tags, source, start, end);
    m_fieldLevel = findChild(tags, u"FieldLevel"_qs, 2, start, end) >= 0;
    parseList<CPropertyObject>(tags, source, u"Property"_qs, start, end, m_properties);
    return result;
}

HRESULT CCTCap12Object::WriteElement(CByteStream* out, bool wbxml, CXMLParser* parser,
                                     const CProtocolMode* version)
{
    if (!out || !parser || !version || versionOf(version) != kDevInf12)
        return E_FAIL;
    HRESULT result = GetCTType().isEmpty() && GetVerCT().isEmpty() ? S_FALSE : S_OK;
    CByteStream bytes;
    openElement(bytes, wbxml, u"CTCap"_qs, kCTCap);
    writeText(bytes, wbxml, u"CTType"_qs, kCTType, GetCTType());
    writeText(bytes, wbxml, u"VerCT"_qs, kVerCT, GetVerCT());
    if (m_fieldLevel)
        writeEmpty(bytes, wbxml, u"FieldLevel"_qs, kFieldLevel);
    if (!m_properties) {
        result = S_FALSE;
    } else {
        for (const auto& object : *m_properties) {
            auto* property = static_cast<CPropertyObject*>(object.get());
            CByteStream child;
            appendChild(bytes, property->WriteElement(&child, wbxml, parser, version), child, true);
        }
    }
    closeElement(bytes, wbxml, u"CTCap"_qs);
    *out = bytes;
    return result;
}

} // namespace syncmodel
