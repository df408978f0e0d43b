/*
 * Reads and writes a Results command, and turns device information carried in an Item's Data into
 * that Item's DevInf object. Parse hands its Items to ReadItemDevInf, which scans the Data with a
 * second parser held in a CNestedDocument and empties the Data once a description was taken from
 * it. ReadJoinedDevInf enters the same path with bytes that were joined beforehand. The command's
 * Meta has to be read before the Items, because its type stands in for Items that have no Meta.
 */
#include "syncml/commands/resultobject.h"

#include "syncml/objects/elementio.h"
#include "syncml/parser/smlparser.h"
#include "syncml/parser/tokens.h"

#include "syncmodel/xml/wbxmltokens.h"

namespace syncml {

using syncmodel::CTag;
using syncmodel::E_FAIL;
using syncmodel::kEndTag;
using syncmodel::S_FALSE;
using syncmodel::S_OK;

namespace {

// The type without its encoding suffix; IsDevInfType looks for it as a substring, so the "+xml"
// and "+wbxml" forms both match.
const QString kDevInfType = u"application/vnd.syncml-devinf"_qs;

/// The bytes between the element's tags exactly as they stand in a text message.
bool rawContent(const CTagPtrArray* tags, CStreamHandler* source, int index, CByteStream& out)
{
    const CTag* start = tags->GetAt(index);
    const CTag* end = tags->GetAt(io::pairOf(tags, index));
    // An element without a closing partner or without a content offset has no byte range to copy.
    if (!start || !end || start->GetContentOffset() < 0)
        return false;
    // The byte at the closing tag's start offset is counted too: content offset 10 and closing
    // start offset 24 give 24 + 1 - 10 = 15 bytes.
    const std::int32_t length = end->GetStartOffset() + 1 - start->GetContentOffset();
    return syncmodel::succeeded(source->CopyInputBytes(out, start->GetContentOffset(), length));
}

} // namespace

HRESULT ReadElementOpaque(const CTag* tag, CStreamHandler* source, CByteStream& out)
{
    if (!tag || !source)
        return E_FAIL;
    // The outer parse shares this stream, so its position is put back before returning.
    const std::int32_t saved = source->GetPosition();
    // The read moves to the byte after the position: the token after the element's tag.
    source->SetPosition(tag->GetContentOffset());
    std::uint8_t token = 0;
    // Content that is not opaque leaves `out` untouched and still ends in S_OK, so callers tell
    // the two cases apart by the bytes, not by the result.
    if (source->GetCurrent(&token) == S_OK && token == syncmodel::wbxml::kOpaque) {
        std::uint32_t length = 0;
        source->ReadOpaque(out, &length);
    }
    source->SetPosition(saved);
    return S_OK;
}

bool IsDevInfType(const CSMLMetaObject* meta)
{
    return meta && meta->GetType().contains(kDevInfType);
}

bool CNestedDocument::Read(CTagPtrArray* tags, CStreamHandler* source, int start, int end)
{
    const int data = io::findStart(tags, u"Data"_qs, start, end);
    if (data < 0 || data >= end)
        return false;
    CByteStream bytes;
    if (source->IsWbxml())
        ReadElementOpaque(tags->GetAt(data), source, bytes);
    else if (!rawContent(tags, source, data, bytes))
        return false;
    // In WBXML a Data without opaque content arrives here as an empty stream; whether it holds a
    // description is decided later, in takeDescription.
    ReadBytes(bytes, source->IsWbxml());
    return true;
}

void CNestedDocument::ReadBytes(const CByteStream& bytes, bool wbxml)
{
    // The parser works on a raw pointer to the stream, so both are kept in this object. m_stream
    // is declared before m_parser and is therefore destroyed after it.
    m_stream = std::make_unique<CStreamHandler>(bytes);
    m_parser = std::make_unique<CSMLParser>(m_stream.get());
    // Encoding and code page must be set before the scan, which depends on them; pairing comes
    // last because it works on the tokens that the scan produced.
    m_parser->SetWbxml(wbxml);
    m_parser->SetCodePage(kDevInfPage);
    m_parser->ParseStream(false, false, true);
    m_parser->GetTokens().PairTags({}, true);
}

namespace {

/// The description that the document holds into the Item's DevInf object; false, with the
/// object dropped, when the document holds none.
bool takeDescription(CSMLItemObject& item, const CNestedDocument& document)
{
    // Starting from a new object keeps values of an earlier reading out of this one.
    item.DeleteDevInf();
    item.CreateDevInf();
    // Only E_FAIL drops the object; a description read with S_FALSE is kept.
    if (item.GetDevInf()->ParseDevInf(document.GetTags(), document.GetStream()) == E_FAIL) {
        item.DeleteDevInf();
        return false;
    }
    return true;
}

} // namespace

void ReadItemDevInf(CSMLItemObject& item, const CSMLMetaObject* commandMeta, CTagPtrArray* tags,
                    CStreamHandler* source, int start, int end)
{
    // A piece of a document that goes on in a later message stays as its bytes, which the
    // receiver joins to the others; so does the last piece, which holds no document of its own.
    CNestedDocument document;
    // The Item's own Meta wins over the command's: an Item typed as something else is left alone
    // even if the command's Meta names a DevInf type. The tests run left to right, so the Data is
    // scanned only for a complete Item of the right type.
    if (item.GetMoreData() || !IsDevInfType(item.GetMeta() ? item.GetMeta() : commandMeta)
        || !document.Read(tags, source, start, end) || !takeDescription(item, document))
        return;
    // Reached only after the description was taken, so a failed reading loses no Data. Text and
    // bytes are held separately and both are emptied.
    item.SetDataText({});
    item.ClearData();
}

// Checks neither MoreData nor the Meta's type, so the caller must already know that the bytes are
// a whole device information document.
bool ReadJoinedDevInf(CSMLItemObject& item, const CByteStream& document, bool wbxml)
{
    CNestedDocument nested;
    nested.ReadBytes(document, wbxml);
    if (!takeDescription(item, nested))
        return false;
    item.SetDataText({});
    item.ClearData();
    return true;
}

CSMLResultObject::CSMLResultObject()
{
    SetName(u"Results"_qs);
}

CSMLResultObject::~CSMLResultObject()
{
    DeleteItems();
    m_meta.reset();
}

int CSMLResultObject::CreateMeta()
{
    return io::createOwned(m_meta);
}

HRESULT CSMLResultObject::Parse(CTagPtrArray* tags, CStreamHandler* source, int start, int end)
{
    if (!tags || !source)
        return E_FAIL;
    if (!io::hasOwnTags(tags, u"Results"_qs, start, end))
        return E_FAIL;
    CSMLCmdObject::Parse(tags, source, start, end);
    QString msgRef;
    // A missing MsgRef becomes 1, while one that is present is taken as its number, so "3" gives
    // 3.
    m_msgRef = io::readChild(tags, source, u"MsgRef"_qs, start, end, msgRef)
                   ? std::int32_t(io::unsignedNumber(msgRef))
                   : 1;
    io::readChild(tags, source, u"CmdRef"_qs, start, end, m_cmdRef);
    io::parseOwned(m_meta, u"Meta"_qs, tags, source, start, end);
    io::readChild(tags, source, u"TargetRef"_qs, start, end, m_targetRef);
    io::readChild(tags, source, u"SourceRef"_qs, start, end, m_sourceRef);
    // The result is that of the Items alone; a missing CmdRef or Meta does not show in it. The
    // callback needs m_meta as read above.
    return ParseItems(tags, source, start, end, m_items,
                      [&](CSMLItemObject& item, int itemStart, int itemEnd) {
                          ReadItemDevInf(item, m_meta.get(), tags, source, itemStart, itemEnd);
                      });
}

HRESULT CSMLResultObject::WriteContent(CByteStream* out, bool wbxml, CXMLParser* parser,
                                       const CProtocolMode* version)
{
    // MsgRef is left out of this test because it is written in any case and would make every
    // Results look filled.
    const bool empty = GetCmdID().isEmpty() && m_cmdRef.isEmpty() && m_targetRef.isEmpty()
                       && m_sourceRef.isEmpty() && !m_meta && !m_items;
    if (!out || !parser || empty)
        return E_FAIL;
    // Built apart and assigned at the end, so `out` is replaced rather than appended to, and stays
    // unchanged on E_FAIL.
    CByteStream content;
    AppendCmdID(content, wbxml);
    io::appendOpaque(content, wbxml, u"MsgRef"_qs, token::kMsgRef,
                     QString::number(m_msgRef == 0 ? 1 : m_msgRef));
    if (!m_cmdRef.isEmpty())
        io::appendText(content, wbxml, u"CmdRef"_qs, token::kCmdRef, m_cmdRef);
    const bool metaWritten = io::appendObject(content, m_meta.get(), wbxml, parser, version);
    if (!m_targetRef.isEmpty())
        io::appendText(content, wbxml, u"TargetRef"_qs, token::kTargetRef, m_targetRef);
    if (!m_sourceRef.isEmpty())
        io::appendText(content, wbxml, u"SourceRef"_qs, token::kSourceRef, m_sourceRef);
    AppendItems(content, m_items.get(), wbxml, parser, version);
    *out = content;
    // S_FALSE also covers a Meta that exists but wrote nothing; the other elements are in `out`
    // all the same.
    return m_meta && metaWritten ? S_OK : S_FALSE;
}

} // namespace syncml
