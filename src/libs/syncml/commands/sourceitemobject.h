#pragma once

#include "syncml/codec.h"

#include "platform/export.h"

#include <QString>

namespace syncml {

/// One Source of a Search. Its `WriteContent` yields the whole Source element, tags included.
class KAVREL_EXPORT CSMLSourceItemObject : public CXMLObject
{
public:
    CSMLSourceItemObject();

    /// 0, 1 without LocURI, E_FAIL without the Source tags.
    HRESULT Parse(CTagPtrArray* tags, CStreamHandler* source, int start, int end) override;
    /// 0, 1 (nothing written) without LocURI, E_FAIL with neither LocURI nor LocName.
    HRESULT WriteContent(CByteStream* out, bool wbxml, CXMLParser* parser,
                         const CProtocolMode* version) override;

    const QString& GetLocURI() const { return m_locUri; }
    void SetLocURI(const QString& uri) { m_locUri = uri; }
    const QString& GetLocName() const { return m_locName; }
    void SetLocName(const QString& name) { m_locName = name; }

private:
    QString m_locUri;
    QString m_locName;
};

} // namespace syncml
