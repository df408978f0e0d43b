/*
 * Reads and writes three commands that differ only in their element name and in two flags. The
 * name given to the constructor decides which tags Parse demands. Both directions call a virtual
 * hook for the flags; Delete fills the hooks, while Add and Replace inherit empty ones.
 */
#include "syncml/commands/ardbaseobject.h"

#include "syncml/objects/elementio.h"
#include "syncml/parser/tokens.h"

namespace syncml {

using syncmodel::E_FAIL;
using syncmodel::kEndTag;
using syncmodel::S_OK;

CSMLARDBaseObject::CSMLARDBaseObject(const QString& name)
{
    SetName(name);
}

CSMLARDBaseObject::~CSMLARDBaseObject()
{
    m_entryStatus = nullptr;
    DeleteItems();
}

HRESULT CSMLARDBaseObject::Parse(CTagPtrArray* tags, CStreamHandler* source, int start, int end)
{
    if (!tags || !source)
        return E_FAIL;
    if (!io::hasOwnTags(tags, GetName(), start, end))
        return E_FAIL;
    CSMLCmdObject::Parse(tags, source, start, end);
    parseFlags(tags, start, end);
    CSMLCredMetaObject::Parse(tags, source, start, end);
    // The Items alone decide the result once the tags are found; the results of the steps before
    // are not looked at.
    return ParseItems(tags, source, start, end, m_items);
}

HRESULT CSMLARDBaseObject::WriteContent(CByteStream* out, bool wbxml, CXMLParser* parser,
                                        const CProtocolMode* version)
{
    // NoResp, the flags and the Items do not count: a Delete with Archive set and two Items, but
    // no CmdID, Cred or Meta, gives E_FAIL.
    if (GetCmdID().isEmpty() && !GetCred() && !GetMeta())
        return E_FAIL;
    CByteStream content;
    AppendCmdID(content, wbxml);
    AppendNoResp(content, wbxml);
    appendFlags(content, wbxml);
    AppendCredMeta(content, wbxml, parser, version);
    AppendItems(content, m_items.get(), wbxml, parser, version);
    // A null stream is accepted: the content is built and dropped, and the caller still gets S_OK.
    if (out)
        *out = content;
    return S_OK;
}

CSMLAddObject::CSMLAddObject()
    : CSMLARDBaseObject(u"Add"_qs)
{}

CSMLReplaceObject::CSMLReplaceObject()
    : CSMLARDBaseObject(u"Replace"_qs)
{}

CSMLDeleteObject::CSMLDeleteObject()
    : CSMLARDBaseObject(u"Delete"_qs)
{}

void CSMLDeleteObject::parseFlags(CTagPtrArray* tags, int start, int end)
{
    // Both flags are assigned on each parse, so an object that is read again loses a flag whose
    // element is now absent.
    m_archive = io::hasEmpty(tags, u"Archive"_qs, start, end);
    m_softDelete = io::hasEmpty(tags, u"SftDel"_qs, start, end);
}

void CSMLDeleteObject::appendFlags(CByteStream& out, bool wbxml) const
{
    if (m_archive)
        io::appendEmpty(out, wbxml, u"Archive"_qs, token::kArchive);
    if (m_softDelete)
        io::appendEmpty(out, wbxml, u"SftDel"_qs, token::kSftDel);
}

} // namespace syncml
