#pragma once

#include "syncml/objects/credmetaobject.h"
#include "syncml/objects/itemholder.h"

#include "platform/export.h"

#include <QString>

namespace syncml {

/// An Alert: its code (Data) and the Items that name the data stores and carry their anchors.
/// Written in the order CmdID, NoResp, Cred, Meta, Data, Item…
class KAVREL_EXPORT CSMLAlertObject : public CSMLCredMetaObject, public CSMLItemHolder
{
public:
    CSMLAlertObject();
    ~CSMLAlertObject() override;

    /// 0, or E_FAIL without the Alert tags.
    HRESULT Parse(CTagPtrArray* tags, CStreamHandler* source, int start, int end) override;
    /// 0, or E_FAIL for an Alert with nothing to write.
    HRESULT WriteContent(CByteStream* out, bool wbxml, CXMLParser* parser,
                         const CProtocolMode* version) override;

    const QString& GetData() const { return m_data; }
    void SetData(const QString& data) { m_data = data; }
    void SetAlertCode(std::uint16_t code) { m_data = QString::number(code); }

private:
    QString m_data;
};

} // namespace syncml
