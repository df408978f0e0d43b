/*
 * Scans arbitrary bytes as calendar settings and touches the name of each object that lands in the
 * list.
 */
#include "syncmodel/calendarsettings/vistacalsetupobject.h"
#include "syncmodel/calendarsettings/vistacalsetupparser.h"
#include "syncmodel/xml/streamhandler.h"

using namespace syncmodel;

/// Any bytes read as Windows Calendar's settings file.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    CStreamHandler stream{CByteStream(data, int(size))};
    CXMLObjectArray calendars;
    CVistaCalSetupParser parser(&stream);
    parser.SetObjectList(&calendars);
    parser.ParseStream(false, false, false);
    for (const auto& object : calendars) {
        // The cast is unchecked, so it relies on the parser putting nothing but
        // CVistaCalSetupObject in this list.
        const auto* calendar = static_cast<const CVistaCalSetupObject*>(object.get());
        (void)calendar->GetCalendarName().size();
    }
    return 0;
}
