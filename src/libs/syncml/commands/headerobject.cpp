/*
 * Moves a message header between its SyncHdr element and plain text and number fields. Reading
 * goes through the whole header even when something is missing, and reports gaps with S_FALSE
 * rather than stopping. Writing follows the fixed element order and likewise hands over its
 * content when an address had to be left out.
 */
#include "syncml/commands/headerobject.h"

#include "syncml/objects/elementio.h"
#include "syncml/parser/tokens.h"

namespace syncml {

using syncmodel::E_FAIL;
using syncmodel::kEndTag;
using syncmodel::S_FALSE;
using syncmodel::S_OK;

CSMLHeaderObject::CSMLHeaderObject()
{
    SetName(u"SyncHdr"_qs);
}

HRESULT CSMLHeaderObject::Parse(CTagPtrArray* tags, CStreamHandler* source, int start, int end)
{
    if (!tags || !source)
        return E_FAIL;
    if (!io::hasOwnTags(tags, u"SyncHdr"_qs, start, end))
        return E_FAIL;
    CSMLCmdObject::Parse(tags, source, start, end);
    HRESULT result = S_OK;
    // The result is only ever lowered, so a later field that is found cannot hide an earlier one
    // that was missing.
    const auto require = [&](const QString& name, QString& field) {
        if (!io::readChild(tags, source, name, start, end, field))
            result = S_FALSE;
    };
    require(u"VerDTD"_qs, m_verDtd);
    require(u"VerProto"_qs, m_verProto);
    require(u"SessionID"_qs, m_sessionId);
    QString msgId;
    // The number is set only when MsgID is present; otherwise the earlier value stays, which is 0
    // in a new object.
    if (io::readChild(tags, source, u"MsgID"_qs, start, end, msgId))
        m_msgId = std::int32_t(io::unsignedNumber(msgId));
    else
        result = S_FALSE;
    // Absent and WithoutUri both count as incomplete, so a Target that has only a name lowers the
    // result as well.
    if (io::readLocation(tags, source, u"Target"_qs, start, end, m_targetUri, m_targetName)
        != io::Location::Complete)
        result = S_FALSE;
    if (io::readLocation(tags, source, u"Source"_qs, start, end, m_sourceUri, m_sourceName)
        != io::Location::Complete)
        result = S_FALSE;
    // RespURI, Cred and Meta are optional here: their absence does not change the result.
    io::readChild(tags, source, u"RespURI"_qs, start, end, m_respUri);
    CSMLCredMetaObject::Parse(tags, source, start, end);
    return result;
}

HRESULT CSMLHeaderObject::WriteContent(CByteStream* out, bool wbxml, CXMLParser* parser,
                                       const CProtocolMode* version)
{
    // There is no emptiness test as in the other commands: a new header still writes its version
    // elements and MsgID 0, and returns S_FALSE because both addresses lack a LocURI. CmdID is not
    // written, although the base parser is run on reading.
    if (!out || !parser)
        return E_FAIL;
    HRESULT result = S_OK;
    CByteStream content;
    io::appendText(content, wbxml, u"VerDTD"_qs, token::kVerDTD, m_verDtd);
    io::appendText(content, wbxml, u"VerProto"_qs, token::kVerProto, m_verProto);
    io::appendText(content, wbxml, u"SessionID"_qs, token::kSessionID, m_sessionId);
    io::appendText(content, wbxml, u"MsgID"_qs, token::kMsgID, QString::number(m_msgId));
    if (!io::appendLocation(content, wbxml, u"Target"_qs, token::kTarget, m_targetUri,
                            m_targetName))
        result = S_FALSE;
    if (!io::appendLocation(content, wbxml, u"Source"_qs, token::kSource, m_sourceUri,
                            m_sourceName))
        result = S_FALSE;
    if (!m_respUri.isEmpty())
        io::appendText(content, wbxml, u"RespURI"_qs, token::kRespURI, m_respUri);
    AppendNoResp(content, wbxml);
    AppendCredMeta(content, wbxml, parser, version);
    *out = content;
    return result;
}

} // namespace syncml
