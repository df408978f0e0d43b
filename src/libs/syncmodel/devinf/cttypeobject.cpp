#include "syncmodel/devinf/cttypeobject.h"

#include "syncmodel/devinf/devinfcodec.h"
#include "syncmodel/devinf/propnameobject.h"

namespace syncmodel {

using namespace devinf;

HRESULT CCTTypeObject::Parse(CTagPtrArray* tags, CStreamHandler* source, int start, int end)
{
    if (!tags || !source)
        return E_FAIL;
    const int type = findChild(tags, u"CTType"_qs, 0, start, end);
    if (type < 0)
        return E_FAIL;
    readText(tags, source, type, m_ctType);
    int name = findChild(tags, u"PropName"_qs, 0, start, end);
    if (name < 0) {
        m_propNames.reset();
        return S_FALSE;
    }
    m_propNames = std::make_unique<CXMLObjectArray>();
    // The flat form: a property name's group runs up to the next property name.
    while (name >= 0 && name <= end) {
        const int next = findChild(tags, u"PropName"_qs, 0, endOf(tags, name) + 1, end);
        const int groupEnd = next >= 1 ? next - 1 : end;
        auto child = std::make_unique<CPropNameObject>();
        if (succeeded(child->Parse(tags, source, name, groupEnd)))
            m_propNames->Add(std::move(child));
        name = next > name ? next : -1;
    }
    return S_OK;
}

HRESULT CCTTypeObject::WriteElement(CByteStream* out, bool wbxml, CXMLParser* parser,
                                    const CProtocolMode* version)
{
    if (!out || !parser)
        return E_FAIL;
    HRESULT result = S_OK;
    CByteStream bytes;
    if (m_ctType.isEmpty())
        result = S_FALSE;
    else
        writeText(bytes, wbxml, u"CTType"_qs, kCTType, m_ctType);
    if (!m_propNames || m_propNames->IsEmpty())
        result = S_FALSE;
    if (m_propNames) {
        for (const auto& object : *m_propNames) {
            auto* name = static_cast<CPropNameObject*>(object.get());
            CByteStream child;
            if (!appendChild(bytes, name->WriteElement(&child, wbxml, parser, version), child))
                result = S_FALSE;
        }
    }
    *out = bytes;
    return result;
}

} // namespace syncmodel
