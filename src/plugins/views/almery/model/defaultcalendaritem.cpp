/*
 * Keeps an entry's uid as its own copy of the bytes, derives the lookup key and builds the tool
 * tip. The choice between uid and item number as the key is one atomic flag for all items of the
 * process, so keys made before a switch should not be compared with keys made after it. The tool
 * tip is put together by category and cut to a fixed length at the end.
 */
#include "almery/model/defaultcalendaritem.h"

#include "corbane/services/systemdatetime.h"

#include <QGuiApplication>

#include <atomic>
#include <cstring>

namespace {

constexpr qsizetype kMaxToolTipLength = 100;

std::atomic<bool> useUidKeys{true};

bool registerType()
{
    qRegisterMetaType<CDefaultCalendarItem>("CDefaultCalendarItem");
    return true;
}

bool isRightToLeft()
{
    return QGuiApplication::layoutDirection() == Qt::RightToLeft;
}

} // namespace

CDefaultCalendarItem::CDefaultCalendarItem()
{
    // The local static runs the registration once, when the first item is built, even if several
    // threads build items at the same time.
    static const bool registered = registerType();
    Q_UNUSED(registered);
}

void CDefaultCalendarItem::setUid(int length, const uchar* bytes)
{
    m_uid.clear();
    if (length > 0 && bytes)
        m_uid = QByteArray(reinterpret_cast<const char*>(bytes), length);
}

int CDefaultCalendarItem::copyUid(uchar** out) const
{
    if (m_uid.isEmpty()) {
        *out = nullptr;
        return 0;
    }
    *out = new uchar[std::size_t(m_uid.size())];
    std::memcpy(*out, m_uid.constData(), std::size_t(m_uid.size()));
    return int(m_uid.size());
}

bool CDefaultCalendarItem::hasSameUid(const CDefaultCalendarItem& other) const
{
    return !m_uid.isEmpty() && m_uid == other.m_uid;
}

QString CDefaultCalendarItem::key() const
{
    // With uid keys on, an item without a uid has an empty key, so such items cannot be told apart
    // by it.
    return uidKeys() ? uidHex() : QString::number(m_itemNumber);
}

void CDefaultCalendarItem::setUidKeys(bool on)
{
    useUidKeys = on;
}

bool CDefaultCalendarItem::uidKeys()
{
    return useUidKeys;
}

QString CDefaultCalendarItem::toolTipText() const
{
    const CSystemDateTime* formats = CSystemDateTime::Instance();
    const QString dateFormat = formats->getShortDateFormat(false);
    const QString timeFormat = formats->getTimeFormat(false);
    const QString dateTimeFormat = dateFormat + u' ' + timeFormat;

    QString text;
    switch (m_category) {
    case BirthdayCategory: {
        text = m_subject;
        bool isYear = false;
        const int year = m_description.trimmed().toInt(&isYear);
        // A description of 1980 and an occurrence in 2024 add 44 to the subject; without a number
        // or an occurrence the subject stands alone.
        if (isYear && m_occurrence.isValid())
            text += u' ' + QString::number(m_occurrence.date().year() - year);
        break;
    }
    case MemoCategory: {
        // The end is exclusive: a memo from 3 May 00:00 to 6 May 00:00 is shown as 3 to 5 May, and
        // one that ends on 4 May 00:00 gives its subject alone.
        const bool oneDay = m_start.date() == m_end.date()
                            || (m_end == m_start.addDays(1) && m_start.time() == QTime(0, 0));
        text = oneDay ? m_subject
                      : m_start.toString(dateFormat) + u'-' + m_end.addDays(-1).toString(dateFormat)
                            + u' ' + m_subject;
        break;
    }
    case ReminderCategory:
        text = m_start.toString(timeFormat) + u' ' + m_subject;
        break;
    default: {
        QString from;
        QString to;
        if (m_start.date() == m_end.date()) {
            from = m_start.toString(timeFormat);
            to = m_end.toString(timeFormat);
        } else if (!m_recurring || !m_occurrence.isValid()) {
            from = m_start.toString(dateTimeFormat);
            to = m_end.toString(dateTimeFormat);
        } else {
            // The stored start need not be that of this occurrence, so the dates come from the
            // occurrence and the end is reached by adding the entry's length.
            from = m_occurrence.toString(dateTimeFormat);
            to = m_occurrence.addSecs(durationSecs()).toString(dateTimeFormat);
        }
        text = from + u'-' + to;
        if (!m_subject.isEmpty())
            text = isRightToLeft() ? m_subject + u' ' + text : text + u' ' + m_subject;
        if (!m_location.isEmpty())
            text = isRightToLeft() ? u'(' + m_location + QStringLiteral(") ") + text
                                   : text + QStringLiteral(" (") + m_location + u')';
        break;
    }
    }
    // The result has at most 103 characters, the three dots included.
    if (text.size() > kMaxToolTipLength)
        text = text.left(kMaxToolTipLength) + QStringLiteral("...");
    return text;
}
