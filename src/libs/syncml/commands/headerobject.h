#pragma once

#include "syncml/objects/credmetaobject.h"

#include "platform/export.h"

#include <QString>

namespace syncml {

/// The SyncHdr of a message: versions, session and message numbers, the receiver (Target), the
/// sender (Source), a response address, and the message's Cred and Meta. Written in the order
/// VerDTD, VerProto, SessionID, MsgID, Target, Source, RespURI, NoResp, Cred, Meta.
class KAVREL_EXPORT CSMLHeaderObject : public CSMLCredMetaObject
{
public:
    CSMLHeaderObject();

    /// 0, 1 with a version, number or address missing, E_FAIL without the SyncHdr tags.
    HRESULT Parse(CTagPtrArray* tags, CStreamHandler* source, int start, int end) override;
    /// 0, 1 when Target or Source was left out for lack of a LocURI.
    HRESULT WriteContent(CByteStream* out, bool wbxml, CXMLParser* parser,
                         const CProtocolMode* version) override;

    const QString& GetVerDTD() const { return m_verDtd; }
    void SetVerDTD(const QString& text) { m_verDtd = text; }
    const QString& GetVerProto() const { return m_verProto; }
    void SetVerProto(const QString& text) { m_verProto = text; }
    const QString& GetSessionID() const { return m_sessionId; }
    void SetSessionID(const QString& text) { m_sessionId = text; }
    std::int32_t GetMsgID() const { return m_msgId; }
    void SetMsgID(std::int32_t number) { m_msgId = number; }
    const QString& GetTargetLocURI() const { return m_targetUri; }
    void SetTargetLocURI(const QString& text) { m_targetUri = text; }
    const QString& GetTargetLocName() const { return m_targetName; }
    void SetTargetLocName(const QString& text) { m_targetName = text; }
    const QString& GetSourceLocURI() const { return m_sourceUri; }
    void SetSourceLocURI(const QString& text) { m_sourceUri = text; }
    const QString& GetSourceLocName() const { return m_sourceName; }
    void SetSourceLocName(const QString& text) { m_sourceName = text; }
    const QString& GetRespURI() const { return m_respUri; }
    void SetRespURI(const QString& text) { m_respUri = text; }

private:
    QString m_verDtd;
    QString m_verProto;
    QString m_sessionId;
    std::int32_t m_msgId = 0;
    QString m_targetUri;
    QString m_targetName;
    QString m_sourceUri;
    QString m_sourceName;
    QString m_respUri;
};

} // namespace syncml
