/*
 * Splits a flat run of tags into a property and its parameters, where order alone tells which
 * values belong to whom. Parse cuts the range at each ParamName and gives every piece to the
 * named-entry code or to a CParamNameObject; WriteElement emits the same sequence with no element
 * around it.
 */
#include "syncmodel/devinf/propnameobject.h"

#include "syncmodel/devinf/devinfcodec.h"
#include "syncmodel/devinf/paramnameobject.h"

namespace syncmodel {

using namespace devinf;

HRESULT CPropNameObject::Parse(CTagPtrArray* tags, CStreamHandler* source, int start, int end)
{
    if (!tags || !source)
        return E_FAIL;
    // The flat form: the values, data type and size that follow the property's name are its own
    // up to its first parameter; those that follow a parameter's name are that parameter's, up
    // to the next one.
    const int nameIndex = findChild(tags, u"PropName"_qs, 0, start, end);
    // Example: with PropName at tags 0-1, ValEnum at 2-3, and ParamName at 4-5 and 8-9, each
    // followed by a ValEnum, first is 4. The property gets 0 to 3, and the parameters get 4 to 7
    // and 8 to end.
    const int first =
        nameIndex < 0 ? -1 : findChild(tags, u"ParamName"_qs, 0, endOf(tags, nameIndex) + 1, end);
    const HRESULT result =
        parseNamed(u"PropName"_qs, m_propName, tags, source, start, first >= 1 ? first - 1 : end);
    // Returning here leaves the parameters of an earlier parse in place.
    if (failed(result))
        return result;
    m_paramNames.reset();
    for (int parameter = first; parameter >= 0 && parameter <= end;) {
        const int next = findChild(tags, u"ParamName"_qs, 0, endOf(tags, parameter) + 1, end);
        auto child = std::make_unique<CParamNameObject>();
        // A parameter that fails to parse is dropped and the loop goes on. The list is made on the
        // first success, so it stays null when there are none.
        if (succeeded(child->Parse(tags, source, parameter, next >= 1 ? next - 1 : end))) {
            if (!m_paramNames)
                m_paramNames = std::make_unique<CXMLObjectArray>();
            m_paramNames->Add(std::move(child));
        }
        // The index must strictly grow, which guarantees that the loop ends.
        parameter = next > parameter ? next : -1;
    }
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
