/*
 * Reads and writes the elements that belong to the Sync, Sequence and Atomic containers
 * themselves, not the commands inside them. Sync has its own Parse and WriteContent because of its
 * locations and change count. Sequence and Atomic share those of CSMLContainerObject and differ
 * only in the name given to the constructor, which Parse uses to find the container's tags.
 */
#include "syncml/commands/syncobject.h"

#include "syncml/objects/elementio.h"
#include "syncml/parser/tokens.h"

namespace syncml {

using syncmodel::E_FAIL;
using syncmodel::kEndTag;
using syncmodel::S_FALSE;
using syncmodel::S_OK;

CSMLSyncObject::CSMLSyncObject()
{
    SetName(u"Sync"_qs);
}

HRESULT CSMLSyncObject::Parse(CTagPtrArray* tags, CStreamHandler* source, int start, int end)
{
    if (!tags || !source || !io::hasOwnTags(tags, u"Sync"_qs, start, end))
        return E_FAIL;
    CSMLCmdObject::Parse(tags, source, start, end);
    CSMLCredMetaObject::Parse(tags, source, start, end);
    QString number;
    // Without the element the field keeps its value, which is -1 in a new object.
    if (io::readChild(tags, source, u"NumberOfChanges"_qs, start, end, number))
        m_numberOfChanges = io::signedNumber(number); // "-1" reads as absent

    HRESULT result = S_OK;
    // Both locations are read even if the first is incomplete, so S_FALSE does not tell which one
    // was lacking.
    if (io::readLocation(tags, source, u"Target"_qs, start, end, m_targetUri, m_targetName)
        != io::Location::Complete)
        result = S_FALSE;
    if (io::readLocation(tags, source, u"Source"_qs, start, end, m_sourceUri, m_sourceName)
        != io::Location::Complete)
        result = S_FALSE;
    return result;
}

HRESULT CSMLSyncObject::WriteContent(CByteStream* out, bool wbxml, CXMLParser* parser,
                                     const CProtocolMode* version)
{
    if (!out || !parser)
        return E_FAIL;
    // The number of changes is not counted as content: a Sync with nothing but that number gives
    // E_FAIL.
    if (GetCmdID().isEmpty() && !GetNoResp() && !GetMeta() && !GetCred() && m_targetUri.isEmpty()
        && m_targetName.isEmpty() && m_sourceUri.isEmpty() && m_sourceName.isEmpty())
        return E_FAIL;
    HRESULT result = S_OK;
    CByteStream content;
    AppendCmdID(content, wbxml);
    const std::int16_t code = VersionCode(version);
    // Written only for SyncML 1.1 and 1.2, and only when set. Zero is a real count and is written
    // as "0"; just -1 leaves the element out.
    if ((code == kSyncML11 || code == kSyncML12) && m_numberOfChanges != -1)
        io::appendText(content, wbxml, u"NumberOfChanges"_qs, token::kNumberOfChanges,
                       QString::number(m_numberOfChanges));
    AppendNoResp(content, wbxml);
    AppendCredMeta(content, wbxml, parser, version);
    // An address that cannot be written is skipped with S_FALSE, and the Source is still tried
    // after a missing Target.
    if (!io::appendLocation(content, wbxml, u"Target"_qs, token::kTarget, m_targetUri,
                            m_targetName))
        result = S_FALSE;
    if (!io::appendLocation(content, wbxml, u"Source"_qs, token::kSource, m_sourceUri,
                            m_sourceName))
        result = S_FALSE;
    *out = content;
    return result;
}

CSMLContainerObject::CSMLContainerObject(const QString& name)
{
    SetName(name);
}

CSMLContainerObject::~CSMLContainerObject() = default;

int CSMLContainerObject::CreateMeta()
{
    return io::createOwned(m_meta);
}

HRESULT CSMLContainerObject::Parse(CTagPtrArray* tags, CStreamHandler* source, int start, int end)
{
    // Depends on the name set at construction; an object whose name was changed would no longer
    // match its tags.
    if (!tags || !source || !io::hasOwnTags(tags, GetName(), start, end))
        return E_FAIL;
    CSMLCmdObject::Parse(tags, source, start, end);
    // A missing Meta does not affect the result, since a container needs none.
    io::parseOwned(m_meta, u"Meta"_qs, tags, source, start, end);
    return S_OK;
}

HRESULT CSMLContainerObject::WriteContent(CByteStream* out, bool wbxml, CXMLParser* parser,
                                          const CProtocolMode* version)
{
    if (!out || !parser || (GetCmdID().isEmpty() && !GetNoResp() && !m_meta))
        return E_FAIL;
    CByteStream content;
    AppendCmdID(content, wbxml);
    AppendNoResp(content, wbxml);
    // Whether the Meta wrote anything is not reported, unlike in Results, where it decides between
    // S_OK and S_FALSE.
    io::appendObject(content, m_meta.get(), wbxml, parser, version);
    *out = content;
    return S_OK;
}

CSMLSequenceObject::CSMLSequenceObject()
    : CSMLContainerObject(u"Sequence"_qs)
{}

CSMLAtomicObject::CSMLAtomicObject()
    : CSMLContainerObject(u"Atomic"_qs)
{}

} // namespace syncml
