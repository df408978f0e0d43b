#pragma once

#include "syncml/objects/cmdobject.h"
#include "syncml/objects/credobject.h"
#include "syncml/objects/metaobject.h"

#include "platform/export.h"

#include <memory>

namespace syncml {

/// The base of the commands that may carry a Cred and a Meta of their own; it reads and writes
/// those two children, Cred first.
class KAVREL_EXPORT CSMLCredMetaObject : public CSMLCmdObject
{
public:
    CSMLCredMetaObject() = default;
    ~CSMLCredMetaObject() override;

    /// Reads the Cred and Meta among the direct children, dropping one that does not parse:
    /// 0, or E_FAIL without tags or source.
    HRESULT Parse(CTagPtrArray* tags, CStreamHandler* source, int start, int end) override;
    /// The Cred element, then the Meta element, each when present: 0.
    HRESULT WriteContent(CByteStream* out, bool wbxml, CXMLParser* parser,
                         const CProtocolMode* version) override;

    CSMLCredObject* GetCred() const { return m_cred.get(); }
    /// 0 made, 1 one existed.
    int CreateCred();
    void DeleteCred() { m_cred.reset(); }
    CSMLMetaObject* GetMeta() const { return m_meta.get(); }
    int CreateMeta();
    void DeleteMeta() { m_meta.reset(); }

protected:
    /// Cred and Meta as `WriteContent` writes them, appended to `out`.
    void AppendCredMeta(CByteStream& out, bool wbxml, CXMLParser* parser,
                        const CProtocolMode* version);

private:
    std::unique_ptr<CSMLCredObject> m_cred;
    std::unique_ptr<CSMLMetaObject> m_meta;
};

} // namespace syncml
