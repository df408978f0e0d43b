#include "syncml/commands/filterobject.h"

#include "syncml/commands/resultobject.h"
#include "syncml/objects/elementio.h"
#include "syncml/parser/smlparser.h"
#include "syncml/parser/tokens.h"

#include "syncmodel/devinf/propertyobject.h"

namespace syncml {

using syncmodel::CPropertyObject;
using syncmodel::E_FAIL;
using syncmodel::kEndTag;
using syncmodel::S_FALSE;
using syncmodel::S_OK;

namespace {

const QString kDevInfType = u"application/vnd.syncml-devinf"_qs;

/// The Data bytes of the Item at [start, end], as the message holds them.
bool itemData(CTagPtrArray* tags, CStreamHandler* source, int start, int end, CByteStream& out)
{
    const int data = io::findStart(tags, u"Data"_qs, start, end);
    if (data < 0 || data >= end)
        return false;
    if (source->IsWbxml())
        return ReadElementOpaque(tags->GetAt(data), source, out) == S_OK;
    const syncmodel::CTag* open = tags->GetAt(data);
    const syncmodel::CTag* close = tags->GetAt(io::pairOf(tags, data));
    if (!open || !close)
        return false;
    const std::int32_t length = close->GetStartOffset() + 1 - open->GetContentOffset();
    return syncmodel::succeeded(source->CopyInputBytes(out, open->GetContentOffset(), length));
}

/// The Property elements at the top level of a Field Item's Data become its property list.
void readProperties(CSMLItemObject& item, CTagPtrArray* tags, CStreamHandler* source, int start,
                    int end)
{
    if (!item.GetMeta() || !item.GetMeta()->GetType().contains(kDevInfType))
        return;
    CByteStream bytes;
    if (!itemData(tags, source, start, end, bytes))
        return;
    CStreamHandler nestedSource(bytes);
    CSMLParser nested(&nestedSource);
    nested.SetWbxml(source->IsWbxml());
    nested.SetCodePage(kDevInfPage);
    nested.ParseStream(false, false, true);
    CTagPtrArray& nestedTags = nested.GetTokens();
    nestedTags.PairTags({}, true);
    int property = io::findStart(&nestedTags, u"Property"_qs, -1, -1);
    if (property < 0)
        return;
    item.CreatePropertyList();
    while (property >= 0) {
        const int propertyEnd = io::pairOf(&nestedTags, property);
        auto object = std::make_unique<CPropertyObject>();
        if (propertyEnd >= 0
            && syncmodel::succeeded(
                object->Parse(&nestedTags, &nestedSource, property, propertyEnd)))
            item.GetPropertyList()->Add(std::move(object));
        if (propertyEnd < 0)
            break;
        property = io::findStart(&nestedTags, u"Property"_qs, propertyEnd + 1, -1);
    }
    if (item.GetPropertyList()->IsEmpty())
        item.DeletePropertyList();
}

} // namespace

CSMLFilterObject::CSMLFilterObject()
{
    SetName(u"Filter"_qs);
}

CSMLFilterObject::~CSMLFilterObject() = default;

void CSMLFilterObject::AddFieldItem(std::unique_ptr<CSMLItemObject> item)
{
    if (!m_fieldItems)
        m_fieldItems = std::make_unique<CSMLItemObjectArray>();
    m_fieldItems->Add(std::move(item));
}

void CSMLFilterObject::AddRecordItem(std::unique_ptr<CSMLItemObject> item)
{
    if (!m_recordItems)
        m_recordItems = std::make_unique<CSMLItemObjectArray>();
    m_recordItems->Add(std::move(item));
}

int CSMLFilterObject::DeleteFieldItems()
{
    if (!m_fieldItems)
        return 1;
    m_fieldItems.reset();
    return 0;
}

int CSMLFilterObject::DeleteRecordItems()
{
    if (!m_recordItems)
        return 1;
    m_recordItems.reset();
    return 0;
}

HRESULT CSMLFilterObject::Parse(CTagPtrArray* tags, CStreamHandler* source, int start, int end)
{
    if (!tags || !source)
        return E_FAIL;
    if (io::findStart(tags, u"Filter"_qs, start, end) < 0
        || tags->FindTag(u"Filter"_qs, kEndTag, start, end) < 0)
        return E_FAIL;
    CSMLCmdObject::Parse(tags, source, start, end);
    io::readChild(tags, source, u"FilterType"_qs, start, end, m_filterType);
    const HRESULT fields = parseGroup(tags, source, start, end, u"Field"_qs, m_fieldItems, true);
    const HRESULT records =
        parseGroup(tags, source, start, end, u"Record"_qs, m_recordItems, false);
    return fields == S_OK && records == S_OK ? S_OK : S_FALSE;
}

HRESULT CSMLFilterObject::parseGroup(CTagPtrArray* tags, CStreamHandler* source, int start, int end,
                                     const QString& element,
                                     std::unique_ptr<CSMLItemObjectArray>& items,
                                     bool readsProperties)
{
    int group = io::findStart(tags, element, start, end);
    if (group < 0) {
        items.reset();
        return S_OK;
    }
    HRESULT result = S_OK;
    while (group >= 0) {
        const int groupEnd = io::pairOf(tags, group);
        if (groupEnd < 0)
            break;
        for (int item = io::findStart(tags, u"Item"_qs, group, groupEnd); item >= 0;) {
            const int itemEnd = io::pairOf(tags, item);
            auto object = std::make_unique<CSMLItemObject>();
            if (itemEnd < 0 || syncmodel::failed(object->Parse(tags, source, item, itemEnd))) {
                result = S_FALSE;
            } else {
                if (readsProperties)
                    readProperties(*object, tags, source, item, itemEnd);
                if (!items)
                    items = std::make_unique<CSMLItemObjectArray>();
                items->Add(std::move(object));
            }
            if (itemEnd < 0)
                break;
            item = io::findStart(tags, u"Item"_qs, itemEnd + 1, groupEnd);
        }
        group = io::findStart(tags, element, groupEnd + 1, end);
    }
    return result;
}

HRESULT CSMLFilterObject::WriteContent(CByteStream* out, bool wbxml, CXMLParser* parser,
                                       const CProtocolMode* version)
{
    if (!out || !parser)
        return E_FAIL;
    if (GetCmdID().isEmpty() && !GetNoResp() && !m_fieldItems && !m_recordItems
        && VersionCode(version) == kSyncML12)
        return E_FAIL;
    CByteStream content;
    if (!GetCmdID().isEmpty())
        io::appendText(content, wbxml, u"CmdID"_qs, token::kCmdID, GetCmdID());
    if (GetNoResp())
        io::appendEmpty(content, wbxml, u"NoResp"_qs, token::kNoResp);
    if (!m_filterType.isEmpty())
        io::appendText(content, wbxml, u"FilterType"_qs, token::kFilterType, m_filterType);
    const auto writeGroup = [&](CSMLItemObjectArray* items, const QString& element,
                                std::uint8_t token) {
        for (int i = 0; items && i < items->GetSize(); ++i) {
            CByteStream item;
            if (!io::appendObject(item, items->GetAt(i), wbxml, parser, version))
                continue;
            io::appendStart(content, wbxml, element, token);
            content.Append(item);
            io::appendEnd(content, wbxml, element);
        }
    };
    writeGroup(m_fieldItems.get(), u"Field"_qs, token::kField);
    writeGroup(m_recordItems.get(), u"Record"_qs, token::kRecord);
    *out = content;
    return S_OK;
}

} // namespace syncml
