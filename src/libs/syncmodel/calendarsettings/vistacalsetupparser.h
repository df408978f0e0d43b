#pragma once

#include "syncmodel/xml/xmlparser.h"
#include "syncmodel/xmlobjects/xmlobject.h"

#include "platform/export.h"

namespace syncmodel {

/// The reader of Windows Calendar's "Settings.xml": one `CVistaCalSetupObject` per "VCalendar"
/// element into the caller's array, once the document element has closed.
class KAVREL_EXPORT CVistaCalSetupParser : public CXMLParser
{
public:
    explicit CVistaCalSetupParser(CStreamHandler* source);

    /// The caller's array, which receives and owns the calendars.
    void SetObjectList(CXMLObjectArray* objects) { m_objects = objects; }

    HRESULT TokenToName(std::uint8_t token, QString* name, std::int32_t codePage) override;
    HRESULT BuildObjects() override;
    /// The file is text XML only.
    HRESULT CheckRoot(std::uint8_t token) override;

private:
    CXMLObjectArray* m_objects = nullptr;
};

} // namespace syncmodel
