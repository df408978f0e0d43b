#include "syncmodel/devinf/capabilityentry.h"

#include "syncmodel/devinf/devinfcodec.h"

namespace syncmodel {

using namespace devinf;

HRESULT CCapabilityEntry::parseNamed(const QString& element, QString& name, CTagPtrArray* tags,
                                     CStreamHandler* source, int start, int end)
{
    if (!tags || !source)
        return E_FAIL;
    const int index = findChild(tags, element, 0, start, end);
    if (index < 0)
        return E_FAIL;
    readText(tags, source, index, name);
    m_valEnum.clear();
    appendTexts(tags, source, u"ValEnum"_qs, start, end, m_valEnum);
    if (m_valEnum.isEmpty()) {
        readChild(tags, source, u"DataType"_qs, start, end, m_dataType);
        readUnsigned(tags, source, u"Size"_qs, start, end, m_size);
    }
    readChild(tags, source, u"DisplayName"_qs, start, end, m_displayName);
    return S_OK;
}

HRESULT CCapabilityEntry::writeNamed(const QString& element, const QString& name, CByteStream& out,
                                     bool wbxml, CXMLParser*) const
{
    HRESULT result = S_OK;
    if (name.isEmpty())
        result = S_FALSE;
    else
        writeText(out, wbxml, element, tokenOf(element), name);
    if (m_valEnum.isEmpty()) {
        if (!m_dataType.isEmpty())
            writeText(out, wbxml, u"DataType"_qs, kDataType, m_dataType);
        if (m_size != 0)
            writeNumber(out, wbxml, u"Size"_qs, kSize, m_size);
    } else {
        writeTexts(out, wbxml, u"ValEnum"_qs, kValEnum, m_valEnum);
    }
    if (!m_displayName.isEmpty())
        writeText(out, wbxml, u"DisplayName"_qs, kDisplayName, m_displayName);
    return result;
}

} // namespace syncmodel
