/*
 * Reads and writes a Search command with its Target and its list of Sources. Parse fills the
 * fields from the paired tags and makes a CSMLSourceItemObject for each Source, while WriteContent
 * lets those objects write themselves in list order. A missing Target lowers the result to S_FALSE
 * in both directions without stopping the work.
 */
#include "syncml/commands/searchobject.h"

#include "syncml/commands/sourceitemobject.h"
#include "syncml/objects/elementio.h"
#include "syncml/parser/tokens.h"

namespace syncml {

using syncmodel::E_FAIL;
using syncmodel::kEndTag;
using syncmodel::S_FALSE;
using syncmodel::S_OK;

CSMLSearchObject::CSMLSearchObject()
{
    SetName(u"Search"_qs);
}

CSMLSearchObject::~CSMLSearchObject() = default;

int CSMLSearchObject::CreateSources()
{
    return io::createOwned(m_sources);
}

int CSMLSearchObject::DeleteSources()
{
    return io::deleteOwned(m_sources);
}

HRESULT CSMLSearchObject::Parse(CTagPtrArray* tags, CStreamHandler* source, int start, int end)
{
    if (!tags || !source)
        return E_FAIL;
    if (!io::hasOwnTags(tags, u"Search"_qs, start, end))
        return E_FAIL;
    CSMLCmdObject::Parse(tags, source, start, end);
    m_noResults = io::hasEmpty(tags, u"NoResults"_qs, start, end);
    CSMLCredMetaObject::Parse(tags, source, start, end);
    HRESULT result = S_OK;
    if (io::readLocation(tags, source, u"Target"_qs, start, end, m_targetUri, m_targetName)
        != io::Location::Complete)
        result = S_FALSE;
    // Comes before the early return, so a Search without Source ends with a null list instead of
    // the Sources of an earlier reading.
    DeleteSources();
    if (io::findStart(tags, u"Source"_qs, start, end) < 0)
        return S_FALSE;
    CreateSources();
    // A Source that does not read is left out without changing the result.
    io::parseEach<CSMLSourceItemObject>(tags, source, u"Source"_qs, start, end, *m_sources);
    return result;
}

HRESULT CSMLSearchObject::WriteContent(CByteStream* out, bool wbxml, CXMLParser* parser,
                                       const CProtocolMode* version)
{
    // Target, Sources, Cred, Lang and Data do not count here: a Search holding only those gives
    // E_FAIL and leaves `out` unchanged.
    if (!out || !parser || (GetCmdID().isEmpty() && !GetNoResp() && !GetMeta()))
        return E_FAIL;
    HRESULT result = S_OK;
    CByteStream content;
    AppendCmdID(content, wbxml);
    AppendNoResp(content, wbxml);
    if (m_noResults)
        io::appendEmpty(content, wbxml, u"NoResults"_qs, token::kNoResults);
    AppendCredMeta(content, wbxml, parser, version);
    if (!io::appendLocation(content, wbxml, u"Target"_qs, token::kTarget, m_targetUri,
                            m_targetName))
        result = S_FALSE;
    if (m_sources) {
        for (int i = 0; i < m_sources->GetSize(); ++i) {
            CByteStream element;
            CXMLObject* sourceItem = m_sources->GetAt(i);
            // Each Source goes through its own buffer, so one that fails adds nothing and does not
            // change the result. S_FALSE passes the test too, but such a Source wrote no bytes.
            if (sourceItem && sourceItem->WriteContent(&element, wbxml, parser, version) >= 0)
                content.Append(element);
        }
    }
    if (!m_lang.isEmpty())
        io::appendText(content, wbxml, u"Lang"_qs, token::kLang, m_lang);
    // The query text is opaque data in WBXML and a CDATA section in text, so markup characters in
    // it need no escaping.
    if (!m_data.isEmpty()) {
        if (wbxml)
            io::appendOpaque(content, true, u"Data"_qs, token::kData, m_data);
        else
            io::appendCData(content, false, u"Data"_qs, token::kData, m_data);
    }
    *out = content;
    return result;
}

} // namespace syncml
