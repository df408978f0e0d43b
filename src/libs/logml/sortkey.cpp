// The sort key of a record's element: data type, then the record's date as stored (the compact
// vObject form, which sorts as text), then its name.

#include "logml/logobject.h"
#include "logml/logrecord.h"

#include "syncmodel/vobject/data.h"
#include "syncmodel/vobject/entry.h"
#include "syncmodel/vobject/property.h"

namespace logml {
namespace {

using namespace syncmodel;

constexpr qsizetype kShortNameLength = 32;

struct KeyParts
{
    QString name;
    QString date;
};

void readCalendarProperty(const QString& property, const QString& value, KeyParts& parts,
                          bool isTodo)
{
    if (property == u"SUBJECT" && parts.name.isEmpty())
        parts.name = value.left(kShortNameLength);
    else if (property == u"SUMMARY")
        parts.name = value.left(kShortNameLength);
    else if (property == u"DTSTART" && (!isTodo || parts.date.isEmpty()))
        parts.date = value;
    else if (property == u"DUE" && isTodo)
        parts.date = value;
}

std::int16_t bookmarkKind(const QString& value, std::int16_t kind)
{
    if (value == u"BOOKMARK")
        return 0;
    if (value == u"FOLDER")
        return 1;
    if (value == u"RSS_FEED")
        return 2;
    if (value == u"RSS_FOLDER")
        return 3;
    return kind;
}

QString keyText(const KeyParts& parts, const QString& title)
{
    if (parts.name.isEmpty() && parts.date.isEmpty())
        return title;
    if (parts.date.isEmpty())
        return parts.name;
    if (parts.name.isEmpty())
        return parts.date;
    return parts.date + u" : "_qs + parts.name;
}

} // namespace

int CLogObject::ComputeSortKey(std::int32_t dataType)
{
    if (dataType == kDataBookmark) {
        m_bSortKeyValid = false;
        m_strSortKey.clear();
    } else if (m_bSortKeyValid) {
        return 0;
    }
    KeyParts parts;
    const std::unique_ptr<CEntry> entry = ReadLogRecord(m_strText1, dataType);
    const CvData* data = entry ? entry->GetData() : nullptr;
    for (int index = 0; data && index < data->GetCount(); ++index) {
        const QString& property = data->GetAt(index)->GetName();
        const QString& value = data->GetAt(index)->GetValue();
        switch (dataType) {
        case kDataContact:
            if (property == u"N")
                parts.name = value;
            break;
        case kDataBookmark:
            if (property == u"TITLE")
                parts.name = value;
            else if (property == u"X-VOSSA-TYPE")
                m_nBookmarkKind = bookmarkKind(value, m_nBookmarkKind);
            break;
        case kDataEmail:
            if (property == u"DATE")
                parts.date = value;
            break;
        case kDataNote:
            if (property == u"SUBJECT")
                parts.name = value;
            break;
        default:
            readCalendarProperty(property, value, parts, dataType == kDataTodo);
        }
    }
    const QString type = QString::number(std::uint32_t(dataType), 16).rightJustified(8, u'0');
    m_strSortKey = (type + u" : "_qs + keyText(parts, m_strTitle)).toUpper();
    m_bSortKeyValid = true;
    return 0;
}

} // namespace logml
