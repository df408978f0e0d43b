/*
 * Reads and writes a Map, which holds a Target and Source address pair, and its MapItems, which
 * each hold a pair of their own. Both levels use the same two address helpers; reading differs in
 * whether an absent element counts as a gap. The Map owns the list of its MapItems, which each
 * parse discards and builds anew. Incomplete addresses lower the result to S_FALSE but do not stop
 * the work in either direction.
 */
#include "syncml/commands/mapobject.h"

#include "syncml/objects/elementio.h"
#include "syncml/parser/tokens.h"

namespace syncml {

using syncmodel::E_FAIL;
using syncmodel::kEndTag;
using syncmodel::S_FALSE;
using syncmodel::S_OK;

namespace {

/// Target then Source; `absentIsIncomplete` makes a missing element count as a missing LocURI.
HRESULT readAddresses(CTagPtrArray* tags, CStreamHandler* source, int start, int end,
                      CSMLAddressPair& address, bool absentIsIncomplete)
{
    HRESULT result = S_OK;
    // An element without LocURI lowers the result in both modes. If only Source is present and
    // complete, the result is S_OK when `absentIsIncomplete` is false and S_FALSE when it is true.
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
    // Both calls are made before their results are combined; joined directly with &&, a missing
    // Target would keep Source from being written.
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
    if (!tags || !source || !io::hasOwnTags(tags, u"MapItem"_qs, start, end))
        return E_FAIL;
    // A MapItem may lack Target or Source altogether and still read as S_OK; an element that is
    // there but has no LocURI gives S_FALSE.
    return readAddresses(tags, source, start, end, m_address, false);
}

HRESULT CSMLMapItemObject::WriteContent(CByteStream* out, bool wbxml, CXMLParser* parser,
                                        const CProtocolMode*)
{
    // Names count as content here, so a MapItem with only a target name is not refused, but it
    // returns S_FALSE because its addresses lack a LocURI.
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
    return io::createOwned(m_mapItems);
}

int CSMLMapObject::DeleteMapItems()
{
    return io::deleteOwned(m_mapItems);
}

HRESULT CSMLMapObject::Parse(CTagPtrArray* tags, CStreamHandler* source, int start, int end)
{
    if (!tags || !source || !io::hasOwnTags(tags, u"Map"_qs, start, end))
        return E_FAIL;
    CSMLCmdObject::Parse(tags, source, start, end);
    // The Map itself needs both addresses, unlike its MapItems. A gap is remembered in the result
    // while the remaining parts are read.
    HRESULT result = readAddresses(tags, source, start, end, m_address, true);
    CSMLCredMetaObject::Parse(tags, source, start, end);
    // Dropping the list before the search means that a Map without MapItem ends with a null list,
    // even if the object was used before.
    DeleteMapItems();
    if (io::findStart(tags, u"MapItem"_qs, start, end) < 0)
        return S_FALSE;
    // The list has to exist before it is dereferenced in the next step.
    CreateMapItems();
    // A dropped MapItem can only lower the result; success here does not undo a gap found in the
    // addresses.
    if (!io::parseEach<CSMLMapItemObject>(tags, source, u"MapItem"_qs, start, end, *m_mapItems))
        result = S_FALSE;
    return result;
}

HRESULT CSMLMapObject::WriteContent(CByteStream* out, bool wbxml, CXMLParser* parser,
                                    const CProtocolMode* version)
{
    if (!out || !parser)
        return E_FAIL;
    // The MapItems do not count: a Map that has them but no CmdID, LocURI, Cred or Meta is
    // refused.
    if (GetCmdID().isEmpty() && m_address.targetUri.isEmpty() && m_address.sourceUri.isEmpty()
        && !GetCred() && !GetMeta())
        return E_FAIL;
    CByteStream content;
    AppendCmdID(content, wbxml);
    const HRESULT result = writeAddresses(content, wbxml, m_address);
    AppendCredMeta(content, wbxml, parser, version);
    if (m_mapItems) {
        // What the single MapItems return is not looked at, so the result speaks only for the
        // Map's own two addresses.
        for (int i = 0; i < m_mapItems->GetSize(); ++i)
            io::appendObject(content, m_mapItems->GetAt(i), wbxml, parser, version);
    }
    *out = content;
    return result;
}

} // namespace syncml
