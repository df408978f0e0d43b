#pragma once

#include "syncmodel/xmlobjects/xmlobject.h"

#include "platform/export.h"

#include <memory>

namespace syncmodel {

/// One content type of a flat DevInf 1.0 or 1.1 "CTCap" with its property names.
class KAVREL_EXPORT CCTTypeObject : public CXMLObject
{
public:
    CCTTypeObject() { SetName(u"CTType"_qs); }

    const QString& GetCTType() const { return m_ctType; }
    void SetCTType(const QString& type) { m_ctType = type; }
    /// `CPropNameObject`s: null until made.
    CXMLObjectArray* GetPropNames() const { return m_propNames.get(); }

    /// The range is the content type's group: up to the next CTType or the CTCap's end.
    HRESULT Parse(CTagPtrArray* tags, CStreamHandler* source, int start, int end) override;
    HRESULT WriteElement(CByteStream* out, bool wbxml, CXMLParser* parser,
                         const CProtocolMode* version = nullptr);

private:
    QString m_ctType;
    std::unique_ptr<CXMLObjectArray> m_propNames;
};

} // namespace syncmodel
