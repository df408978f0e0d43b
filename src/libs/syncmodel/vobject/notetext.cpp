/*
 * Splits a note at its first CR LF and keeps the separator apart, so that GetText returns the
 * parsed text unchanged.
 */
#include "syncmodel/vobject/notetext.h"

namespace syncmodel {

namespace {

const QString kLineEnd = u"\r\n"_qs;

} // namespace

CvNoteText::CvNoteText(const QString& text)
{
    const qsizetype end = text.indexOf(kLineEnd);
    if (end < 0) {
        m_title = text;
        return;
    }
    m_title = text.left(end);
    // Kept even when nothing follows, unlike in SetBody.
    m_separator = kLineEnd;
    m_body = text.mid(end + kLineEnd.size());
}

void CvNoteText::SetBody(const QString& body)
{
    m_body = body;
    m_separator = body.isEmpty() ? QString() : kLineEnd;
}

} // namespace syncmodel
