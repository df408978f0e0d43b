#include "syncml/parser/smlparser.h"

#include "syncml/parser/codepages.h"

#include "syncmodel/bytes/mbuint32.h"
#include "syncmodel/devinf/devinfcodec.h"
#include "syncmodel/xml/wbxmltokens.h"

#include <vector>

namespace syncml {

using syncmodel::CTag;
using syncmodel::E_FAIL;
using syncmodel::E_INVALIDARG;
using syncmodel::kAnsiCodePage;
using syncmodel::kEndTag;
using syncmodel::kStartTag;
using syncmodel::S_OK;

namespace {

const QString kUnknownTag = u"*Unknown Tag*"_qs;
constexpr std::uint8_t kWbxmlVersion = 0x02;
constexpr std::uint8_t kSyncMLRootToken = codepages::tokenOf(codepages::rows::kSyncML, u"SyncML");
constexpr std::uint8_t kDevInfRootToken = syncmodel::devinf::kDevInf;

/// The element name of a tag text: cut at the first blank, without '<', '>' and '/'.
QString reducedName(const QString& text)
{
    QString name = text.section(u' ', 0, 0);
    name.remove(u'<');
    name.remove(u'>');
    name.remove(u'/');
    return name;
}

/// Whether the tag text is the one that makes the element's own object: exactly "<Name>" for a
/// command or container, "<Name/>" for a marker, and either for the first Final of a message.
bool isOwnTag(const codepages::Element& element, const QString& text, bool finalSeen)
{
    const QString name = QString::fromUtf16(element.name);
    const bool start = text == u'<' + name + u'>';
    const bool empty = text == u'<' + name + u"/>"_qs;
    switch (element.object.shape) {
    case codepages::Shape::Command:
    case codepages::Shape::Container:
        return start;
    case codepages::Shape::Marker:
        return empty;
    case codepages::Shape::Final:
        return !finalSeen && (start || empty);
    case codepages::Shape::None:
        return false;
    }
    return false;
}

} // namespace

CSMLParser::CSMLParser(CStreamHandler* source)
{
    SetStreamHandler(source);
    SetRootName(u"SyncML"_qs);
    SetPublicIdentifierText(QString::fromLatin1(codepages::messageId(kSyncML11).text));
    SetWbxml(false);
    SetCodePage(kSyncMLPage);
}

CSMLParser::~CSMLParser()
{
    GetTokens().DeleteAllTags();
}

HRESULT CSMLParser::TokenToName(std::uint8_t token, QString* name, std::int32_t codePage)
{
    if (!codepages::isKnownPage(codePage))
        return E_INVALIDARG;
    const std::uint8_t low = token & 0x3F;
    if (low == 0 || low == 1 || low == 3 || low == 4) {
        if (name)
            name->clear();
        return syncmodel::kGlobalToken;
    }
    const codepages::Element* element = codepages::byToken(codePage, low);
    if (name)
        *name = element ? QString::fromUtf16(element->name) : kUnknownTag;
    if (element && element->read == codepages::Read::AlwaysEmpty)
        return syncmodel::kEmptyElementToken;
    return token & syncmodel::wbxml::kContentBit ? syncmodel::kElementToken
                                                 : syncmodel::kEmptyElementToken;
}

HRESULT CSMLParser::NameToToken(const QString& name, const QString& attributes, std::uint8_t* token,
                                std::int32_t codePage)
{
    if (token)
        *token = 0;
    if (!codepages::isKnownPage(codePage))
        return E_INVALIDARG;
    const codepages::Element* element = codepages::byName(codePage, name);
    if (!element || element->written == codepages::Written::NotWritten)
        return E_FAIL;
    if (token)
        *token = syncmodel::WbxmlTagByte(element->token,
                                         element->written == codepages::Written::WithContent,
                                         !attributes.isEmpty());
    return S_OK;
}

HRESULT CSMLParser::SetPublicId(std::uint32_t publicId)
{
    for (const codepages::PublicId& id : codepages::publicIds()) {
        if (id.number == publicId) {
            SetCodePage(id.codePage);
            return S_OK;
        }
    }
    return E_FAIL;
}

HRESULT CSMLParser::SetPublicIdText(const CByteStream& publicId)
{
    for (const codepages::PublicId& id : codepages::publicIds()) {
        if (id.text && publicId.bytes() == QByteArray(id.text)) {
            SetCodePage(id.codePage);
            return S_OK;
        }
    }
    return E_FAIL;
}

HRESULT CSMLParser::CheckRoot(std::uint8_t token)
{
    const std::int32_t page = GetCodePage() == -1 ? kSyncMLPage : GetCodePage();
    const bool accepted = (page == kSyncMLPage && token == kSyncMLRootToken)
                          || (page == kDevInfPage && token == kDevInfRootToken);
    if (!accepted)
        return E_FAIL;
    SetWbxml(true);
    if (GetStreamHandler())
        GetStreamHandler()->SetWbxml(true);
    return S_OK;
}

void CSMLParser::SetObjectArray(CXMLObjectArray* objects, std::int32_t owner)
{
    m_objects = objects;
    m_owner = owner;
}

int CSMLParser::GetMessageEnd(int n) const
{
    return n < 1 || n > m_messageEnds.size() ? -1 : m_messageEnds[n - 1];
}

std::unique_ptr<CXMLObject> CSMLParser::makeObject(int index, bool& finalSeen, bool& skipToPair,
                                                   std::int32_t& flags, std::int32_t& type) const
{
    const CTag* tag = GetTokens().GetAt(index);
    const QString& text = tag->GetText();
    const codepages::Element* element = codepages::onAnyPage(reducedName(text));
    if (element && isOwnTag(*element, text, finalSeen)) {
        switch (element->object.shape) {
        case codepages::Shape::Command:
            return element->object.make();
        case codepages::Shape::Container:
            skipToPair = false;
            flags = 1;
            return element->object.make();
        case codepages::Shape::Final:
            finalSeen = true;
            [[fallthrough]];
        case codepages::Shape::Marker:
        case codepages::Shape::None:
            skipToPair = false;
            type = syncmodel::kXmlEmptyElement;
            return std::make_unique<CXMLObject>();
        }
    }
    skipToPair = false;
    if (element && element->otherwise == codepages::Otherwise::Held)
        return nullptr;
    if (tag->GetKind() == kStartTag) {
        const bool hasChildren = tag->GetMatchIndex() != index + 1;
        flags = hasChildren ? 1 : 0;
        skipToPair = !hasChildren;
    } else {
        type = syncmodel::kXmlEndMarker;
    }
    return std::make_unique<CXMLObject>();
}

void CSMLParser::nameObject(CXMLObject& object, std::int32_t type, int index)
{
    const CTag* tag = GetTokens().GetAt(index);
    const QString name = tag->GetName();
    object.SetName(name);
    object.SetAttributes(tag->GetAttributes().join(u' '));
    if (type == syncmodel::kXmlEndMarker && name == GetRootName())
        m_messageEnds.append(m_objects->GetSize() - 1);
}

HRESULT CSMLParser::BuildObjects()
{
    const CTagPtrArray& tags = GetTokens();
    const int start = tags.FindTag(GetRootName(), kStartTag, 0, -1);
    const int end = tags.FindTag(GetRootName(), kEndTag, 0, -1);
    bool finalSeen = false;
    for (int i = start; i >= 0 && i <= end && m_objects; ++i) {
        const CTag* tag = tags.GetAt(i);
        const int pair = tag->GetMatchIndex();
        bool skipToPair = true;
        std::int32_t flags = 0;
        std::int32_t type = syncmodel::kXmlElement;
        std::unique_ptr<CXMLObject> object = makeObject(i, finalSeen, skipToPair, flags, type);
        if (object) {
            CXMLObject* added = object.get();
            m_objects->Add(std::move(object));
            if (GetStreamHandler()
                && syncmodel::failed(added->Parse(&GetTokens(), GetStreamHandler(), i, pair))) {
                m_objects->RemoveAt(m_objects->GetSize() - 1);
                skipToPair = false;
            } else {
                nameObject(*added, type, i);
                added->SetType(type);
                added->SetFlags(flags);
            }
        }
        if (skipToPair) {
            if (pair < 0)
                break;
            i = pair;
        }
    }
    return S_OK;
}

void CSMLParser::DiscardFirstMessage()
{
    CTagPtrArray& tags = GetTokens();
    const int rootEnd = tags.FindTag(GetRootName(), kEndTag, 0, -1);
    const CTag* endTag = tags.GetAt(rootEnd);
    if (!endTag)
        return;
    const std::int32_t endOffset =
        IsWbxml() ? endTag->GetStartOffset()
                  : endTag->GetStartOffset() + std::int32_t(endTag->GetText().size());
    if (CStreamHandler* source = GetStreamHandler()) {
        source->DiscardInput(endOffset);
        source->ResetMarkers();
    }
    removeTags(rootEnd + 1);
    tags.ShiftOffsets(-(endOffset + 1));
    if (!m_messageEnds.isEmpty())
        m_messageEnds.removeFirst();
}

void CSMLParser::removeTags(int count)
{
    CTagPtrArray& tags = GetTokens();
    std::vector<std::unique_ptr<CTag>> rest;
    for (int i = count; i < tags.GetSize(); ++i)
        rest.push_back(std::make_unique<CTag>(*tags.GetAt(i)));
    tags.DeleteAllTags();
    for (std::unique_ptr<CTag>& tag : rest) {
        const int pair = tag->GetMatchIndex();
        tag->SetMatchIndex(pair >= count ? pair - count : -1);
        tag->SetOwnIndex(tags.GetSize());
        tags.Add(std::move(tag));
    }
}

CByteStream CSMLParser::BuildWbxmlHeader(const CProtocolMode* version)
{
    CByteStream header;
    if (!version)
        return header;
    header.AppendByte(kWbxmlVersion);
    const codepages::PublicId& id = codepages::messageId(VersionCode(version));
    if (UsesKnownPublicIds()) {
        syncmodel::AppendMbUInt32(id.number, header);
        header.AppendByte(std::uint8_t(syncmodel::wbxml::kUtf8Charset));
        header.AppendByte(0x00);
        return header;
    }
    const QString text = QString::fromLatin1(id.text);
    header.AppendByte(0x00);
    header.AppendByte(0x00);
    header.AppendByte(std::uint8_t(syncmodel::wbxml::kUtf8Charset));
    syncmodel::AppendMbUInt32(std::uint32_t(text.size() + 1), header);
    header.AppendString(text, kAnsiCodePage);
    header.AppendByte(0x00);
    SetPublicIdentifierText(text);
    return header;
}

} // namespace syncml
