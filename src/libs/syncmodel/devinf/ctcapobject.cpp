#include "syncmodel/devinf/ctcapobject.h"

#include "syncmodel/devinf/cttypeobject.h"
#include "syncmodel/devinf/devinfcodec.h"

namespace syncmodel {

using namespace devinf;

HRESULT CCTCapObject::Parse(CTagPtrArray* tags, CStreamHandler* source, int start, int end)
{
    if (!tags || !source || !hasElement(tags, u"CTCap"_qs, start, end))
        return E_FAIL;
    int type = findChild(tags, u"CTType"_qs, 0, start, end);
    if (type < 0) {
        m_ctTypes.reset();
        return S_FALSE;
    }
    m_ctTypes = std::make_unique<CXMLObjectArray>();
    // The flat form: a content type's group runs up to the next content type, the last one to
    // the end of the CTCap.
    while (type >= 0) {
        const int next = findChild(tags, u"CTType"_qs, 0, endOf(tags, type) + 1, end);
        int groupEnd = next >= 1 ? next - 1 : findChild(tags, u"CTCap"_qs, 1, type, end);
        if (groupEnd < type)
            groupEnd = end;
        auto child = std::make_unique<CCTTypeObject>();
        if (succeeded(child->Parse(tags, source, type, groupEnd)))
            m_ctTypes->Add(std::move(child));
        type = next > type ? next : -1;
    }
    return S_OK;
}

HRESULT CCTCapObject::WriteElement(CByteStream* out, bool wbxml, CXMLParser* parser,
                                   const CProtocolMode* version)
{
    if (!out || !parser)
        return E_FAIL;
    HRESULT result = S_OK;
    CByteStream bytes;
    openElement(bytes, wbxml, u"CTCap"_qs, kCTCap);
    if (!m_ctTypes || m_ctTypes->IsEmpty())
        result = S_FALSE;
    if (m_ctTypes) {
        for (const auto& object : *m_ctTypes) {
            auto* type = static_cast<CCTTypeObject*>(object.get());
            CByteStream child;
            if (!appendChild(bytes, type->WriteElement(&child, wbxml, parser, version), child))
                result = S_FALSE;
        }
    }
    closeElement(bytes, wbxml, u"CTCap"_qs);
    *out = bytes;
    return result;
}

} // namespace syncmodel
