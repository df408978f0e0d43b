#pragma once

#include "syncml/objects/credmetaobject.h"

#include "platform/export.h"

#include <QString>

namespace syncml {

/// The own elements of a Sync container; its commands are objects of their own that follow it
/// in the message's list, closed by an end marker named Sync. Written in the order CmdID,
/// NumberOfChanges, NoResp, Cred, Meta, Target, Source.
class KAVREL_EXPORT CSMLSyncObject : public CSMLCredMetaObject
{
public:
    CSMLSyncObject();

    /// 0, 1 when Target, Source or one of their LocURIs is missing, E_FAIL without the Sync tags.
    HRESULT Parse(CTagPtrArray* tags, CStreamHandler* source, int start, int end) override;
    /// 0, 1 when Target or Source was left out, E_FAIL for an empty Sync.
    HRESULT WriteContent(CByteStream* out, bool wbxml, CXMLParser* parser,
                         const CProtocolMode* version) override;

    const QString& GetTargetLocURI() const { return m_targetUri; }
    void SetTargetLocURI(const QString& text) { m_targetUri = text; }
    const QString& GetTargetLocName() const { return m_targetName; }
    void SetTargetLocName(const QString& text) { m_targetName = text; }
    const QString& GetSourceLocURI() const { return m_sourceUri; }
    void SetSourceLocURI(const QString& text) { m_sourceUri = text; }
    const QString& GetSourceLocName() const { return m_sourceName; }
    void SetSourceLocName(const QString& text) { m_sourceName = text; }
    /// −1: absent.
    std::int32_t GetNumberOfChanges() const { return m_numberOfChanges; }
    void SetNumberOfChanges(std::int32_t count) { m_numberOfChanges = count; }

private:
    QString m_targetUri;
    QString m_targetName;
    QString m_sourceUri;
    QString m_sourceName;
    std::int32_t m_numberOfChanges = -1;
};

/// The own elements of a Sequence or Atomic container: CmdID, NoResp and a Meta.
class KAVREL_EXPORT CSMLContainerObject : public CSMLCmdObject
{
public:
    ~CSMLContainerObject() override;

    /// 0, or E_FAIL without the container's tags.
    HRESULT Parse(CTagPtrArray* tags, CStreamHandler* source, int start, int end) override;
    /// 0, or E_FAIL without CmdID, NoResp and Meta.
    HRESULT WriteContent(CByteStream* out, bool wbxml, CXMLParser* parser,
                         const CProtocolMode* version) override;

    CSMLMetaObject* GetMeta() const { return m_meta.get(); }
    int CreateMeta();
    void DeleteMeta() { m_meta.reset(); }

protected:
    explicit CSMLContainerObject(const QString& name);

private:
    std::unique_ptr<CSMLMetaObject> m_meta;
};

class KAVREL_EXPORT CSMLSequenceObject : public CSMLContainerObject
{
public:
    CSMLSequenceObject();
};

class KAVREL_EXPORT CSMLAtomicObject : public CSMLContainerObject
{
public:
    CSMLAtomicObject();
};

} // namespace syncml
