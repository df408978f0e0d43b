/*
 * Splits a structured value into a fixed number of components and joins them again. Parse and Join
 * share the keepEmpty setting, which decides whether an empty piece counts as present and whether
 * Join may write a blank for it.
 */
#include "syncmodel/vobject/compoundvalue.h"

#include "syncmodel/text/textconversion.h"
#include "syncmodel/vobject/valuetext.h"

#include <algorithm>

namespace syncmodel {

CvCompoundValue::CvCompoundValue(int count, bool keepEmpty, const QString* text)
    : m_count(std::clamp(count, 0, kMaxComponents))
    , m_keepEmpty(keepEmpty)
{
    if (text)
        Parse(*text);
}

bool CvCompoundValue::Parse(const QString& text)
{
    // An empty text makes every component present and empty, even without keepEmpty; the loop
    // below would mark them absent.
    if (text.isEmpty()) {
        for (int i = 0; i < m_count; ++i)
            m_components[std::size_t(i)] = {true, {}};
        return m_count > 0;
    }
    qsizetype at = 0;
    bool any = false;
    // Pieces beyond the count are dropped: with a count of 2, "a;b;c" gives "a" and "b".
    // Components that the text does not reach are treated as empty pieces.
    for (int i = 0; i < m_count; ++i) {
        QString piece;
        bool escaped = false;
        while (at < text.size()) {
            const QChar c = text.at(at++);
            if (!escaped && c == u';')
                break;
            // A backslash escapes only the next character, so "a\;b" stays one piece, while in
            // "a\\;b" the second backslash is itself escaped and the semicolon separates.
            escaped = !escaped && c == u'\\';
            piece += c;
        }
        RemoveBackslashEscapes(piece);
        Component& component = m_components[std::size_t(i)];
        component.present = !piece.isEmpty() || m_keepEmpty;
        // A lone blank is the placeholder that Join writes. Presence is decided before it is
        // cleared, so the component stays present with empty text.
        if (component.present && !m_keepEmpty && piece == u" ")
            piece.clear();
        component.text = piece;
        any = any || component.present;
    }
    return any;
}

bool CvCompoundValue::Join(QString& out, bool placeholder) const
{
    out.clear();
    QString pending;
    bool any = false;
    for (int i = 0; i < m_count; ++i) {
        // The separator comes before the presence check, so absent components keep their position:
        // "a" alone among three gives "a;;".
        if (i > 0)
            pending += u';';
        const Component& component = m_components[std::size_t(i)];
        if (!component.present)
            continue;
        if (!component.text.isEmpty()) {
            QString text = component.text;
            EscapeText(text, u';');
            pending += text;
            any = true;
        } else if (placeholder && !m_keepEmpty) {
            pending += u' ';
        }
    }
    if (any)
        out = pending;
    return any;
}

void CvCompoundValue::SetComponent(int index, const QString& text)
{
    if (index < 0 || index >= m_count)
        return;
    m_components[std::size_t(index)] = {true, text};
}

bool CvCompoundValue::GetComponent(int index, QString& text) const
{
    if (!IsPresent(index))
        return false;
    text = m_components[std::size_t(index)].text;
    return true;
}

bool CvCompoundValue::IsPresent(int index) const
{
    return index >= 0 && index < m_count && m_components[std::size_t(index)].present;
}

} // namespace syncmodel
