/*
 * Turns an Alert element into command fields, a code string and Items, and builds the element's
 * content from them again. Reading passes one tag range through both base parsers and then takes
 * Data and the Items from it. Writing fills a local buffer and copies it to the caller's stream as
 * the last step, so a refused Alert leaves that stream untouched.
 */
#include "syncml/commands/alertobject.h"

#include "syncml/objects/elementio.h"
#include "syncml/parser/tokens.h"

namespace syncml {

using syncmodel::E_FAIL;
using syncmodel::kEndTag;
using syncmodel::S_OK;

CSMLAlertObject::CSMLAlertObject()
{
    SetName(u"Alert"_qs);
}

CSMLAlertObject::~CSMLAlertObject()
{
    DeleteItems();
}

HRESULT CSMLAlertObject::Parse(CTagPtrArray* tags, CStreamHandler* source, int start, int end)
{
    if (!tags || !source)
        return E_FAIL;
    if (!io::hasOwnTags(tags, u"Alert"_qs, start, end))
        return E_FAIL;
    CSMLCmdObject::Parse(tags, source, start, end);
    CSMLCredMetaObject::Parse(tags, source, start, end);
    io::readChild(tags, source, u"Data"_qs, start, end, m_data);
    // The results of Data and Items are not passed on: an Alert that lacks either still reads as
    // S_OK.
    ParseItems(tags, source, start, end, m_items);
    return S_OK;
}

HRESULT CSMLAlertObject::WriteContent(CByteStream* out, bool wbxml, CXMLParser* parser,
                                      const CProtocolMode* version)
{
    // Meta does not count as content here, so an Alert holding only a Meta is refused.
    const bool empty =
        GetCmdID().isEmpty() && !GetNoResp() && !GetCred() && m_data.isEmpty() && !m_items;
    if (!out || !parser || empty)
        return E_FAIL;
    CByteStream content;
    AppendCmdID(content, wbxml);
    AppendNoResp(content, wbxml);
    AppendCredMeta(content, wbxml, parser, version);
    if (!m_data.isEmpty())
        io::appendOpaque(content, wbxml, u"Data"_qs, token::kData, m_data);
    AppendItems(content, m_items.get(), wbxml, parser, version);
    *out = content;
    return S_OK;
}

} // namespace syncml
