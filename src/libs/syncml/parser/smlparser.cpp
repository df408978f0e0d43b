#include "syncml/parser/smlparser.h"

#include "syncml/commands/alertobject.h"
#include "syncml/commands/ardbaseobject.h"
#include "syncml/commands/filterobject.h"
#include "syncml/commands/headerobject.h"
#include "syncml/commands/itemcommands.h"
#include "syncml/commands/mapobject.h"
#include "syncml/commands/resultobject.h"
#include "syncml/commands/searchobject.h"
#include "syncml/commands/statusobject.h"
#include "syncml/commands/syncobject.h"
#include "syncml/parser/codepages.h"

#include "syncmodel/bytes/mbuint32.h"
#include "syncmodel/xml/wbxmltokens.h"

#include <QSet>

#include <functional>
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
const QString kFinalEmpty = u"<Final/>"_qs;
const QString kFinalStart = u"<Final>"_qs;
constexpr std::uint8_t kWbxmlVersion = 0x02;
constexpr std::uint8_t kSyncMLRootToken = 0x2D;
constexpr std::uint8_t kDevInfRootToken = 0x0A;

enum class Shape { Command, Container, Marker };

struct ObjectKind
{
    const char16_t* text;
    Shape shape;
    std::function<std::unique_ptr<CXMLObject>()> make;
};

template<typename Object>
std::unique_ptr<CXMLObject> make()
{
    return std::make_unique<Object>();
}

const std::vector<ObjectKind>& objectKinds()
{
    static const std::vector<ObjectKind> kinds = {
        {u"<SyncHdr>", Shape::Command, make<CSMLHeaderObject>},
        {u"<Atomic>", Shape::Container, make<CSMLAtomicObject>},
        {u"<Sequence>", Shape::Container, make<CSMLSequenceObject>},
        {u"<Sync>", Shape::Container, make<CSMLSyncObject>},
        {u"<Alert>", Shape::Command, make<CSMLAlertObject>},
        {u"<Copy>", Shape::Command, make<CSMLCopyObject>},
        {u"<Exec>", Shape::Command, make<CSMLExecObject>},
        {u"<Get>", Shape::Command, make<CSMLGetObject>},
        {u"<Map>", Shape::Command, make<CSMLMapObject>},
        {u"<Put>", Shape::Command, make<CSMLPutObject>},
        {u"<Results>", Shape::Command, make<CSMLResultObject>},
        {u"<Search>", Shape::Command, make<CSMLSearchObject>},
        {u"<Status>", Shape::Command, make<CSMLStatusObject>},
        {u"<Add>", Shape::Command, make<CSMLAddObject>},
        {u"<Replace>", Shape::Command, make<CSMLReplaceObject>},
        {u"<Delete>", Shape::Command, make<CSMLDeleteObject>},
        {u"<Move>", Shape::Command, make<CSMLMoveObject>},
        {u"<Filter>", Shape::Command, make<CSMLFilterObject>},
        {u"<FieldLevel/>", Shape::Marker, make<CXMLObject>},
        {u"<NoResp/>", Shape::Marker, make<CXMLObject>},
        {u"<Archive/>", Shape::Marker, make<CXMLObject>},
        {u"<NoResults/>", Shape::Marker, make<CXMLObject>},
        {u"<SftDel/>", Shape::Marker, make<CXMLObject>},
        {u"<MoreData/>", Shape::Marker, make<CXMLObject>},
        {u"<SupportLargeObjs/>", Shape::Marker, make<CXMLObject>},
        {u"<SupportNumberOfChanges/>", Shape::Marker, make<CXMLObject>},
        {u"<UTC/>", Shape::Marker, make<CXMLObject>},
        {u"<SupportHierarchicalSync/>", Shape::Marker, make<CXMLObject>},
        {u"<NoTruncate/>", Shape::Marker, make<CXMLObject>},
        {u"<SharedMem/>", Shape::Marker, make<CXMLObject>},
    };
    return kinds;
}

/// The element names that are read by their owners and make no object of their own.
const QSet<QString>& knownChildren()
{
    static const QSet<QString> names = {
        u"Add"_qs,
        u"Alert"_qs,
        u"Anchor"_qs,
        u"Archive"_qs,
        u"Chal"_qs,
        u"Cmd"_qs,
        u"CmdID"_qs,
        u"CmdRef"_qs,
        u"Copy"_qs,
        u"Cred"_qs,
        u"Data"_qs,
        u"Delete"_qs,
        u"Exec"_qs,
        u"Final"_qs,
        u"Field"_qs,
        u"Filter"_qs,
        u"FilterType"_qs,
        u"FieldLevel"_qs,
        u"Get"_qs,
        u"Item"_qs,
        u"Lang"_qs,
        u"LocName"_qs,
        u"LocURI"_qs,
        u"Map"_qs,
        u"MapItem"_qs,
        u"Meta"_qs,
        u"MsgID"_qs,
        u"MsgRef"_qs,
        u"NoResp"_qs,
        u"NoResults"_qs,
        u"NumberOfChanges"_qs,
        u"Put"_qs,
        u"Replace"_qs,
        u"RespURI"_qs,
        u"Results"_qs,
        u"Record"_qs,
        u"Search"_qs,
        u"SessionID"_qs,
        u"SftDel"_qs,
        u"Source"_qs,
        u"SourceRef"_qs,
        u"Status"_qs,
        u"SourceParent"_qs,
        u"Target"_qs,
        u"TargetRef"_qs,
        u"TargetParent"_qs,
        u"VerDTD"_qs,
        u"VerProto"_qs,
        u"EMI"_qs,
        u"Format"_qs,
        u"FreeID"_qs,
        u"FreeMem"_qs,
        u"Last"_qs,
        u"Mark"_qs,
        u"MaxMsgSize"_qs,
        u"Mem"_qs,
        u"MetInf"_qs,
        u"MaxObjSize"_qs,
        u"Next"_qs,
        u"NextNonce"_qs,
        u"SharedMem"_qs,
        u"Size"_qs,
        u"Type"_qs,
        u"Version"_qs,
    };
    return names;
}

