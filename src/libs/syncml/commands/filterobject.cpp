/*
 * Reads a Filter's type and its two groups of Items, and writes them back one Item to a group
 * element. Field and Record share one routine for reading and one for writing; they differ in
 * element name, in target list and in the extra step that turns a Field Item's nested document
 * into properties. A list is created with its first good Item, and the emptiness test in writing
 * relies on a null list meaning that there is none. Damaged Items are dropped and lower the result
 * to S_FALSE, while the rest of the Filter is still read.
 */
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

/// The Property elements at the top level of a Field Item's Data become its property list.
void readProperties(CSMLItemObject& item, CTagPtrArray* tags, CStreamHandler* source, int start,
                    int end)
{
    // The nested document supplies both the tag list and the stream used below, so it has to stay
    // alive until the properties are parsed.
    CNestedDocument document;
    if (!IsDevInfType(item.GetMeta()) || !document.Read(tags, source, start, end))
        return;
    CTagPtrArray& nestedTags = *document.GetTags();
    if (io::findStart(&nestedTags, u"Property"_qs, -1, -1) < 0)
        return;
    item.CreatePropertyList();
    // The tag positions of the Item belong to the outer list and mean nothing in the nested one,
    // so -1 is passed for both ends instead.
    io::parseEach<CPropertyObject>(&nestedTags, document.GetStream(), u"Property"_qs, -1, -1,
                                   *item.GetPropertyList());
    // Property elements may be present and yet none be added. Removing the empty list leaves a
    // list made here in place only if it holds at least one property.
    if (item.GetPropertyList()->IsEmpty())
        item.DeletePropertyList();
}

} // namespace

CSMLFilterObject::CSMLFilterObject()
{
    SetName(u"Filter"_qs);
}

CSMLFilterObject::~CSMLFilterObject() = default;

int CSMLFilterObject::DeleteFieldItems()
{
    return io::deleteOwned(m_fieldItems);
}

int CSMLFilterObject::DeleteRecordItems()
{
    return io::deleteOwned(m_recordItems);
}

HRESULT CSMLFilterObject::Parse(CTagPtrArray* tags, CStreamHandler* source, int start, int end)
{
    if (!tags || !source)
        return E_FAIL;
    if (!io::hasOwnTags(tags, u"Filter"_qs, start, end))
        return E_FAIL;
    CSMLCmdObject::Parse(tags, source, start, end);
    io::readChild(tags, source, u"FilterType"_qs, start, end, m_filterType);
    // Both groups are read before the results are combined, so a bad Field Item does not keep the
    // Records from being read.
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
        // The group is optional: its absence is a success, and a list left from an earlier parse
        // is dropped.
        items.reset();
        return S_OK;
    }
    HRESULT result = S_OK;
    while (group >= 0) {
        const int groupEnd = io::pairOf(tags, group);
        if (groupEnd < 0)
            break;
        // The search is bounded by the end of this group, so an Item of a following group is not
        // taken here. With a group at tags 4 to 14 and Items at 5 to 8 and 9 to 12, the second
        // search starts at 9 and the third at 13, which finds nothing.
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
            // Without an end tag there is no position to resume from, so the rest of this group is
            // given up; the outer loop still goes on to the next group.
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
    // Only SyncML 1.2 refuses an empty Filter; for other versions it is written with empty
    // content. FilterType does not count, so a 1.2 Filter that has nothing else is refused too.
    if (GetCmdID().isEmpty() && !GetNoResp() && !m_fieldItems && !m_recordItems
        && VersionCode(version) == kSyncML12)
        return E_FAIL;
    CByteStream content;
    AppendCmdID(content, wbxml);
    AppendNoResp(content, wbxml);
    if (!m_filterType.isEmpty())
        io::appendText(content, wbxml, u"FilterType"_qs, token::kFilterType, m_filterType);
    const auto writeGroup = [&](CSMLItemObjectArray* items, const QString& element,
                                std::uint8_t token) {
        for (int i = 0; items && i < items->GetSize(); ++i) {
            // The Item goes into a buffer of its own first, so that one which writes nothing
            // leaves no empty Field or Record element behind. Two Items read from a single Field
            // come out as two Field elements.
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
