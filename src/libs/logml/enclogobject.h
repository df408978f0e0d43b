#pragma once

#include "platform/export.h"
#include "syncmodel/xmlobjects/xmlobject.h"

namespace logml {

/// The one element of a log file, `EncLogML`: the whole LogML document, kept here in the clear
/// and stored through the sync family's byte transform.
class KAVREL_EXPORT CEncLogObject : public syncmodel::CXMLObject
{
public:
    CEncLogObject() = default;

    /// The element as WBXML, kept as the object's output: the number of bytes.
    int Encode(bool binary, syncmodel::CXMLParser* parser);
    /// The document restored from the first `EncLogML` element of the tags [start, end]: 0, or
    /// E_FAIL without one, leaving the data as it was.
    syncmodel::HRESULT Parse(syncmodel::CTagPtrArray* tags, syncmodel::CStreamHandler* source,
                             int start, int end) override;

    syncmodel::CByteStream m_data;
};

} // namespace logml