/// The element name of a tag text: cut at the first blank, without '<', '>' and '/'.
QString reducedName(const QString& text)
{
    QString name = text.section(u' ', 0, 0);
    name.remove(u'<');
    name.remove(u'>');
    name.remove(u'/');
    return name;
}

const char* publicIdText(std::int16_t code, bool devInf)
{
    if (code == kSyncML10)
        return devInf ? "-//SYNCML//DTD DevInf 1.0//EN" : "-//SYNCML//DTD SyncML 1.0//EN";
    if (code == kSyncML12)
        return devInf ? "-//SYNCML//DTD DevInf 1.2//EN" : "-//SYNCML//DTD SyncML 1.2//EN";
    return devInf ? "-//SYNCML//DTD DevInf 1.1//EN" : "-//SYNCML//DTD SyncML 1.1//EN";
}

std::uint32_t publicIdNumber(std::int16_t code)
{
    if (code == kSyncML10)
        return 4049;
    if (code == kSyncML12)
        return 4609;
    return 4051;
}

} // namespace

CSMLParser::CSMLParser(CStreamHandler* source)
{
    SetStreamHandler(source);
    SetRootName(u"SyncML"_qs);
    SetPublicIdentifierText(QString::fromLatin1(publicIdText(kSyncML11, false)));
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

std::unique_ptr<CXMLObject> CSMLParser::makeObject(const QString& text, int index, bool& finalSeen,
                                                   bool& skipToPair, std::int32_t& flags,
                                                   std::int32_t& type) const
{
    const CTag* tag = GetTokens().GetAt(index);
    if (text == kFinalEmpty || text == kFinalStart) {
        if (!finalSeen) {
            finalSeen = true;
            skipToPair = false;
            type = syncmodel::kXmlEmptyElement;
            return std::make_unique<CXMLObject>();
        }
    } else {
        for (const ObjectKind& kind : objectKinds()) {
            if (text != QStringView(kind.text))
                continue;
            if (kind.shape == Shape::Container) {
                skipToPair = false;
                flags = 1;
            } else if (kind.shape == Shape::Marker) {
                skipToPair = false;
                type = syncmodel::kXmlEmptyElement;
            }
            return kind.make();
        }
    }
    skipToPair = false;
    if (knownChildren().contains(reducedName(text)))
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

void CSMLParser::nameObject(CXMLObject& object, const QString& text, std::int32_t type, int index)
{
    const CTag* tag = GetTokens().GetAt(index);
    const QString name = tag->GetName();
    object.SetName(name);
    object.SetAttributes(tag->GetAttributes().join(u' '));
    if (type == syncmodel::kXmlEndMarker && name == GetRootName())
        m_messageEnds.append(m_objects->GetSize() - 1);
    Q_UNUSED(text);
}

HRESULT CSMLParser::BuildObjects()
{
    const CTagPtrArray& tags = GetTokens();
    const int start = tags.FindTag(GetRootName(), kStartTag, 0, -1);
    const int end = tags.FindTag(GetRootName(), kEndTag, 0, -1);
    bool finalSeen = false;
    for (int i = start; i >= 0 && i <= end && m_objects; ++i) {
        const CTag* tag = tags.GetAt(i);
        const QString& text = tag->GetText();
        const int pair = tag->GetMatchIndex();
        bool skipToPair = true;
        std::int32_t flags = 0;
        std::int32_t type = syncmodel::kXmlElement;
        std::unique_ptr<CXMLObject> object =
            makeObject(text, i, finalSeen, skipToPair, flags, type);
        if (object) {
            CXMLObject* added = object.get();
            m_objects->Add(std::move(object));
            if (GetStreamHandler()
                && syncmodel::failed(added->Parse(&GetTokens(), GetStreamHandler(), i, pair))) {
                m_objects->RemoveAt(m_objects->GetSize() - 1);
                skipToPair = false;
            } else {
                nameObject(*added, text, type, i);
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
    const std::int16_t code = VersionCode(version);
    header.AppendByte(kWbxmlVersion);
    if (UsesKnownPublicIds()) {
        syncmodel::AppendMbUInt32(publicIdNumber(code), header);
        header.AppendByte(std::uint8_t(syncmodel::wbxml::kUtf8Charset));
        header.AppendByte(0x00);
        return header;
    }
    const QString text = QString::fromLatin1(publicIdText(code, false));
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
