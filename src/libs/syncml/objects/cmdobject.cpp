#include "syncml/objects/cmdobject.h"

#include "syncml/objects/elementio.h"
#include "syncml/parser/tokens.h"

namespace syncml {

HRESULT CSMLCmdObject::Parse(CTagPtrArray* tags, CStreamHandler* source, int start, int end)
{
    if (!tags || !source)
        return syncmodel::S_OK;
    io::readChild(tags, source, u"CmdID"_qs, start, end, m_cmdId);
    m_noResp = io::hasEmpty(tags, u"NoResp"_qs, start, end);
    return syncmodel::S_OK;
}

void CSMLCmdObject::AppendCmdID(CByteStream& out, bool wbxml) const
{
    if (!m_cmdId.isEmpty())
        io::appendText(out, wbxml, u"CmdID"_qs, token::kCmdID, m_cmdId);
}

void CSMLCmdObject::AppendNoResp(CByteStream& out, bool wbxml) const
{
    if (m_noResp)
        io::appendEmpty(out, wbxml, u"NoResp"_qs, token::kNoResp);
}

void MakeRelativeURI(QString& uri)
{
    if (!uri.startsWith(u"./"))
        uri.prepend(u"./");
}

QString RelativeURI(const QString& uri)
{
    QString relative = uri;
    MakeRelativeURI(relative);
    return relative;
}

} // namespace syncml
