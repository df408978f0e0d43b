#pragma once

#include "syncmodel/xmlobjects/xmlobject.h"

#include "platform/export.h"

namespace syncmodel {

/// One calendar of Windows Calendar's settings file. Only read, never written.
class KAVREL_EXPORT CVistaCalSetupObject : public CXMLObject
{
public:
    CVistaCalSetupObject() { SetName(u"Vista Calendar Setup Object"_qs); }

    const QString& GetCalendarName() const { return m_name; }
    /// Not empty for a calendar subscribed from elsewhere.
    const QString& GetSubscribeGUID() const { return m_subscribeGuid; }
    bool IsEnabled() const { return m_enabled; }

    /// 1 when read; E_FAIL without the VCalendar tags.
    HRESULT Parse(CTagPtrArray* tags, CStreamHandler* source, int start, int end) override;
    /// −1: a calendar is not written.
    int Write(bool wbxml, CXMLParser* parser, const CProtocolMode* version) override;
    /// E_NOTIMPL.
    HRESULT WriteContent(CByteStream* out, bool wbxml, CXMLParser* parser,
                         const CProtocolMode* version) override;

private:
    QString m_name;
    QString m_subscribeGuid;
    bool m_enabled = false;
};

} // namespace syncmodel
