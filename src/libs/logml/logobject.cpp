/*
 * Orders log elements by sort key, and swaps CDATA marks for an escaped form and back so that a
 * text holding them can itself be framed as CDATA.
 */
#include "logml/logobject.h"

namespace logml {
namespace {

const QString kCDataOpen = u"<![CDATA["_qs;
const QString kCDataClose = u"]]>"_qs;
const QString kEscapedOpen = u"<!{CDATA{"_qs;
const QString kEscapedClose = u"}}>"_qs;

} // namespace

void UnescapeLogCData(QString& text)
{
    text.replace(kEscapedOpen, kCDataOpen).replace(kEscapedClose, kCDataClose);
}

int CLogObject::CompareSortKey(const CLogObject& other) const
{
    if (m_bSortKeyValid && other.m_bSortKeyValid) {
        const int order = other.m_strSortKey.compare(m_strSortKey, Qt::CaseSensitive);
        // The other key is the left side: "A" here against "B" in `other` gives 1.
        return order < 0 ? -1 : order > 0 ? 1 : 0;
    }
    if (other.m_bSortKeyValid)
        return -1;
    return m_bSortKeyValid ? 1 : 0;
}

void CLogObject::UnescapeCData()
{
    UnescapeLogCData(m_strTitle);
    UnescapeLogCData(m_strText1);
    UnescapeLogCData(m_strText2);
}

QString WrapLogCData(const QString& text)
{
    if (text.isEmpty())
        return {};
    QString escaped = text;
    // "a]]>b" becomes "a}}>b", so the section ends at the final mark.
    escaped.replace(kCDataOpen, kEscapedOpen).replace(kCDataClose, kEscapedClose);
    return kCDataOpen + escaped + kCDataClose;
}

} // namespace logml
