#pragma once

#include <QDate>

/// Steps through the weekdays, 1 (Monday) to 7 (Sunday) and round again, counting the laps.
class CWeekdayCycler
{
public:
    explicit CWeekdayCycler(int startDay)
        : m_start(startDay)
        , m_current(startDay)
    {}

    int current() const { return m_current; }
    int laps() const { return m_laps; }
    void next()
    {
        m_current = m_current == 7 ? 1 : m_current + 1;
        if (m_current == m_start)
            ++m_laps;
    }

    /// The number of weeks, rounded up, that cover the days from `a` to `b`, both included.
    static int weeksSpanned(QDate a, QDate b)
    {
        const qint64 days = std::abs(a.daysTo(b)) + 1;
        return int(days / 7 + (days % 7 != 0 ? 1 : 0));
    }

private:
    int m_start;
    int m_current;
    int m_laps = 1;
};
