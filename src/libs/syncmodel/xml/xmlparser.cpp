#include "syncmodel/xml/xmlparser.h"

#include "syncmodel/xml/wbxmltokens.h"

#include "syncmodel/bytes/mbuint32.h"

#include <cstring>

namespace syncmodel {

using namespace wbxml;

namespace {

constexpr int kMostUnknownTokens = 64;
/// Progress is told once per this many bytes.
constexpr std::int32_t kProgressBlock = 64 * 1024;
const char kSyncMLXmlType[] = "application/vnd.syncml+xml";
const QByteArray kCommentStart = "<!--";

bool startsText(std::uint8_t byte)
{
    return byte == '<' || byte == ' ' || byte == '\r' || byte == '\n' || byte == '\t';
}

/// A read that failed for damage, not for want of bytes.
bool damaged(HRESULT result)
{
    return result == E_FAIL || result == E_INVALIDARG;
}

} // namespace

CXMLParser::CXMLParser() = default;

CXMLParser::~CXMLParser() = default;

HRESULT CXMLParser::NameToToken(const QString&, const QString&, std::uint8_t*, std::int32_t)
{
    return E_NOTIMPL;
}

HRESULT CXMLParser::SetPublicId(std::uint32_t)
{
    return S_OK;
}

HRESULT CXMLParser::SetPublicIdText(const CByteStream&)
{
    return S_OK;
}

CByteStream CXMLParser::BuildWbxmlHeader(const CProtocolMode*)
{
    return {};
}

HRESULT CXMLParser::WriteMessage(const CByteStream* body, const CProtocolMode* version)
{
    if (!m_stream || !body || body->IsEmpty())
        return E_FAIL;
    CByteStream message;
    if (m_wbxml)
        message = BuildWbxmlHeader(version);
    else
        message.AppendString(u"<?xml version=\"1.0\" encoding=\"UTF-8\"?>"_qs, kAnsiCodePage);
    message.Append(*body);
    if (m_keepSentCopy)
        m_sentCopy = std::make_unique<CByteStream>(message);
    m_stream->SetWbxml(m_wbxml);
    return m_stream->SetOutput(&message) < 1 ? E_FAIL : S_OK;
}

void CXMLParser::startScan(bool resume, HRESULT& result)
{
    if (resume) {
        m_codePage = m_resumeCodePage;
        m_level = m_resumeLevel;
        m_stream->RestorePosition(&m_resumePoint);
        result = kScanIncomplete;
    } else {
        m_stringTable.Clear();
        m_resumePoint = {};
        m_resumeCodePage = m_codePage;
        m_resumeLevel = 0;
        m_formatDecided = false;
        result = S_OK;
    }
    m_insideTag = false;
    m_failures = 0;
    m_lastReported = 0;
}

HRESULT CXMLParser::ParseStream(bool formatKnown, bool resume, bool stopInsideCdata)
{
    if (!m_stream)
        return E_FAIL;
    if (m_stream->IsConsumed())
        return resume ? kScanIncomplete : S_OK;
    startScan(resume, m_result);
    m_firstNewTag = m_tags.GetSize();
    if (resume)
        formatKnown = m_formatDecided;
    else if (formatKnown)
        m_formatDecided = true;
    m_stopInsideCdata = stopInsideCdata;

    Step step = Step::Go;
    std::uint8_t byte = 0;
    while (step == Step::Go && m_stream->MoveNext(&byte) == S_OK) {
        if (!formatKnown) {
            formatKnown = true;
            step = decideFormat(byte);
        } else if (m_wbxml) {
            step = scanToken(byte);
        } else {
            step = scanText(byte);
        }
        reportProgress(false);
    }
    reportProgress(true);
    m_tagBuffer.Clear();
    if (step == Step::Fail)
        return E_FAIL;
    if (step == Step::StopInCdata)
        return E_UNEXPECTED;
    finishDocument(m_result);
    return m_result;
}

void CXMLParser::reportProgress(bool force)
{
    if (!m_progress)
        return;
    const std::int32_t position = std::max(m_stream->GetPosition(), 0);
    if (force || position - m_lastReported >= kProgressBlock) {
        m_lastReported = position;
        m_progress(force ? m_stream->GetInputSize() : position, m_stream->GetInputSize());
    }
}

CXMLParser::Step CXMLParser::decideFormat(std::uint8_t first)
{
    const QString contentType = m_stream->GetContentType();
    const bool text = contentType.isEmpty() ? startsText(first)
                                            : contentType.contains(QLatin1String(kSyncMLXmlType));
    if (!text)
        return readHeader(first);
    m_tags.SetBinary(false);
    m_wbxml = false;
    m_formatDecided = true;
    return scanText(first);
}

CXMLParser::Step CXMLParser::readHeader(std::uint8_t)
{
    m_tags.SetBinary(true);
    std::uint32_t publicId = 0;
    std::uint32_t publicIdIndex = 0;
    std::uint32_t charset = 0;
    std::uint32_t tableLength = 0;
    auto read = [this](std::uint32_t& value) { return m_stream->ReadMbUInt32(&value); };

    HRESULT result = read(publicId);
    if (result == S_OK) {
        m_knownPublicId = publicId != 0;
        if (m_knownPublicId)
            SetPublicId(publicId);
        else
            result = read(publicIdIndex);
    }
    if (result == S_OK)
        result = read(charset);
    if (result == S_OK)
        result = read(tableLength);
    if (damaged(result))
        return Step::Fail;
    if (result != S_OK)
        return Step::Stop;

    const std::int32_t start = m_stream->GetPosition() + 1;
    if (std::int64_t(tableLength) > std::int64_t(m_stream->GetInputSize()) - start)
        return Step::Stop;
    m_stringTable.SetCodePage(charset == kUtf8Charset ? kUtf8CodePage : kAnsiCodePage);
    m_stream->CopyInputBytes(m_stringTable, start, std::int32_t(tableLength));
    m_stream->SetPosition(start + std::int32_t(tableLength) - 1);
    m_tags.SetStringTable(m_stringTable);
    if (!m_knownPublicId && publicIdIndex < tableLength) {
        const std::uint8_t* text = m_stringTable.GetData() + publicIdIndex;
        const std::size_t room = tableLength - publicIdIndex;
        const void* zero = std::memchr(text, 0, room);
        const std::size_t length =
            zero ? std::size_t(static_cast<const std::uint8_t*>(zero) - text) : room;
        SetPublicIdText(CByteStream(text, int(length)));
    }

    std::uint8_t root = 0;
    if (m_stream->MoveNext(&root) != S_OK)
        return Step::Stop;
    if (CheckRoot(root & 0x3F) == S_OK) {
        m_wbxml = true;
        m_stream->SetWbxml(true);
    }
    m_formatDecided = true;
    return m_wbxml ? scanToken(root) : scanText(root);
}

CXMLParser::Step CXMLParser::scanText(std::uint8_t byte)
{
    if (byte == '<')
        return scanOpening();
    if (byte == '>' && m_insideTag) {
        m_tagBuffer.AppendByte(byte);
        if (!m_tagBuffer.bytes().startsWith(kCommentStart)) {
            const std::int32_t position = m_stream->GetPosition();
            const std::int32_t start = std::max(position - m_tagBuffer.GetLength(), 0);
            appendTag(CTag(m_tagBuffer.bytes(), start, position + 1, -1));
        }
        m_tagBuffer.Clear();
        m_insideTag = false;
        saveResumePoint(true);
        return Step::Go;
    }
    if (m_insideTag)
        m_tagBuffer.AppendByte(byte);
    return Step::Go;
}

CXMLParser::Step CXMLParser::scanOpening()
{
    const bool wasInsideTag = m_insideTag;
    m_insideTag = true;
    const std::int32_t at = m_stream->GetPosition();
    std::uint8_t next = 0;
    if (m_stream->MoveNext(&next) != S_OK)
        return Step::Stop;
    if (next == '!') {
        std::uint8_t bracket = 0;
        if (m_stream->MoveNext(&bracket) != S_OK)
            return Step::Stop;
        if (bracket == '[')
            return scanCdataStart(at, wasInsideTag);
    }
    m_stream->SetPosition(at);
    m_tagBuffer.AppendByte('<');
    return Step::Go;
}

CXMLParser::Step CXMLParser::scanCdataStart(std::int32_t opening, bool wasInsideTag)
{
    char word[6];
    for (char& c : word) {
        std::uint8_t byte = 0;
        if (m_stream->MoveNext(&byte) != S_OK)
            return Step::Stop;
        c = char(std::toupper(byte));
    }
    if (std::memcmp(word, "CDATA[", 6) != 0)
        return keepOpeningAsText(opening, wasInsideTag);
    return scanCdata();
}

CXMLParser::Step CXMLParser::keepOpeningAsText(std::int32_t opening, bool wasInsideTag)
{
    m_stream->SetPosition(opening);
    m_insideTag = wasInsideTag;
    if (wasInsideTag)
        m_tagBuffer.AppendByte('<');
    return Step::Go;
}

CXMLParser::Step CXMLParser::scanCdata()
{
    const std::int32_t contentStart = m_stream->GetPosition() + 1;
    const CByteStream& input = *m_stream->GetInput();
    const QByteArrayView rest(input.bytes().constData() + contentStart,
                              input.GetLength() - contentStart);
    const qsizetype end = rest.indexOf(QByteArrayView("]]>"));
    if (end < 0) {
        m_stream->SetPosition(input.GetLength() - 1);
        m_stream->MoveNext();
        return m_stopInsideCdata ? Step::StopInCdata : Step::Stop;
    }
    if (CTag* last = m_tags.GetLast())
        last->AddCdataSection(contentStart, std::int32_t(end));
    m_stream->SetPosition(contentStart + std::int32_t(end) + 2);
    m_tagBuffer.Clear();
    m_insideTag = false;
    return Step::Go;
}

CXMLParser::Step CXMLParser::scanToken(std::uint8_t token)
{
    QString name;
    const HRESULT kind = TokenToName(token, &name, m_codePage);
    if (kind == kElementToken || kind == kEmptyElementToken)
        return scanElement(name, token, kind == kEmptyElementToken);
    if (kind == kGlobalToken)
        return (token & ~(kContentBit | kAttributesBit)) == kLiteral ? scanLiteral(token)
                                                                     : scanGlobalToken(token);
    return ++m_failures > kMostUnknownTokens ? Step::Stop : Step::Go;
}

CXMLParser::Step CXMLParser::scanElement(const QString& name, std::uint8_t token, bool empty)
{
    const std::int32_t position = m_stream->GetPosition();
    QString attributes;
    if (token & kAttributesBit) {
        CByteStreamArray names, values;
        const HRESULT read = ReadWbxmlAttributes(names, values);
        if (read == E_ABORT)
            return Step::Stop;
        if (damaged(read))
            return Step::Fail;
        attributes = attributeText(names, values);
    }
    if (empty) {
        appendTag(CTag(sharedTagText(name, kEmptyTag), position, -1, -1));
        saveResumePoint(true);
        return Step::Go;
    }
    m_openElements.append(name);
    const std::int32_t at = m_stream->GetPosition();
    const QString text = attributes.isEmpty() ? sharedTagText(name, kStartTag)
                                              : CTag::MakeTagText(name, kStartTag, attributes);
    appendTag(CTag(text, at, at + 1, -1));
    saveResumePoint(true);
    return Step::Go;
}

CXMLParser::Step CXMLParser::scanLiteral(std::uint8_t token)
{
    CByteStream name;
    std::uint32_t index = 0;
    const HRESULT read = m_stream->ReadTableString(name, &index, m_stringTable);
    if (damaged(read))
        return Step::Fail;
    if (read != S_OK)
        return Step::Stop;
    return scanElement(name.GetString(m_stringTable.GetCodePage()), token, !(token & kContentBit));
}

CXMLParser::Step CXMLParser::scanGlobalToken(std::uint8_t token)
{
    switch (token) {
    case kSwitchPage: {
        std::uint8_t page = 0;
        if (m_stream->MoveNext(&page) != S_OK)
            return Step::Stop;
        m_codePage = page;
        return Step::Go;
    }
    case kEnd:
        if (!m_openElements.isEmpty()) {
            const QString name = m_openElements.takeLast();
            appendTag(CTag(sharedTagText(name, kEndTag), m_stream->GetPosition(), -1, -1));
        }
        saveResumePoint(true);
        return Step::Go;
    case kInlineString:
    case kTableReference:
    case kOpaque:
        return skipTokenData(token);
    default:
        return Step::Go;
    }
}

CXMLParser::Step CXMLParser::skipTokenData(std::uint8_t token)
{
    CByteStream skipped;
    std::uint32_t value = 0;
    HRESULT result = S_OK;
    if (token == kInlineString)
        result = m_stream->ReadInlineString(skipped);
    else if (token == kOpaque)
        result = m_stream->ReadOpaque(skipped, &value);
    else
        result = m_stream->ReadTableString(skipped, &value, m_stringTable);
    if (damaged(result))
        return Step::Fail;
    return result == S_OK ? Step::Go : Step::Stop;
}

HRESULT CXMLParser::ReadWbxmlAttributes(CByteStreamArray& names, CByteStreamArray& values)
{
    bool nameNext = true;
    for (;;) {
        std::uint8_t token = 0;
        if (m_stream->MoveNext(&token) != S_OK)
            return E_ABORT;
        if (token == kSwitchPage || token == kEnd)
            return S_OK;
        CByteStream text;
        std::uint32_t value = 0;
        HRESULT result = S_OK;
        switch (token) {
        case kInlineString:
            result = m_stream->ReadInlineString(text);
            break;
        case kTableString:
        case kTableReference:
            result = m_stream->ReadTableString(text, &value, m_stringTable);
            break;
        case kOpaque:
            result = m_stream->ReadOpaque(text, &value);
            break;
        default:
            return S_FALSE;
        }
        if (result != S_OK)
            return result;
        if (text.IsEmpty())
            continue;
        (nameNext ? names : values).append(text);
        nameNext = !nameNext;
    }
}

QString CXMLParser::attributeText(const CByteStreamArray& names,
                                  const CByteStreamArray& values) const
{
    const unsigned codePage = m_stringTable.GetCodePage();
    QStringList pairs;
    for (qsizetype i = 0; i < names.size(); ++i) {
        const QString value = i < values.size() ? values[i].GetString(codePage) : QString();
        pairs << names[i].GetString(codePage) + u"=\""_qs + value + u'"';
    }
    return pairs.join(u' ');
}

const QString& CXMLParser::sharedTagText(const QString& name, TagKind kind)
{
    QHash<QString, QString>& texts = m_tagTexts[std::size_t(kind)];
    auto found = texts.constFind(name);
    if (found == texts.cend())
        found = texts.insert(name, CTag::MakeTagText(name, kind));
    return *found;
}

void CXMLParser::appendTag(CTag tag)
{
    switch (tag.GetKind()) {
    case kStartTag:
        tag.SetLevel(m_level++);
        break;
    case kEndTag:
        tag.SetLevel(--m_level);
        break;
    case kEmptyTag:
        tag.SetLevel(m_level);
        break;
    default:
        break;
    }
    m_tags.Add(std::move(tag));
}

void CXMLParser::saveResumePoint(bool after)
{
    m_stream->SavePosition(&m_resumePoint, after);
    m_resumeCodePage = m_codePage;
    m_resumeLevel = m_level;
    m_result = kScanIncomplete;
}

void CXMLParser::finishDocument(HRESULT& result)
{
    if (m_rootName.isEmpty())
        return;
    const QString rootEnd = CTag::MakeTagText(m_rootName, kEndTag);
    int rootEndIndex = -1;
    for (int i = m_tags.GetSize() - 1; i >= m_firstNewTag; --i) {
        if (m_tags.GetAt(i)->GetText() == rootEnd) {
            rootEndIndex = i;
            break;
        }
    }
    if (rootEndIndex < 0)
        return;
    result = S_OK;
    if (UsesLevelPairing())
        m_tags.PairTagsByLevel({});
    else
        m_tags.PairTags({}, false);
    BuildObjects();
    if (m_keepReceivedCopy) {
        const std::int32_t end = m_tags.GetAt(rootEndIndex)->GetStartOffset();
        m_receivedCopy = std::make_unique<CByteStream>(m_stream->GetInput()->Left(end + 1));
    }
}

std::uint8_t WbxmlTagByte(std::uint8_t token, bool content, bool attributes)
{
    token = attributes ? token | kAttributesBit : token & ~kAttributesBit;
    return content ? token | kContentBit : token & ~kContentBit;
}

void SplitWbxmlTagByte(std::uint8_t token, bool& content, bool& attributes)
{
    content = token & kContentBit;
    attributes = token & kAttributesBit;
}

int WriteTextElement(CByteStream& out, const QString& text, const QString& name,
                     const QString& attributes)
{
    out.AppendString(CTag::MakeTagText(name, kStartTag, attributes), kAnsiCodePage);
    out.AppendString(text, kUtf8CodePage);
    out.AppendString(CTag::MakeTagText(name, kEndTag), kAnsiCodePage);
    return 0;
}

int WriteWbxmlTextElement(CByteStream& out, const QString& text, std::uint8_t token)
{
    out.AppendByte(WbxmlTagByte(token, true, false));
    out.AppendByte(kInlineString);
    out.AppendString(text, kUtf8CodePage);
    out.AppendByte(0x00);
    out.AppendByte(kEnd);
    return 0;
}

int WriteWbxmlOpaque(CByteStream& out, const CByteStream& data)
{
    out.Clear();
    out.AppendByte(kOpaque);
    if (AppendMbUInt32(std::uint32_t(data.GetLength()), out) != S_OK)
        return 1;
    out.Append(data);
    return data.IsEmpty() ? 1 : 0;
}

int AppendWbxmlOpaqueText(CByteStream& out, const QString& text)
{
    CByteStream item;
    WriteWbxmlOpaque(item, CByteStream(text, kUtf8CodePage));
    out.Append(item);
    return 0;
}

int AppendWbxmlOpaqueBytes(CByteStream& out, const CByteStream& data)
{
    CByteStream item;
    WriteWbxmlOpaque(item, data);
    out.Append(item);
    return 0;
}

} // namespace syncmodel
