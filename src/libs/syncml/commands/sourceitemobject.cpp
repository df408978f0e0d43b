/*
 * Reads and writes a single Source element, its LocURI and LocName, for the list that a Search
 * keeps.
 */
#include "syncml/commands/sourceitemobject.h"

#include "syncml/objects/elementio.h"
#include "syncml/parser/tokens.h"

namespace syncml {

using syncmodel::E_FAIL;
using syncmodel::kEndTag;
using syncmodel::S_FALSE;
using syncmodel::S_OK;

CSMLSourceItemObject::CSMLSourceItemObject()
{
    SetName(u"Source"_qs);
}

HRESULT CSMLSourceItemObject::Parse(CTagPtrArray* tags, CStreamHandler* source, int start, int end)
{
    if (!tags || !source)
        return E_FAIL;
    if (!io::hasOwnTags(tags, u"Source"_qs, start, end))
        return E_FAIL;
    // Anything short of a complete location is S_FALSE, not a failure, so a Source with only a
    // LocName still counts as read.
    return io::readLocation(tags, source, u"Source"_qs, start, end, m_locUri, m_locName)
                   == io::Location::Complete
               ? S_OK
               : S_FALSE;
}

HRESULT CSMLSourceItemObject::WriteContent(CByteStream* out, bool wbxml, CXMLParser* parser,
                                           const CProtocolMode*)
{
    if (!out || !parser || (m_locUri.isEmpty() && m_locName.isEmpty()))
        return E_FAIL;
    CByteStream content;
    // With a LocName but no LocURI nothing is appended: `out` becomes empty and the result is
    // S_FALSE.
    const bool written =
        io::appendLocation(content, wbxml, u"Source"_qs, token::kSource, m_locUri, m_locName);
    *out = content;
    return written ? S_OK : S_FALSE;
}

} // namespace syncml
