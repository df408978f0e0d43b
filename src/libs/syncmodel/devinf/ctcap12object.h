#pragma once

#include "syncmodel/devinf/rxtxobject.h"

#include "platform/export.h"

#include <memory>

namespace syncmodel {

/// A DevInf 1.2 "CTCap" inside a data store: content type, version, field-level flag and the
/// properties.
class KAVREL_EXPORT CCTCap12Object : public CRXTXObject
{
public:
    CCTCap12Object()
        : CRXTXObject(u"CTCap"_qs)
    {}

    bool GetFieldLevel() const { return m_fieldLevel; }
    void SetFieldLevel(bool on) { m_fieldLevel = on; }
    /// `CPropertyObject`s: null until made.
    CXMLObjectArray* GetProperties() const { return m_properties.get(); }
    int CreateProperties();

    HRESULT Parse(CTagPtrArray* tags, CStreamHandler* source, int start, int end) override;
    /// DevInf 1.2 only: E_FAIL for another version.
    HRESULT WriteElement(CByteStream* out, bool wbxml, CXMLParser* parser,
                         const CProtocolMode* version);

private:
    bool m_fieldLevel = false;
    std::unique_ptr<CXMLObjectArray> m_properties;
};

} // namespace syncmodel
