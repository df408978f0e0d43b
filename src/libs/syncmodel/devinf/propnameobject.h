#pragma once

#include "syncmodel/devinf/capabilityentry.h"

#include "platform/export.h"

#include <memory>

namespace syncmodel {

/// A "PropName" of the flat DevInf 1.0 and 1.1 capabilities: its values, data type, size,
/// display name and parameters.
class KAVREL_EXPORT CPropNameObject : public CCapabilityEntry
{
public:
    CPropNameObject() { SetName(u"PropName"_qs); }

    const QString& GetPropName() const { return m_propName; }
    void SetPropName(const QString& name) { m_propName = name; }
    /// `CParamNameObject`s: null until made.
    CXMLObjectArray* GetParamNames() const { return m_paramNames.get(); }

    /// The range is the PropName's group: up to the next PropName or the group's end. Each
    /// ParamName takes the values, data type and size that follow it, up to the next ParamName;
    /// the property takes those before its first ParamName.
    HRESULT Parse(CTagPtrArray* tags, CStreamHandler* source, int start, int end) override;
    HRESULT WriteElement(CByteStream* out, bool wbxml, CXMLParser* parser,
                         const CProtocolMode* version = nullptr);

private:
    QString m_propName;
    std::unique_ptr<CXMLObjectArray> m_paramNames;
};

} // namespace syncmodel
