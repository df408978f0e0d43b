/*
 * Reads and writes a Status command, including the challenge that it keeps as the Meta inside
 * Chal. Parse goes on past missing elements and lowers its result to S_FALSE, so the fields that
 * were present can still be used. WriteContent emits the elements in a fixed order into a local
 * buffer and hands it over only at the end.
 */
#include "syncml/commands/statusobject.h"

#include "syncml/objects/elementio.h"
#include "syncml/parser/tokens.h"

namespace syncml {

using syncmodel::E_FAIL;
using syncmodel::kEndTag;
using syncmodel::S_FALSE;
using syncmodel::S_OK;

CSMLStatusObject::CSMLStatusObject()
{
    SetName(u"Status"_qs);
}

CSMLStatusObject::~CSMLStatusObject()
{
    DeleteItems();
    m_chal.reset();
}

int CSMLStatusObject::CreateChal()
{
    return io::createOwned(m_chal);
}

HRESULT CSMLStatusObject::Parse(CTagPtrArray* tags, CStreamHandler* source, int start, int end)
{
    if (!tags || !source)
        return E_FAIL;
    if (!io::hasOwnTags(tags, u"Status"_qs, start, end))
        return E_FAIL;
    CSMLCmdObject::Parse(tags, source, start, end);
    HRESULT result = S_OK;
    QString msgRef;
    // Without a MsgRef the Status counts as answering message 1, the same number that WriteContent
    // puts in place of 0.
    m_msgRef = io::readChild(tags, source, u"MsgRef"_qs, start, end, msgRef)
                   ? std::int32_t(io::unsignedNumber(msgRef))
                   : 1;
    io::readChild(tags, source, u"CmdRef"_qs, start, end, m_cmdRef);
    if (!io::readChild(tags, source, u"Cmd"_qs, start, end, m_cmd))
        result = S_FALSE;
    io::readChild(tags, source, u"TargetRef"_qs, start, end, m_targetRef);
    io::readChild(tags, source, u"SourceRef"_qs, start, end, m_sourceRef);
    CSMLCredMetaObject::Parse(tags, source, start, end);
    parseChal(tags, source, start, end);
    if (!io::readChild(tags, source, u"Data"_qs, start, end, m_data))
        result = S_FALSE;
    // A Status without Items also lands here, so S_FALSE is usual even when Cmd and Data were both
    // read; callers should not take it as an error.
    if (ParseItems(tags, source, start, end, m_items) != S_OK)
        result = S_FALSE;
    return result;
}

// Keeps only the Meta inside Chal. Without a Chal element m_chal stays as it was; with one, the
// old challenge is dropped first, and a new one remains only if its Meta reads.
void CSMLStatusObject::parseChal(CTagPtrArray* tags, CStreamHandler* source, int start, int end)
{
    const int chal = io::findStart(tags, u"Chal"_qs, start, end);
    if (chal < 0)
        return;
    DeleteChal();
    const int chalEnd = io::pairOf(tags, chal);
    // The search is bounded by Chal's own tags, so the Status's Meta outside them cannot be taken
    // for the challenge. An unpaired Chal gives -1 and ends up without a challenge.
    const int meta = chalEnd < 0 ? -1 : io::findStart(tags, u"Meta"_qs, chal, chalEnd);
    if (meta < 0)
        return;
    CreateChal();
    const int metaEnd = io::pairOf(tags, meta);
    // Only a failing code discards the object; S_FALSE keeps it.
    if (metaEnd < 0 || syncmodel::failed(m_chal->Parse(tags, source, meta, metaEnd)))
        DeleteChal();
}

HRESULT CSMLStatusObject::WriteContent(CByteStream* out, bool wbxml, CXMLParser* parser,
                                       const CProtocolMode* version)
{
    // A MsgRef alone is no answer: it is always written, as 1 when it is 0.
    const bool empty = GetCmdID().isEmpty() && m_cmdRef.isEmpty() && m_cmd.isEmpty()
                       && m_targetRef.isEmpty() && m_sourceRef.isEmpty() && m_data.isEmpty()
                       && !GetCred() && !m_chal && !m_items;
    if (!out || !parser || empty)
        return E_FAIL;
    HRESULT result = S_OK;
    CByteStream content;
    AppendCmdID(content, wbxml);
    io::appendOpaque(content, wbxml, u"MsgRef"_qs, token::kMsgRef,
                     QString::number(m_msgRef == 0 ? 1 : m_msgRef));
    if (!m_cmdRef.isEmpty())
        io::appendText(content, wbxml, u"CmdRef"_qs, token::kCmdRef, m_cmdRef);
    // A missing Cmd or Data lowers the result, but the rest is still written, so `out` is filled
    // on S_FALSE as well.
    if (!m_cmd.isEmpty())
        io::appendText(content, wbxml, u"Cmd"_qs, token::kCmd, m_cmd);
    else
        result = S_FALSE;
    if (!m_targetRef.isEmpty())
        io::appendText(content, wbxml, u"TargetRef"_qs, token::kTargetRef, m_targetRef);
    if (!m_sourceRef.isEmpty())
        io::appendText(content, wbxml, u"SourceRef"_qs, token::kSourceRef, m_sourceRef);
    AppendCredMeta(content, wbxml, parser, version);
    // The Meta is written to a buffer of its own first, so that the Chal tags appear only when
    // there is content to put between them.
    CByteStream chal;
    if (io::appendObject(chal, m_chal.get(), wbxml, parser, version)) {
        io::appendStart(content, wbxml, u"Chal"_qs, token::kChal);
        content.Append(chal);
        io::appendEnd(content, wbxml, u"Chal"_qs);
    }
    if (!m_data.isEmpty())
        io::appendOpaque(content, wbxml, u"Data"_qs, token::kData, m_data);
    else
        result = S_FALSE;
    AppendItems(content, m_items.get(), wbxml, parser, version);
    *out = content;
    return result;
}

} // namespace syncml
