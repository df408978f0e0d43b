#pragma once

#include "syncml/objects/metaobject.h"

#include "platform/export.h"

#include <QString>

#include <memory>

namespace syncml {

/// A Cred element: the credential Data as text (Base64 for "syncml:auth-basic" and
/// "syncml:auth-md5") and its optional Meta, written before the Data.
class KAVREL_EXPORT CSMLCredObject : public CXMLObject
{
public:
    CSMLCredObject();
    ~CSMLCredObject() override;

    /// 0, 1 without Data (kept as it was), E_FAIL without the Cred tags.
    HRESULT Parse(CTagPtrArray* tags, CStreamHandler* source, int start, int end) override;
    /// 0, or 1 when Data was written without a Meta. Data goes in CDATA or as opaque bytes.
    HRESULT WriteContent(CByteStream* out, bool wbxml, CXMLParser* parser,
                         const CProtocolMode* version) override;

    const QString& GetData() const { return m_data; }
    void SetData(const QString& data) { m_data = data; }
    CSMLMetaObject* GetMeta() const { return m_meta.get(); }
    /// 0 made, 1 one existed.
    int CreateMeta();
    void DeleteMeta() { m_meta.reset(); }

private:
    QString m_data;
    std::unique_ptr<CSMLMetaObject> m_meta;
};

} // namespace syncml
