#include "syncml/objects/credmetaobject.h"

#include "syncml/objects/elementio.h"

namespace syncml {

using syncmodel::E_FAIL;
using syncmodel::S_OK;

namespace {

/// Replaces the child object by one read from the element, or drops it when that fails.
template<typename Child>
void parseChild(std::unique_ptr<Child>& child, const QString& name, CTagPtrArray* tags,
                CStreamHandler* source, int start, int end)
{
    const int index = io::findStart(tags, name, start, end);
    if (index < 0)
        return;
    child = std::make_unique<Child>();
    const int childEnd = io::pairOf(tags, index);
    if (childEnd < 0 || syncmodel::failed(child->Parse(tags, source, index, childEnd)))
        child.reset();
}

} // namespace

CSMLCredMetaObject::~CSMLCredMetaObject()
{
    m_cred.reset();
    m_meta.reset();
}

int CSMLCredMetaObject::CreateCred()
{
    if (m_cred)
        return 1;
    m_cred = std::make_unique<CSMLCredObject>();
    return 0;
}

int CSMLCredMetaObject::CreateMeta()
{
    if (m_meta)
        return 1;
    m_meta = std::make_unique<CSMLMetaObject>();
    return 0;
}

HRESULT CSMLCredMetaObject::Parse(CTagPtrArray* tags, CStreamHandler* source, int start, int end)
{
    if (!tags || !source)
        return E_FAIL;
    parseChild(m_cred, u"Cred"_qs, tags, source, start, end);
    parseChild(m_meta, u"Meta"_qs, tags, source, start, end);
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
