#pragma once

#include "syncml/objects/cmdobject.h"
#include "syncml/objects/itemholder.h"
#include "syncml/objects/metaobject.h"
#include "syncml/parser/smlparser.h"

#include "platform/export.h"

#include <QString>

#include <memory>

namespace syncml {

/// A Results: the answer to a Get, here carrying device information in its Items. On reading,
/// an Item whose Meta (or the Results' Meta) names a DevInf type gets its Data read into a
/// device information object. Written in the order CmdID, MsgRef, CmdRef, Meta, TargetRef,
/// SourceRef, Item…
class KAVREL_EXPORT CSMLResultObject : public CSMLCmdObject, public CSMLItemHolder
{
public:
    CSMLResultObject();
    ~CSMLResultObject() override;

    /// 0, 1 without Item or with a dropped Item, E_FAIL without the Results tags.
    HRESULT Parse(CTagPtrArray* tags, CStreamHandler* source, int start, int end) override;
    /// 0, 1 without Meta, E_FAIL for a Results with nothing else to write than its MsgRef.
    HRESULT WriteContent(CByteStream* out, bool wbxml, CXMLParser* parser,
                         const CProtocolMode* version) override;

    std::int32_t GetMsgRef() const { return m_msgRef; }
    void SetMsgRef(std::int32_t msgRef) { m_msgRef = msgRef; }
    const QString& GetCmdRef() const { return m_cmdRef; }
    void SetCmdRef(const QString& text) { m_cmdRef = text; }
    const QString& GetTargetRef() const { return m_targetRef; }
    void SetTargetRef(const QString& text) { m_targetRef = text; }
    const QString& GetSourceRef() const { return m_sourceRef; }
    void SetSourceRef(const QString& text) { m_sourceRef = text; }
    CSMLMetaObject* GetMeta() const { return m_meta.get(); }
    int CreateMeta();
    void DeleteMeta() { m_meta.reset(); }

private:
    std::int32_t m_msgRef = 0;
    QString m_cmdRef;
    QString m_targetRef;
    QString m_sourceRef;
    std::unique_ptr<CSMLMetaObject> m_meta;
};

/// The opaque data of a WBXML element whose tag is `tag`, read without moving the read position.
KAVREL_EXPORT HRESULT ReadElementOpaque(const syncmodel::CTag* tag, CStreamHandler* source,
                                        CByteStream& out);

/// True when the Meta's type is one of device information ("+xml" or "+wbxml").
KAVREL_EXPORT bool IsDevInfType(const CSMLMetaObject* meta);

/// A device information document (or part of one) carried in the Data of an Item, scanned in
/// the message's encoding on the DevInf code page, its tags paired.
class KAVREL_EXPORT CNestedDocument
{
public:
    /// False when the Item at [start, end] has no Data that can be read.
    bool Read(CTagPtrArray* tags, CStreamHandler* source, int start, int end);
    /// Scans a whole document in that encoding.
    void ReadBytes(const CByteStream& bytes, bool wbxml);
    CTagPtrArray* GetTags() const { return m_parser ? &m_parser->GetTokens() : nullptr; }
    CStreamHandler* GetStream() const { return m_stream.get(); }

private:
    std::unique_ptr<CStreamHandler> m_stream;
    std::unique_ptr<CSMLParser> m_parser;
};

/// When the Meta names a device information type, reads the Data of the Item at [start, end]
/// into the Item's DevInf object and empties its Data. Used by Results and Put. An Item with
/// MoreData, or whose Data holds no description, as the pieces of a large object do, keeps its
/// Data bytes and gets no DevInf object.
KAVREL_EXPORT void ReadItemDevInf(CSMLItemObject& item, const CSMLMetaObject* commandMeta,
                                  CTagPtrArray* tags, CStreamHandler* source, int start, int end);

/// Reads the document that the pieces of a large object joined into the Item's DevInf object
/// and empties its Data; false, leaving the Data, when the document holds no description.
KAVREL_EXPORT bool ReadJoinedDevInf(CSMLItemObject& item, const CByteStream& document, bool wbxml);

} // namespace syncml
