#pragma once

#include "syncmodel/devinf/capabilityentry.h"

#include "platform/export.h"

namespace syncmodel {

/// A "ParamName" of the flat DevInf 1.0 and 1.1 capabilities, with its values.
class KAVREL_EXPORT CParamNameObject : public CCapabilityEntry
{
public:
    CParamNameObject() { SetName(u"ParamName"_qs); }

    const QString& GetParamName() const { return m_paramName; }
    void SetParamName(const QString& name) { m_paramName = name; }

    HRESULT Parse(CTagPtrArray* tags, CStreamHandler* source, int start, int end) override;
    /// Without an enclosing element: ParamName, then its values or data type and size.
    HRESULT WriteElement(CByteStream* out, bool wbxml, CXMLParser* parser,
                         const CProtocolMode* version = nullptr);

private:
    QString m_paramName;
};

} // namespace syncmodel
