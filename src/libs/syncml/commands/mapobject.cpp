#include "syncml/commands/mapobject.h"

#include "syncml/objects/elementio.h"
#include "syncml/parser/tokens.h"

namespace syncml {

using syncmodel::E_FAIL;
using syncmodel::kEndTag;
using syncmodel::S_FALSE;
using syncmodel::S_OK;

namespace {

bool hasOwnTags(const CTagPtrArray* tags, const QString& name, int start, int end)
{
    return io::findStart(tags, name, start, end) >= 0
           && tags->FindTag(name, kEndTag, start, end) >= 0;
}

/// Target then Source; `absentIsIncomplete` makes a missing element count as a missing LocURI.
HRESULT readAddresses(CTagPtrArray* tags, CStreamHandler* source, int start, int end,
                      CSMLAddressPair& address, bool absentIsIncomplete)
{
    HRESULT result = S_OK;
    const auto check = [&](io::Location location) {
        if (location == io::Location::WithoutUri
            || (absentIsIncomplete && location == io::Location::Absent))
            result = S_FALSE;
    };
    check(io::readLocation(tags, source, u"Target"_qs, start, end, address.targetUri,
                           address.targetName));
    check(io::readLocation(tags, source, u"Source"_qs, start, end, address.sourceUri,
                           address.sourceName));
    return result;
}

HRESULT writeAddresses(CByteStream& out, bool wbxml, const CSMLAddressPair& address)
{
    const bool target = io::appendLocation(out, wbxml, u"Target"_qs, token::kTarget,
                                           address.targetUri, address.targetName);
    const bool source = io::appendLocation(out, wbxml, u"Source"_qs, token::kSource,
                                           address.sourceUri, address.sourceName);
    return target && source ? S_OK : S_FALSE;
}

} // namespace

CSMLMapItemObject::CSMLMapItemObject()
{
    SetName(u"MapItem"_qs);
}

HRESULT CSMLMapItemObject::Parse(CTagPtrArray* tags, CStreamHandler* source, int start, int end)
{
    if (!tags || !source || !hasOwnTags(tags, u"MapItem"_qs, start, end))
        return E_FAIL;
    return readAddresses(tags, source, start, end, m_address, false);
}

HRESULT CSMLMapItemObject::WriteContent(CByteStream* out, bool wbxml, CXMLParser* parser,
                                        const CProtocolMode*)
{
    if (!out || !parser
        || (m_address.targetUri.isEmpty() && m_address.targetName.isEmpty()
            && m_address.sourceUri.isEmpty() && m_address.sourceName.isEmpty()))
        return E_FAIL;
    CByteStream content;
    const HRESULT result = writeAddresses(content, wbxml, m_address);
    *out = content;
    return result;
}

CSMLMapObject::CSMLMapObject()
{
    SetName(u"Map"_qs);
}

CSMLMapObject::~CSMLMapObject() = default;

int CSMLMapObject::CreateMapItems()
{
    if (m_mapItems)
        return 1;
    m_mapItems = std::make_unique<CXMLObjectArray>();
    return 0;
}

int CSMLMapObject::DeleteMapItems()
{
    if (!m_mapItems)
        return 1;
    m_mapItems.reset();
    return 0;
}

HRESULT CSMLMapObject::Parse(CTagPtrArray* tags, CStreamHandler* source, int start, int end)
{
    if (!tags || !source || !hasOwnTags(tags, u"Map"_qs, start, end))
        return E_FAIL;
    CSMLCmdObject::Parse(tags, source, start, end);
    HRESULT result = readAddresses(tags, source, start, end, m_address, true);
    CSMLCredMetaObject::Parse(tags, source, start, end);
    DeleteMapItems();
    int item = io::findStart(tags, u"MapItem"_qs, start, end);
    if (item < 0)
        return S_FALSE;
    CreateMapItems();
    while (item >= 0) {
        const int itemEnd = io::pairOf(tags, item);
        auto object = std::make_unique<CSMLMapItemObject>();
        if (itemEnd < 0 || syncmodel::failed(object->Parse(tags, source, item, itemEnd)))
            result = S_FALSE;
        else
            m_mapItems->Add(std::move(object));
        if (itemEnd < 0)
            break;
        item = io::findStart(tags, u"MapItem"_qs, itemEnd + 1, end);
    }
    return result;
}

HRESULT CSMLMapObject::WriteContent(CByteStream* out, bool wbxml, CXMLParser* parser,
                                    const CProtocolMode* version)
{
    if (!out || !parser)
        return E_FAIL;
    if (GetCmdID().isEmpty() && m_address.targetUri.isEmpty() && m_address.sourceUri.isEmpty()
        && !GetCred() && !GetMeta())
        return E_FAIL;
    CByteStream content;
    if (!GetCmdID().isEmpty())
        io::appendText(content, wbxml, u"CmdID"_qs, token::kCmdID, GetCmdID());
    const HRESULT result = writeAddresses(content, wbxml, m_address);
    AppendCredMeta(content, wbxml, parser, version);
    if (m_mapItems) {
        for (int i = 0; i < m_mapItems->GetSize(); ++i)
            io::appendObject(content, m_mapItems->GetAt(i), wbxml, parser, version);
    }
    *out = content;
    return result;
}

} // namespace syncml
