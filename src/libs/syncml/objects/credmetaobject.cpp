#include "syncml/objects/credmetaobject.h"

#include "syncml/objects/elementio.h"

namespace syncml {

using syncmodel::E_FAIL;
using syncmodel::S_OK;

CSMLCredMetaObject::~CSMLCredMetaObject()
{
    m_cred.reset();
    m_meta.reset();
}

int CSMLCredMetaObject::CreateCred()
{
    return io::createOwned(m_cred);
}

int CSMLCredMetaObject::CreateMeta()
{
    return io::createOwned(m_meta);
}

HRESULT CSMLCredMetaObject::Parse(CTagPtrArray* tags, CStreamHandler* source, int start, int end)
{
    if (!tags || !source)
        return E_FAIL;
    io::parseOwned(m_cred, u"Cred"_qs, tags, source, start, end);
    io::parseOwned(m_meta, u"Meta"_qs, tags, source, start, end);
    return S_OK;
}

HRESULT CSMLCredMetaObject::WriteContent(CByteStream* out, bool wbxml, CXMLParser* parser,
                                         const CProtocolMode* version)
{
    CByteStream content;
    AppendCredMeta(content, wbxml, parser, version);
    if (out)
        *out = content;
    return S_OK;
}

void CSMLCredMetaObject::AppendCredMeta(CByteStream& out, bool wbxml, CXMLParser* parser,
                                        const CProtocolMode* version)
{
    io::appendObject(out, m_cred.get(), wbxml, parser, version);
    io::appendObject(out, m_meta.get(), wbxml, parser, version);
}

} // namespace syncml
