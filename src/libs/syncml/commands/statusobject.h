#pragma once

#include "syncml/objects/credmetaobject.h"
#include "syncml/objects/itemholder.h"

#include "platform/export.h"

#include <QString>

#include <memory>

namespace syncml {

/// A Status: the answer to one command or header of an earlier message, named by MsgRef and
/// CmdRef, with its code (Data), an optional challenge (the Meta of Chal) and Items. Written in
/// the order CmdID, MsgRef, CmdRef, Cmd, TargetRef, SourceRef, Cred, Meta, Chal, Data, Item…
class KAVREL_EXPORT CSMLStatusObject : public CSMLCredMetaObject, public CSMLItemHolder
{
public:
    CSMLStatusObject();
    ~CSMLStatusObject() override;

    /// 0, 1 without Cmd, Data or Item or with a dropped Item, E_FAIL without the Status tags.
    /// A missing MsgRef reads as 1.
    HRESULT Parse(CTagPtrArray* tags, CStreamHandler* source, int start, int end) override;
    /// 0, 1 without Cmd or Data, E_FAIL for a Status with nothing else to write than its MsgRef.
    HRESULT WriteContent(CByteStream* out, bool wbxml, CXMLParser* parser,
                         const CProtocolMode* version) override;

    std::int32_t GetMsgRef() const { return m_msgRef; }
    void SetMsgRef(std::int32_t msgRef) { m_msgRef = msgRef; }
    const QString& GetCmdRef() const { return m_cmdRef; }
    void SetCmdRef(const QString& text) { m_cmdRef = text; }
    const QString& GetCmd() const { return m_cmd; }
    void SetCmd(const QString& text) { m_cmd = text; }
    const QString& GetTargetRef() const { return m_targetRef; }
    void SetTargetRef(const QString& text) { m_targetRef = text; }
    const QString& GetSourceRef() const { return m_sourceRef; }
    void SetSourceRef(const QString& text) { m_sourceRef = text; }
    const QString& GetData() const { return m_data; }
    void SetData(const QString& text) { m_data = text; }
    void SetStatusCode(std::uint16_t code) { m_data = QString::number(code); }

    CSMLMetaObject* GetChal() const { return m_chal.get(); }
    /// 0 made, 1 one existed.
    int CreateChal();
    void DeleteChal() { m_chal.reset(); }

private:
    void parseChal(CTagPtrArray* tags, CStreamHandler* source, int start, int end);

    std::int32_t m_msgRef = 0;
    QString m_cmdRef;
    QString m_cmd;
    QString m_targetRef;
    QString m_sourceRef;
    QString m_data;
    std::unique_ptr<CSMLMetaObject> m_chal;
};

} // namespace syncml
