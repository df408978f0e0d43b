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
    if (m_meta)
        return 1;
    m_meta = std::make_unique<CSMLMetaObject>();
    return 0;
}

HRESULT CSMLCredObject::Parse(CTagPtrArray* tags, CStreamHandler* source, int start, int end)
{
    if (!tags || !source)
        return E_FAIL;
    if (io::findStart(tags, u"Cred"_qs, start, end) < 0
        || tags->FindTag(u"Cred"_qs, kEndTag, start, end) < 0)
        return E_FAIL;
    const int meta = io::findStart(tags, u"Meta"_qs, start, end);
    if (meta >= 0) {
        DeleteMeta();
        CreateMeta();
        const int metaEnd = io::pairOf(tags, meta);
        if (metaEnd < 0 || syncmodel::failed(m_meta->Parse(tags, source, meta, metaEnd)))
            DeleteMeta();
    }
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
