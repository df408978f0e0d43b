/*
 * Turns the tokens of a settings document into calendar objects, which the caller's array then
 * owns. BuildObjects scans the token array from front to back and lets each object parse its own
 * span; without an array it does nothing and still answers S_OK.
 */
#include "syncmodel/calendarsettings/vistacalsetupparser.h"

#include "syncmodel/calendarsettings/vistacalsetupobject.h"
#include "syncmodel/xml/tag.h"

namespace syncmodel {

CVistaCalSetupParser::CVistaCalSetupParser(CStreamHandler* source)
{
    SetStreamHandler(source);
    SetRootName(u"CalendarSettings"_qs);
    SetCodePage(0);
}

HRESULT CVistaCalSetupParser::TokenToName(std::uint8_t, QString*, std::int32_t)
{
    return E_NOTIMPL;
}

HRESULT CVistaCalSetupParser::CheckRoot(std::uint8_t)
{
    return E_FAIL;
}

HRESULT CVistaCalSetupParser::BuildObjects()
{
    CTagPtrArray& tags = GetTokens();
    for (int i = 0; m_objects && i < tags.GetSize();) {
        const CTag* tag = tags.GetAt(i);
        const bool calendar = tag->GetText() == u"<VCalendar>" && tag->GetAttributes().isEmpty();
        if (!calendar) {
            ++i;
            continue;
        }
        const int end = tag->GetMatchIndex();
        auto object = std::make_unique<CVistaCalSetupObject>();
        if (succeeded(object->Parse(&tags, GetStreamHandler(), i, end))) {
            object->SetName(tag->GetName());
            object->SetType(kXmlElement);
            object->SetFlags(0);
            m_objects->Add(std::move(object));
        }
        // Resuming behind the matching tag skips everything inside the calendar: from 4 with a
        // match at 9, the scan goes on at 10. A match that is not ahead advances by one token, so
        // the loop ends.
        i = end > i ? end + 1 : i + 1;
    }
    return S_OK;
}

} // namespace syncmodel
