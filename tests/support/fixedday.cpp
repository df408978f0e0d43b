/*
 * Moves the programs' clock forward to the coming noon by starting a faked clock at real time and
 * then setting its offset.
 */
#include "support/fixedday.h"

#include "support/fakedclock.h"

#include <QDateTime>
#include <QTime>

#include <gtest/gtest.h>

namespace support {
namespace {

QDateTime firstNoonAfter(const QDateTime& time)
{
    const QDateTime noon(time.date(), QTime(12, 0));
    // At 09:30 this is noon of the same day, 9000 seconds ahead; at exactly 12:00 it is the next
    // day's.
    return noon > time ? noon : QDateTime(time.date().addDays(1), QTime(12, 0));
}

} // namespace

FixedDay::FixedDay()
    : m_day(QDate::currentDate())
    , m_clock(std::make_unique<FakedClock>(QStringLiteral("+0")))
{
    // Without a clock the day stays the real one from the initialiser list.
    if (!m_clock->running()) {
        ADD_FAILURE() << "faketime does not run: packages.txt lists it\n"
                      << m_clock->errors().constData();
        return;
    }
    const QDateTime noon = firstNoonAfter(m_clock->startedAt());
    m_clock->setOffset(m_clock->startedAt().secsTo(noon));
    m_day = noon.date();
}

FixedDay::~FixedDay() = default;

} // namespace support
