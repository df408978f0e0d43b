#include "syncmodel/xmlobjects/xmlobject.h"

#include "syncmodel/xml/tag.h"
#include "syncmodel/xml/xmlparser.h"

namespace syncmodel {

namespace {

constexpr std::uint8_t kWbxmlEnd = 0x01;
constexpr std::int32_t kSyncMLCodePage = -1;
constexpr auto kCdataOpen = "<![CDATA[";
constexpr auto kCdataClose = "]]>";
/// A "]]>" inside the value: the section closes after "]]" and a new one holds the ">".
constexpr auto kCdataSplit = "]]]]><![CDATA[>";

} // namespace

CXMLObject::~CXMLObject() = default;

HRESULT CXMLObject::Parse(CTagPtrArray*, CStreamHandler*, int, int)
{
    return S_OK;
}

void CXMLObject::ClearOutput()
{
    m_output.reset();
    m_outputSize = -1;
}

int CXMLObject::SetOutput(CByteStream bytes)
{
    m_output = std::make_unique<CByteStream>(std::move(bytes));
    m_outputSize = m_output->GetLength();
    return m_outputSize;
}

int CXMLObject::Write(bool wbxml, CXMLParser* parser, const CProtocolMode* version)
{
    ClearOutput();
    CByteStream content;
    CByteStream start;
    CByteStream end;
    if (m_flags != 0) {
        if (failed(WriteContent(&content, wbxml, parser, version))
            || failed(WriteTag(&start, true, wbxml, parser)))
            return -1;
    } else if (m_type == kXmlEndMarker) {
        if (failed(WriteTag(&end, false, wbxml, parser)))
            return -1;
    } else {
        if (failed(WriteContent(&content, wbxml, parser, version))
            || failed(WriteTag(&start, true, wbxml, parser))
            || failed(WriteTag(&end, false, wbxml, parser)))
            return -1;
    }
    CByteStream whole = start;
    whole.Append(content);
    whole.Append(end);
    return SetOutput(std::move(whole));
}

HRESULT CXMLObject::WriteTag(CByteStream* out, bool start, bool wbxml, CXMLParser* parser)
{
    if (!out)
        return E_POINTER;
    if (m_name.isEmpty()) {
        out->Clear();
        return S_FALSE;
    }
    if (!wbxml) {
        QString text;
        if (start && m_type == kXmlElement)
            text = CTag::MakeTagText(m_name, kStartTag, m_attributes);
        else if (!start && m_type == kXmlEmptyElement)
            text = CTag::MakeTagText(m_name, kEmptyTag);
        else if (!start)
            text = CTag::MakeTagText(m_name, kEndTag);
        out->SetString(text, kAnsiCodePage);
        return S_OK;
    }
    if (!parser)
        return E_FAIL;
    if (start) {
        std::uint8_t token = 0xFF;
        // A name the table lacks fails the write: a WBXML document without its start tag would
        // still be closed by END and misread.
        if (failed(parser->NameToToken(m_name, m_attributes, &token, kSyncMLCodePage)))
            return E_FAIL;
        bool content = false;
        bool attributes = false;
        SplitWbxmlTagByte(token, content, attributes);
        out->Clear();
        out->AppendByte(WbxmlTagByte(token, content, false));
        return S_OK;
    }
    out->Clear();
    if (m_type != kXmlEmptyElement)
        out->AppendByte(kWbxmlEnd);
    return S_OK;
}

HRESULT CXMLObject::WriteContent(CByteStream* out, bool, CXMLParser*, const CProtocolMode*)
{
    if (out)
        out->Clear();
    return S_OK;
}

HRESULT CXMLObject::GetOutput(CByteStream& out) const
{
    if (!m_output)
        return E_FAIL;
    if (m_outputSize <= 0)
        return S_FALSE;
    out.Copy(*m_output);
    return S_OK;
}

void WrapCData(QString& text)
{
    if (text.isEmpty())
        return;
    QString inner = text;
    inner.replace(QLatin1String(kCdataClose), QLatin1String(kCdataSplit));
    text = QLatin1String(kCdataOpen) + inner + QLatin1String(kCdataClose);
}

void WrapCDataBytes(CByteStream& bytes)
{
    if (bytes.IsEmpty())
        return;
    QByteArray inner = bytes.bytes();
    inner.replace(kCdataClose, kCdataSplit);
    bytes = CByteStream(QByteArray(kCdataOpen) + inner + kCdataClose);
}

} // namespace syncmodel
