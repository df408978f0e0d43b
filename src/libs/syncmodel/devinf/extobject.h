#pragma once

#include "syncmodel/xmlobjects/xmlobject.h"

#include "platform/export.h"

#include <QStringList>

namespace syncmodel {

/// An "Ext" of device information: an extension name and its values.
class KAVREL_EXPORT CExtObject : public CXMLObject
{
public:
    CExtObject() { SetName(u"Ext"_qs); }

    const QString& GetXnam() const { return m_xnam; }
    void SetXnam(const QString& name) { m_xnam = name; }
    QStringList& Xval() { return m_xval; }
    const QStringList& Xval() const { return m_xval; }

    /// E_FAIL without the Ext tags or an Xnam.
    HRESULT Parse(CTagPtrArray* tags, CStreamHandler* source, int start, int end) override;
    HRESULT WriteElement(CByteStream* out, bool wbxml, CXMLParser* parser);

private:
    QString m_xnam;
    QStringList m_xval;
};

} // namespace syncmodel
