#include "syncml/objects/credobject.h"

#include "syncml/objects/elementio.h"
#include "syncml/parser/tokens.h"

namespace syncml {

using syncmodel::E_FAIL;
using syncmodel::kEndTag;
using syncmodel::S_FALSE;
using syncmodel::S_OK;

CSMLCredObject::CSMLCredObject()
{
    SetName(u"Cred"_qs);
}

CSMLCredObject::~CSMLCredObject() = default;

int CSMLCredObject::CreateMeta()
{
    return io::createOwned(m_meta);
}

HRESULT CSMLCredObject::Parse(CTagPtrArray* tags, CStreamHandler* source, int start, int end)
{
    if (!tags || !source)
        return E_FAIL;
    if (!io::hasOwnTags(tags, u"Cred"_qs, start, end))
        return E_FAIL;
    io::parseOwned(m_meta, u"Meta"_qs, tags, source, start, end);
    return io::readChild(tags, source, u"Data"_qs, start, end, m_data) ? S_OK : S_FALSE;
}

HRESULT CSMLCredObject::WriteContent(CByteStream* out, bool wbxml, CXMLParser* parser,
                                     const CProtocolMode* version)
{
    CByteStream content;
    const bool metaWritten = io::appendObject(content, m_meta.get(), wbxml, parser, version);
    if (!m_data.isEmpty()) {
        if (wbxml)
            io::appendOpaque(content, true, u"Data"_qs, token::kData, m_data);
        else
            io::appendCData(content, false, u"Data"_qs, token::kData, m_data);
    }
    if (out)
        *out = content;
    return !m_data.isEmpty() && !metaWritten ? S_FALSE : S_OK;
}

} // namespace syncml
