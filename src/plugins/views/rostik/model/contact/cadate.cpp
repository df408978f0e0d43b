/*
 * Wraps the phone's date record and converts it on demand; nothing converted is cached.
 * toVariantTime and toString both go through toDateTime, so an empty or impossible date reaches
 * them as an invalid moment, which they turn into 0 and an empty string.
 */
#include "rostik/model/contact/cadate.h"

#include "platform/regional.h"

#include <QLocale>

namespace {

constexpr double kSecondsPerDay = 86400.0;
const QDate kVariantEpoch(1899, 12, 30);

} // namespace

CCaDate::CCaDate(const QDate& date)
{
    if (!date.isValid())
        return;
    m_record.year = std::uint16_t(date.year());
    m_record.month = std::uint8_t(date.month());
    m_record.day = std::uint8_t(date.day());
}

bool CCaDate::isEmpty() const
{
    // A record with just a reserved word set is not empty, yet its zero date still makes
    // toDateTime invalid.
    const auto& r = m_record;
    return r.year == 0 && r.month == 0 && r.day == 0 && r.hour == 0 && r.minute == 0
           && r.second == 0 && r.reserved1 == 0 && r.reserved2 == 0;
}

double CCaDate::toVariantTime() const
{
    const QDateTime moment = toDateTime();
    if (!moment.isValid())
        return 0;
    // 1 January 1900, 18:00 is 2 days and 0.75 of a day, so 2.75.
    const double days = double(kVariantEpoch.daysTo(moment.date()));
    const double fraction = moment.time().msecsSinceStartOfDay() / 1000.0 / kSecondsPerDay;
    // Before the epoch the whole days count back and the time of day still counts forward, so
    // 29 December 1899, 06:00 is -1.25.
    return days < 0 ? days - fraction : days + fraction;
}

QDateTime CCaDate::toDateTime() const
{
    if (isEmpty())
        return {};
    return QDateTime(QDate(m_record.year, m_record.month, m_record.day),
                     QTime(m_record.hour, m_record.minute, m_record.second), Qt::LocalTime);
}

QString CCaDate::toString() const
{
    const QDateTime moment = toDateTime();
    if (!moment.isValid())
        return {};
    // The time of day is left out.
    return QLocale().toString(moment.date(), platform::regional::shortDateFormat());
}
