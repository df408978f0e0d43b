/*
 * Implements the commands built around Items: Put and Get share one class, Copy and Move another,
 * and Exec stands alone with a single Item. Shared code takes the element name from the
 * constructor, and a flag or virtual method covers the remaining differences. Command fields and
 * Meta are read before the Items, because a Put needs its own Meta to interpret them. Writing
 * collects everything in a local buffer, and S_FALSE still delivers that buffer to the caller.
 */
#include "syncml/commands/itemcommands.h"

#include "syncml/commands/resultobject.h"
#include "syncml/objects/elementio.h"
#include "syncml/parser/tokens.h"

namespace syncml {

using syncmodel::E_FAIL;
using syncmodel::kEndTag;
using syncmodel::S_FALSE;
using syncmodel::S_OK;

CSMLPutObject::CSMLPutObject()
    : CSMLPutObject(u"Put"_qs, true)
{}

CSMLPutObject::CSMLPutObject(const QString& name, bool readsDevInf)
    : m_readsDevInf(readsDevInf)
{
    SetName(name);
}

CSMLPutObject::~CSMLPutObject()
{
    DeleteItems();
}

HRESULT CSMLPutObject::Parse(CTagPtrArray* tags, CStreamHandler* source, int start, int end)
{
    if (!tags || !source || !io::hasOwnTags(tags, GetName(), start, end))
        return E_FAIL;
    CSMLCmdObject::Parse(tags, source, start, end);
    io::readChild(tags, source, u"Lang"_qs, start, end, m_lang);
    CSMLCredMetaObject::Parse(tags, source, start, end);
    // For a Get the reader stays empty, so no device information step is handed to ParseItems. The
    // lambda captures by reference and is valid only during this call; it also relies on the Meta
    // parsed just above, which serves Items that do not name a type themselves.
    ItemReader readDevInf;
    if (m_readsDevInf) {
        readDevInf = [&](CSMLItemObject& item, int itemStart, int itemEnd) {
            ReadItemDevInf(item, GetMeta(), tags, source, itemStart, itemEnd);
        };
    }
    return ParseItems(tags, source, start, end, m_items, readDevInf);
}

HRESULT CSMLPutObject::WriteContent(CByteStream* out, bool wbxml, CXMLParser* parser,
                                    const CProtocolMode* version)
{
    if (!out || !parser)
        return E_FAIL;
    // One of these fields is enough to go on: a Put with only Lang set passes the test and is
    // written without Items.
    if (GetCmdID().isEmpty() && !GetNoResp() && m_lang.isEmpty() && !GetCred() && !GetMeta()
        && !m_items)
        return E_FAIL;
    CByteStream content;
    AppendCmdID(content, wbxml);
    AppendNoResp(content, wbxml);
    if (!m_lang.isEmpty())
        io::appendText(content, wbxml, u"Lang"_qs, token::kLang, m_lang);
    AppendCredMeta(content, wbxml, parser, version);
    const bool written = AppendItems(content, m_items.get(), wbxml, parser, version);
    *out = content;
    return written ? S_OK : S_FALSE;
}

CSMLGetObject::CSMLGetObject()
    : CSMLPutObject(u"Get"_qs, false)
{}

CSMLCopyObject::CSMLCopyObject()
    : CSMLCopyObject(u"Copy"_qs)
{}

CSMLCopyObject::CSMLCopyObject(const QString& name)
{
    SetName(name);
}

CSMLCopyObject::~CSMLCopyObject()
{
    DeleteItems();
}

HRESULT CSMLCopyObject::Parse(CTagPtrArray* tags, CStreamHandler* source, int start, int end)
{
    if (!tags || !source || !io::hasOwnTags(tags, GetName(), start, end))
        return E_FAIL;
    CSMLCmdObject::Parse(tags, source, start, end);
    CSMLCredMetaObject::Parse(tags, source, start, end);
    return ParseItems(tags, source, start, end, m_items);
}

HRESULT CSMLCopyObject::WriteContent(CByteStream* out, bool wbxml, CXMLParser* parser,
                                     const CProtocolMode* version)
{
    if (!out || !parser)
        return E_FAIL;
    // The version matters only when all the fields are empty. A Copy is then refused for every
    // version, a Move only where its override says so.
    if (GetCmdID().isEmpty() && !GetNoResp() && !GetCred() && !GetMeta() && !m_items
        && refusesEmpty(version))
        return E_FAIL;
    CByteStream content;
    AppendCmdID(content, wbxml);
    AppendNoResp(content, wbxml);
    AppendCredMeta(content, wbxml, parser, version);
    const bool written = AppendItems(content, m_items.get(), wbxml, parser, version);
    *out = content;
    return written ? S_OK : S_FALSE;
}

CSMLMoveObject::CSMLMoveObject()
    : CSMLCopyObject(u"Move"_qs)
{}

CSMLMoveObject::~CSMLMoveObject()
{
    m_entryStatus = nullptr;
}

HRESULT CSMLMoveObject::Parse(CTagPtrArray* tags, CStreamHandler* source, int start, int end)
{
    HRESULT result = CSMLCopyObject::Parse(tags, source, start, end);
    // The shared parser may return S_FALSE and still have Items, so only a failure or a missing
    // list ends the work here.
    if (syncmodel::failed(result) || !m_items)
        return result;
    for (int i = 0; i < m_items->GetSize(); ++i) {
        const CSMLItemObject* item = m_items->GetAt(i);
        // One parent address is enough. An Item with neither stays in the list and only lowers the
        // result, so callers can still find it there.
        if (item->GetTargetParentLocURI().isEmpty() && item->GetSourceParentLocURI().isEmpty())
            result = S_FALSE;
    }
    return result;
}

bool CSMLMoveObject::refusesEmpty(const CProtocolMode* version) const
{
    // For other versions an empty Move gets past the emptiness test and is written with empty
    // content.
    return VersionCode(version) == kSyncML12;
}

CSMLExecObject::CSMLExecObject()
{
    SetName(u"Exec"_qs);
}

CSMLExecObject::~CSMLExecObject() = default;

int CSMLExecObject::CreateItem()
{
    return io::createOwned(m_item);
}

int CSMLExecObject::DeleteItem()
{
    return io::deleteOwned(m_item);
}

int CSMLExecObject::CreateSecondMeta()
{
    return io::createOwned(m_secondMeta);
}

int CSMLExecObject::DeleteSecondMeta()
{
    return io::deleteOwned(m_secondMeta);
}

HRESULT CSMLExecObject::Parse(CTagPtrArray* tags, CStreamHandler* source, int start, int end)
{
    if (!tags || !source || !io::hasOwnTags(tags, u"Exec"_qs, start, end))
        return E_FAIL;
    CSMLCmdObject::Parse(tags, source, start, end);
    CSMLCredMetaObject::Parse(tags, source, start, end);
    // The base parser has already read this Meta element. It is read a second time into an object
    // of its own, so that changing one Meta leaves the other as it was.
    io::parseOwned(m_secondMeta, u"Meta"_qs, tags, source, start, end);
    // The old Item goes first, so that the early return below cannot leave one from an earlier
    // parse.
    m_item.reset();
    const int item = io::findStart(tags, u"Item"_qs, start, end);
    if (item < 0)
        return S_FALSE;
    m_item = std::make_unique<CSMLItemObject>();
    const int itemEnd = io::pairOf(tags, item);
    // S_OK tells only that an Item element was found. If its end tag is missing or it cannot be
    // parsed, GetItem() returns null, so callers have to test the pointer and not just the result.
    if (itemEnd < 0 || syncmodel::failed(m_item->Parse(tags, source, item, itemEnd)))
        m_item.reset();
    return S_OK;
}

HRESULT CSMLExecObject::WriteContent(CByteStream* out, bool wbxml, CXMLParser* parser,
                                     const CProtocolMode* version)
{
    // Meta does not count here: an Exec that has only a Meta or second Meta is refused.
    if (!out || !parser || (GetCmdID().isEmpty() && !GetNoResp() && !GetCred() && !m_item))
        return E_FAIL;
    CByteStream content;
    AppendCmdID(content, wbxml);
    AppendNoResp(content, wbxml);
    AppendCredMeta(content, wbxml, parser, version);
    // The second Meta is written for two versions only, so an Exec that was read and is written
    // for 1.1 carries Meta twice, and for any other version than 1.1 and 1.2 once.
    const std::int16_t code = VersionCode(version);
    if (code == kSyncML11 || code == kSyncML12)
        io::appendObject(content, m_secondMeta.get(), wbxml, parser, version);
    const bool written = io::appendObject(content, m_item.get(), wbxml, parser, version);
    *out = content;
    return written ? S_OK : S_FALSE;
}

} // namespace syncml
