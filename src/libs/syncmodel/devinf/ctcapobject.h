#pragma once

#include "syncmodel/xmlobjects/xmlobject.h"

#include "platform/export.h"

#include <memory>

namespace syncmodel {

/// A flat DevInf 1.0 or 1.1 "CTCap" at device level: its content types.
class KAVREL_EXPORT CCTCapObject : public CXMLObject
{
public:
    CCTCapObject() { SetName(u"CTCap"_qs); }

    /// `CCTTypeObject`s: null until made.
    CXMLObjectArray* GetCTTypes() const { return m_ctTypes.get(); }

    HRESULT Parse(CTagPtrArray* tags, CStreamHandler* source, int start, int end) override;
    HRESULT WriteElement(CByteStream* out, bool wbxml, CXMLParser* parser,
                         const CProtocolMode* version = nullptr);

private:
    std::unique_ptr<CXMLObjectArray> m_ctTypes;
};

} // namespace syncmodel
