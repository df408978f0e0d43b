/*
 * Reads the regional formats once into a single object and derives the shorter ones on each call,
 * by cutting a field out of the stored text together with the separator in front of it.
 */
#include "corbane/services/systemdatetime.h"

#include "platform/regional.h"

#include <QStringList>

std::unique_ptr<CSystemDateTime> CSystemDateTime::pinstance;

namespace {

/// Removes the first of the field's spellings that follows a separator, with that separator.
QString without(QString format, const QString& separator, const QStringList& spellings)
{
    // The longer spelling has to come first: trying "s" before "ss" would turn "HH:mm:ss" into
    // "HH:mms".
    for (const QString& spelling : spellings) {
        if (format.contains(separator + spelling))
            return format.remove(separator + spelling, Qt::CaseInsensitive);
    }
    return format;
}

// With an empty separator, `without` would cut out the bare field wherever it stands and leave the
// text before it.
QString nonEmpty(const QString& separator, QChar fallback)
{
    return separator.isEmpty() ? QString(fallback) : separator;
}

} // namespace

CSystemDateTime::CSystemDateTime()
    : m_timeFormat(platform::regional::longTimeFormat())
    , m_longDateFormat(platform::regional::longDateFormat())
    , m_shortDateFormat(platform::regional::shortDateFormat())
    , m_timeSeparator(nonEmpty(platform::regional::timeSeparator(), u':'))
    , m_dateSeparator(nonEmpty(platform::regional::dateSeparator(), u'/'))
{}

CSystemDateTime* CSystemDateTime::Instance()
{
    if (!pinstance)
        pinstance.reset(new CSystemDateTime);
    return pinstance.get();
}

void CSystemDateTime::destroyInstance()
{
    pinstance.reset();
}

QString CSystemDateTime::getTimeFormat(bool withSeconds) const
{
    return withSeconds ? m_timeFormat : without(m_timeFormat, m_timeSeparator, {"ss", "s"});
}

QString CSystemDateTime::getShortDateFormat(bool withYear) const
{
    return withYear ? m_shortDateFormat
                    : without(m_shortDateFormat, m_dateSeparator, {"yyyy", "yy"});
}
