/*
 * Packs a title and a detail into one text of the form "title (detail)" and splits such a text
 * again, with a maximum length that applies when it is above 0.
 */
#include "sync/engines/phone/calendar/calendartext.h"

#include "sync/engines/phone/engine/texts.h"

namespace phoneengine {

void CCalendarText::Parse(const QString& text)
{
    if (text.isEmpty())
        return;
    m_text = text;
    if (!text.endsWith(u')'))
        return;
    int depth = 0;
    // Counting from the end finds the partner of the last bracket, so "Call (Bob (home))" gives
    // the detail "Bob (home)". Without a partner the whole text stays the title.
    for (qsizetype at = text.size() - 1; at >= 0; --at) {
        if (text[at] == u')') {
            ++depth;
        } else if (text[at] == u'(' && --depth == 0) {
            m_detail = text.mid(at + 1, text.size() - at - 2);
            QString before = text.left(at);
            while (before.endsWith(u' '))
                before.chop(1);
            m_text = before;
            return;
        }
    }
}

QString CCalendarText::Compose() const
{
    const int size = int(m_text.size());
    if (m_detail.isEmpty())
        return m_maximum <= 0 ? m_text : CutText(m_text, m_maximum);
    if (!m_text.isEmpty()) {
        if (m_maximum <= 0)
            return u"%1 (%2)"_qs.arg(m_text, m_detail);
        // The 3 stands for the space and both brackets. With a maximum of 20 and "Lunch", 12
        // characters remain for the detail; when none remain, the detail is dropped.
        if (m_maximum > size + 3)
            return u"%1 (%2)"_qs.arg(m_text, CutText(m_detail, m_maximum - (size + 3)));
        return CutText(m_text, m_maximum);
    }
    if (m_maximum <= 0)
        return u"(%1)"_qs.arg(m_detail);
    if (m_maximum <= 2)
        return {};
    return u"(%1)"_qs.arg(CutText(m_detail, m_maximum - 2));
}

bool CCalendarText::Fits() const
{
    if (m_maximum <= 0)
        return true;
    const qsizetype brackets = 2;
    // Measures the uncut form of Compose, so false means that Compose would lose characters.
    const qsizetype whole = m_detail.isEmpty() ? m_text.size()
                            : m_text.isEmpty() ? m_detail.size() + brackets
                                               : m_text.size() + 1 + m_detail.size() + brackets;
    return whole <= m_maximum;
}

} // namespace phoneengine
