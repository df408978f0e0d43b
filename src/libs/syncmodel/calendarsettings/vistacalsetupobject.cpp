/*
 * Fills one calendar from the tokens between two indexes of a parsed settings document. Parse
 * first makes sure the VCalendar tags are there, then copies the three values it knows; writing is
 * refused.
 */
#include "syncmodel/calendarsettings/vistacalsetupobject.h"

#include "syncmodel/bytes/bytestream.h"
#include "syncmodel/xml/tagptrarray.h"

namespace syncmodel {

namespace {

// Leaves the field untouched when the tag is missing or its text cannot be read.
void readValue(CTagPtrArray* tags, CStreamHandler* source, const QString& name, int start, int end,
               QString& field)
{
    const int index = tags->FindTag(name, 0, start, end);
    QString text;
    if (index >= 0 && succeeded(tags->GetContentText(index, source, &text, kUtf8CodePage)))
        field = text;
}

} // namespace

HRESULT CVistaCalSetupObject::Parse(CTagPtrArray* tags, CStreamHandler* source, int start, int end)
{
    if (!tags || !source || tags->FindTag(u"VCalendar"_qs, 0, start, end) < 0
        || tags->FindTag(u"VCalendar"_qs, 1, start, end) < 0)
        return E_FAIL;
    readValue(tags, source, u"Name"_qs, start, end, m_name);
    readValue(tags, source, u"SubscribeGUID"_qs, start, end, m_subscribeGuid);
    QString enabled;
    readValue(tags, source, u"Enabled"_qs, start, end, enabled);
    // The text stays null unless readValue stored one, and the flag then keeps its value. Case and
    // outer blanks don't matter: " true " enables, "1" disables.
    if (!enabled.isNull())
        m_enabled = enabled.trimmed().toUpper() == u"TRUE";
    return S_FALSE;
}

int CVistaCalSetupObject::Write(bool, CXMLParser*, const CProtocolMode*)
{
    ClearOutput();
    return -1;
}

HRESULT CVistaCalSetupObject::WriteContent(CByteStream*, bool, CXMLParser*, const CProtocolMode*)
{
    return E_NOTIMPL;
}

} // namespace syncmodel
