#include "syncml/objects/itemobject.h"

#include "syncml/objects/elementio.h"
#include "syncml/objects/itemholder.h"
#include "syncml/parser/tokens.h"

#include "syncmodel/devinf/propertyobject.h"
#include "syncmodel/xml/wbxmltokens.h"

namespace syncml {

using syncmodel::E_FAIL;
using syncmodel::kEndTag;
using syncmodel::S_FALSE;
using syncmodel::S_OK;

namespace {

const QString kMetInfAttribute = u"xmlns='syncml:metinf'"_qs;

/// A Data element around bytes: text XML as they stand, WBXML as opaque data. Without bytes the
/// element is empty.
void appendDataBytes(CByteStream& out, bool wbxml, const CByteStream& bytes)
{
    if (wbxml && !bytes.IsEmpty()) {
        out.AppendByte(syncmodel::WbxmlTagByte(token::kData, true, false));
        syncmodel::AppendWbxmlOpaqueBytes(out, bytes);
        out.AppendByte(syncmodel::wbxml::kEnd);
        return;
    }
    io::appendStart(out, wbxml, u"Data"_qs, token::kData);
    out.Append(bytes);
    io::appendEnd(out, wbxml, u"Data"_qs);
}

} // namespace

CSMLItemObject::CSMLItemObject()
{
    SetName(u"Item"_qs);
}

CSMLItemObject::~CSMLItemObject() = default;

int CSMLItemObject::CreateMeta()
{
    return io::createOwned(m_meta);
}

int CSMLItemObject::CreateDevInf()
{
    return io::createOwned(m_devInf);
}

int CSMLItemObject::CreateAnchor()
{
    return io::createOwned(m_anchor);
}

int CSMLItemObject::CreatePropertyList()
{
    return io::createOwned(m_properties);
}

HRESULT CSMLItemObject::Parse(CTagPtrArray* tags, CStreamHandler* source, int start, int end)
{
    if (!tags || !source)
        return E_FAIL;
    if (!io::hasOwnTags(tags, u"Item"_qs, start, end))
        return E_FAIL;
    HRESULT result = S_OK;
    if (io::readLocation(tags, source, u"Target"_qs, start, end, m_targetUri, m_targetName)
        == io::Location::WithoutUri)
        result = S_FALSE;
    QString unused;
    io::readLocation(tags, source, u"TargetParent"_qs, start, end, m_targetParentUri, unused);
    if (io::readLocation(tags, source, u"Source"_qs, start, end, m_sourceUri, m_sourceName)
        == io::Location::WithoutUri)
        result = S_FALSE;
    io::readLocation(tags, source, u"SourceParent"_qs, start, end, m_sourceParentUri, unused);
    io::parseOwned(m_meta, u"Meta"_qs, tags, source, start, end);
    if (io::hasEmpty(tags, u"MoreData"_qs, start, end))
        m_moreData = true;
    parseData(tags, source, start, end);
    return result;
}

HRESULT CSMLItemObject::parseData(CTagPtrArray* tags, CStreamHandler* source, int start, int end)
{
    const int data = io::findStart(tags, u"Data"_qs, start, end);
    if (data < 0)
        return S_FALSE;
    const int dataEnd = io::pairOf(tags, data);
    const int anchor = dataEnd < 0 ? -1 : io::findStart(tags, u"Anchor"_qs, data, dataEnd);
    if (anchor < 0) {
        CByteStream bytes;
        if (syncmodel::succeeded(tags->GetContentBytes(data, source, &bytes)))
            m_dataBytes = bytes;
        return S_OK;
    }
    CreateAnchor();
    const int anchorEnd = io::pairOf(tags, anchor);
    if (anchorEnd < 0)
        return S_OK;
    QString text;
    if (io::readChild(tags, source, u"Last"_qs, anchor, anchorEnd, text))
        m_anchor->SetLast(text);
    if (io::readChild(tags, source, u"Next"_qs, anchor, anchorEnd, text))
        m_anchor->SetNext(text);
    return S_OK;
}

bool CSMLItemObject::hasSomethingToWrite() const
{
    return !m_dataText.isEmpty() || !m_dataBytes.IsEmpty() || m_meta || m_anchor
           || !m_targetUri.isEmpty() || !m_targetName.isEmpty() || !m_sourceUri.isEmpty()
           || !m_sourceName.isEmpty();
}

HRESULT CSMLItemObject::WriteContent(CByteStream* out, bool wbxml, CXMLParser* parser,
                                     const CProtocolMode* version)
{
    if (!out || !parser || !hasSomethingToWrite())
        return E_FAIL;
    HRESULT result = S_OK;
    CByteStream content;
    if (!io::appendLocation(content, wbxml, u"Target"_qs, token::kTarget, m_targetUri,
                            m_targetName))
        result = S_FALSE;
    writeParent(content, wbxml, u"TargetParent"_qs, token::kTargetParent, m_targetParentUri,
                version);
    if (!io::appendLocation(content, wbxml, u"Source"_qs, token::kSource, m_sourceUri,
                            m_sourceName))
        result = S_FALSE;
    writeParent(content, wbxml, u"SourceParent"_qs, token::kSourceParent, m_sourceParentUri,
                version);
    io::appendObject(content, m_meta.get(), wbxml, parser, version);
    const std::int16_t code = VersionCode(version);
    if ((code == kSyncML11 || code == kSyncML12) && m_moreData)
        io::appendEmpty(content, wbxml, u"MoreData"_qs, token::kMoreData);
    if (m_anchor)
        writeAnchorData(content, wbxml);
    else
        writeData(content, wbxml, parser, version);
    *out = content;
    return result;
}

void CSMLItemObject::writeParent(CByteStream& out, bool wbxml, const QString& element,
                                 std::uint8_t token, const QString& uri,
                                 const CProtocolMode* version) const
{
    if (VersionCode(version) != kSyncML12 || uri.isEmpty())
        return;
    io::appendStart(out, wbxml, element, token);
    io::appendText(out, wbxml, u"LocURI"_qs, token::kLocURI, uri);
    io::appendEnd(out, wbxml, element);
}

void CSMLItemObject::writeData(CByteStream& out, bool wbxml, CXMLParser* parser,
                               const CProtocolMode* version)
{
    if (!m_dataText.isEmpty()) {
        if (wbxml)
            io::appendOpaque(out, true, u"Data"_qs, token::kData, m_dataText);
        else
            io::appendCData(out, false, u"Data"_qs, token::kData, m_dataText);
        return;
    }
    if (!m_dataBytes.IsEmpty()) {
        CByteStream bytes = m_dataBytes;
        if (!wbxml)
            syncmodel::WrapCDataBytes(bytes);
        appendDataBytes(out, wbxml, bytes);
        return;
    }
    CByteStream document;
    if (m_devInf && io::appendObject(document, m_devInf.get(), wbxml, parser, version)) {
        appendDataBytes(out, wbxml, document);
        return;
    }
    if (m_properties) {
        for (int i = 0; i < m_properties->GetSize(); ++i) {
            auto* property = dynamic_cast<syncmodel::CPropertyObject*>(m_properties->GetAt(i));
            CByteStream bytes;
            if (property && property->WriteElement(&bytes, wbxml, parser, version) == S_OK)
                document.Append(bytes);
        }
    }
    appendDataBytes(out, wbxml, document);
}

void CSMLItemObject::writeAnchorData(CByteStream& out, bool wbxml) const
{
    if (m_anchor->GetLast().isEmpty() && m_anchor->GetNext().isEmpty())
        return;
    io::appendStart(out, wbxml, u"Data"_qs, token::kData);
    if (wbxml) {
        out.AppendByte(syncmodel::wbxml::kSwitchPage);
        out.AppendByte(0x01);
    }
    io::appendStart(out, wbxml, u"Anchor"_qs, token::kAnchor, kMetInfAttribute);
    if (!m_anchor->GetLast().isEmpty())
        io::appendOpaque(out, wbxml, u"Last"_qs, token::kLast, m_anchor->GetLast(),
                         kMetInfAttribute);
    if (!m_anchor->GetNext().isEmpty())
        io::appendOpaque(out, wbxml, u"Next"_qs, token::kNext, m_anchor->GetNext(),
                         kMetInfAttribute);
    io::appendEnd(out, wbxml, u"Anchor"_qs);
    if (wbxml) {
        out.AppendByte(syncmodel::wbxml::kSwitchPage);
        out.AppendByte(0x00);
    }
    io::appendEnd(out, wbxml, u"Data"_qs);
}

HRESULT ParseItems(CTagPtrArray* tags, CStreamHandler* source, int start, int end,
                   std::unique_ptr<CSMLItemObjectArray>& items, const ItemReader& afterEach)
{
    items.reset();
    if (io::findStart(tags, u"Item"_qs, start, end) < 0)
        return S_FALSE;
    items = std::make_unique<CSMLItemObjectArray>();
    return io::parseEach(tags, source, u"Item"_qs, start, end, *items, afterEach) ? S_OK : S_FALSE;
}

bool AppendItems(CByteStream& out, CSMLItemObjectArray* items, bool wbxml, CXMLParser* parser,
                 const CProtocolMode* version)
{
    bool written = false;
    if (!items)
        return false;
    for (int i = 0; i < items->GetSize(); ++i)
        written = io::appendObject(out, items->GetAt(i), wbxml, parser, version) || written;
    return written;
}

int CSMLItemHolder::CreateItems()
{
    return io::createOwned(m_items);
}

int CSMLItemHolder::DeleteItems()
{
    return io::deleteOwned(m_items);
}

} // namespace syncml
