/*
 * Turns a Meta element into fields and back, in text XML or WBXML. Parse picks the tag range that
 * holds the values and passes it to parseValues, which leaves the nested anchor and memory values
 * to helpers with narrower ranges. Write adds the Meta tags and code page switches around the
 * children that WriteContent builds in a fixed order. No separate presence flags are kept: an
 * empty string, a size of 0, a memory number of -1 or a false flag means that the element is left
 * out on writing.
 */
#include "syncml/objects/metaobject.h"

#include "syncml/objects/elementio.h"
#include "syncml/parser/tokens.h"

#include "syncmodel/xml/wbxmltokens.h"

namespace syncml {

using syncmodel::E_FAIL;
using syncmodel::kEndTag;
using syncmodel::S_FALSE;
using syncmodel::S_OK;

namespace {

const QString kMetInfAttribute = u"xmlns='syncml:metinf'"_qs;
constexpr std::uint8_t kMetInfPageByte = 0x01;
constexpr std::uint8_t kSyncMLPageByte = 0x00;

/// A MetInf child: in text XML with the name-space attribute, in WBXML as an inline string.
void appendInline(CByteStream& out, bool wbxml, const QString& name, std::uint8_t token,
                  const QString& value)
{
    io::appendText(out, wbxml, name, token, value, kMetInfAttribute);
}

/// A MetInf child whose WBXML value is opaque data.
void appendOpaque(CByteStream& out, bool wbxml, const QString& name, std::uint8_t token,
                  const QString& value)
{
    io::appendOpaque(out, wbxml, name, token, value, kMetInfAttribute);
}

// A switch holds for all element tokens after it, so a caller that leaves the SyncML page has to
// switch back before the next SyncML element is written.
void switchPage(CByteStream& out, std::uint8_t page)
{
    out.AppendByte(syncmodel::wbxml::kSwitchPage);
    out.AppendByte(page);
}

} // namespace

CSMLMetaObject::CSMLMetaObject()
{
    SetName(u"Meta"_qs);
}

// Succeeds even if the Meta holds none of the known values. Fields are not reset first, so an
// object used for a second Parse can carry values over from the first.
HRESULT CSMLMetaObject::Parse(CTagPtrArray* tags, CStreamHandler* source, int start, int end)
{
    if (!tags || !source)
        return E_FAIL;
    if (!io::hasOwnTags(tags, u"Meta"_qs, start, end))
        return E_FAIL;
    // The wrapper narrows the search only if its end tag is paired. Otherwise the values are
    // looked for in the whole range that was passed in.
    const int wrapper = io::findStart(tags, u"MetInf"_qs, start, end);
    if (wrapper >= 0 && io::pairOf(tags, wrapper) >= 0)
        parseValues(tags, source, wrapper, io::pairOf(tags, wrapper));
    else
        parseValues(tags, source, start, end);
    return S_OK;
}

void CSMLMetaObject::parseValues(CTagPtrArray* tags, CStreamHandler* source, int start, int end)
{
    // Assigned whether or not the element is there, so a Meta without FieldLevel turns the flag
    // off.
    m_fieldLevel = io::hasEmpty(tags, u"FieldLevel"_qs, start, end);
    io::readChild(tags, source, u"Format"_qs, start, end, m_format);
    io::readChild(tags, source, u"Type"_qs, start, end, m_type);
    io::readChild(tags, source, u"Mark"_qs, start, end, m_mark);
    io::readChild(tags, source, u"Size"_qs, start, end, m_size);
    parseAnchor(tags, source, start, end);
    io::readChild(tags, source, u"Version"_qs, start, end, m_version);
    io::readChild(tags, source, u"NextNonce"_qs, start, end, m_nextNonce);
    QString number;
    if (io::readChild(tags, source, u"MaxMsgSize"_qs, start, end, number))
        m_maxMsgSize = io::signedNumber(number);
    if (io::readChild(tags, source, u"MaxObjSize"_qs, start, end, number))
        m_maxObjSize = io::signedNumber(number);
    // EMI may occur several times. Each search resumes behind the end tag of the last hit: a start
    // at index 4 paired with 5 continues from 6. An EMI without an end tag still has its text
    // added, but ends the loop, as there is no place to resume from.
    for (int from = start;;) {
        const int emi = io::findStart(tags, u"EMI"_qs, from, end);
        if (emi < 0)
            break;
        m_emi.append(io::contentText(tags, source, emi));
        from = io::pairOf(tags, emi);
        if (from < 0)
            break;
        ++from;
    }
    parseMem(tags, source, start, end);
}

// Last and Next are searched for only between the paired Anchor tags. Without such a pair both
// stored anchors stay as they were, and either one may be present alone.
void CSMLMetaObject::parseAnchor(CTagPtrArray* tags, CStreamHandler* source, int start, int end)
{
    const int anchor = io::findStart(tags, u"Anchor"_qs, start, end);
    const int anchorEnd = io::pairOf(tags, anchor);
    if (anchor < 0 || anchorEnd < 0)
        return;
    QString text;
    if (io::readChild(tags, source, u"Last"_qs, anchor, anchorEnd, text))
        m_anchor.SetLast(text);
    if (io::readChild(tags, source, u"Next"_qs, anchor, anchorEnd, text))
        m_anchor.SetNext(text);
}

// Without a Mem nothing changes. A Mem with no paired end tag clears just the shared flag and
// keeps both numbers. A complete one sets the flag by the presence of SharedMem and replaces the
// numbers it contains.
void CSMLMetaObject::parseMem(CTagPtrArray* tags, CStreamHandler* source, int start, int end)
{
    const int mem = io::findStart(tags, u"Mem"_qs, start, end);
    if (mem < 0)
        return;
    const int memEnd = io::pairOf(tags, mem);
    if (memEnd < 0) {
        m_mem.sharedMem = false;
        return;
    }
    QString number;
    if (io::readChild(tags, source, u"FreeID"_qs, mem, memEnd, number))
        m_mem.freeId = io::signedNumber(number);
    if (io::readChild(tags, source, u"FreeMem"_qs, mem, memEnd, number))
        m_mem.freeMem = io::signedNumber(number);
    m_mem.sharedMem = io::hasEmpty(tags, u"SharedMem"_qs, mem, memEnd);
}

int CSMLMetaObject::Write(bool wbxml, CXMLParser* parser, const CProtocolMode* version)
{
    ClearOutput();
    CByteStream start;
    CByteStream content;
    CByteStream end;
    // WriteContent answers a missing parser with S_FALSE, which is not a failure code, so the
    // parser needs its own test here, ahead of the WriteTag calls that use it.
    if (syncmodel::failed(WriteContent(&content, wbxml, parser, version)) || !parser
        || syncmodel::failed(WriteTag(&start, true, wbxml, parser))
        || syncmodel::failed(WriteTag(&end, false, wbxml, parser)))
        return -1;
    // The Meta start tag is a SyncML token and must precede the switch to the MetInf page. The end
    // tag can stand before the switch back, because WBXML uses the same END byte on every page.
    CByteStream output = start;
    if (wbxml)
        switchPage(output, kMetInfPageByte);
    output.Append(content);
    output.Append(end);
    if (wbxml)
        switchPage(output, kSyncMLPageByte);
    return SetOutput(output);
}

HRESULT CSMLMetaObject::WriteContent(CByteStream* out, bool wbxml, CXMLParser* parser,
                                     const CProtocolMode* version)
{
    if (!out || !parser)
        return S_FALSE;
    const std::int16_t code = VersionCode(version);
    // Collected apart and assigned at the end, so the caller's stream is replaced, not extended,
    // and keeps its bytes on the early return above.
    CByteStream content;
    // FieldLevel goes out for SyncML 1.2 alone; for other versions a set flag is dropped without
    // an error.
    if (code == kSyncML12 && m_fieldLevel)
        io::appendEmpty(content, wbxml, u"FieldLevel"_qs, token::kFieldLevel);
    if (!m_type.isEmpty())
        appendOpaque(content, wbxml, u"Type"_qs, token::kType, m_type);
    if (!m_format.isEmpty())
        appendOpaque(content, wbxml, u"Format"_qs, token::kFormat, m_format);
    if (!m_mark.isEmpty())
        appendInline(content, wbxml, u"Mark"_qs, token::kMark, m_mark);
    if (!m_size.isEmpty())
        appendInline(content, wbxml, u"Size"_qs, token::kSize, m_size);
    writeAnchor(content, wbxml);
    if (!m_version.isEmpty())
        appendInline(content, wbxml, u"Version"_qs, token::kVersion, m_version);
    if (!m_nextNonce.isEmpty())
        appendInline(content, wbxml, u"NextNonce"_qs, token::kNextNonce, m_nextNonce);
    // Numbers are sent as decimal digits in both encodings: 10000 becomes the text "10000", not a
    // binary integer.
    if (m_maxMsgSize != 0)
        appendOpaque(content, wbxml, u"MaxMsgSize"_qs, token::kMaxMsgSize,
                     QString::number(m_maxMsgSize));
    // Left out for SyncML 1.0 even when a size is set.
    if ((code == kSyncML11 || code == kSyncML12) && m_maxObjSize != 0)
        appendOpaque(content, wbxml, u"MaxObjSize"_qs, token::kMaxObjSize,
                     QString::number(m_maxObjSize));
    for (const QString& emi : m_emi)
        appendInline(content, wbxml, u"EMI"_qs, token::kEMI, emi);
    writeMem(content, wbxml);
    *out = content;
    return S_OK;
}

// The Anchor element appears as soon as one of the two anchors is set, and the empty one is
// omitted inside it.
void CSMLMetaObject::writeAnchor(CByteStream& out, bool wbxml) const
{
    if (m_anchor.GetLast().isEmpty() && m_anchor.GetNext().isEmpty())
        return;
    io::appendStart(out, wbxml, u"Anchor"_qs, token::kAnchor, kMetInfAttribute);
    if (!m_anchor.GetLast().isEmpty())
        appendOpaque(out, wbxml, u"Last"_qs, token::kLast, m_anchor.GetLast());
    if (!m_anchor.GetNext().isEmpty())
        appendOpaque(out, wbxml, u"Next"_qs, token::kNext, m_anchor.GetNext());
    io::appendEnd(out, wbxml, u"Anchor"_qs);
}

// Absent is -1 here, not 0, so "nothing free" can be reported: freeMem 0 with freeId -1 and no
// shared flag writes a Mem that holds only FreeMem with "0".
void CSMLMetaObject::writeMem(CByteStream& out, bool wbxml) const
{
    if (!m_mem.sharedMem && m_mem.freeMem == -1 && m_mem.freeId == -1)
        return;
    io::appendStart(out, wbxml, u"Mem"_qs, token::kMem, kMetInfAttribute);
    if (m_mem.sharedMem)
        io::appendEmpty(out, wbxml, u"SharedMem"_qs, token::kSharedMem);
    if (m_mem.freeMem != -1)
        appendOpaque(out, wbxml, u"FreeMem"_qs, token::kFreeMem, QString::number(m_mem.freeMem));
    if (m_mem.freeId != -1)
        appendOpaque(out, wbxml, u"FreeID"_qs, token::kFreeID, QString::number(m_mem.freeId));
    io::appendEnd(out, wbxml, u"Mem"_qs);
}

} // namespace syncml
