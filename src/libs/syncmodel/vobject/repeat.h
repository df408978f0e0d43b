#pragma once

#include "syncmodel/datetime/datetime.h"
#include "syncmodel/vobject/object.h"

#include "platform/export.h"

#include <QString>
#include <QStringList>

#include <array>
#include <cstdint>
#include <functional>
#include <vector>

namespace syncmodel {

/// A vCalendar 1.0 repeat rule (RRULE) with its exception dates (EXDATE).
class KAVREL_EXPORT CvRepeat : public CObject
{
public:
    enum Frequency : std::int16_t {
        kNone = 0,
        kDaily = 1,
        kWeekly = 2,
        kMonthlyByPosition = 3,
        kMonthlyByDay = 4,
        kYearlyByMonth = 5,
        kYearlyByDay = 6,
    };
    static constexpr int kWeekSlots = 10;
    /// Longest end date text kept.
    static constexpr int kEndDateLength = 17;
    /// The most occurrences that one series gives.
    static constexpr qsizetype kMostOccurrences = 10000;

    /// What a monthly or yearly rule does on a day that the month lacks (the 31st in April, 29
    /// February in other years): vCalendar and iCalendar rules leave it out; a phone's own rules
    /// take the month's last day instead, and come back to the day in the months that have it.
    enum class MissingDay : std::uint8_t {
        Skipped,
        LastOfMonth,
    };

    CvRepeat() = default;

    /// Adds the rule's words to what is there; an unknown frequency leaves the rule empty.
    void Parse(const QString& rule);
    /// Adds the ";"-separated dates.
    void SetExceptionDates(const QString& text);
    /// Nothing for no frequency or an interval below 1. With `toLocalDate` the end and exception
    /// dates become local dates at 00:00:00.
    void Format(QString& rule, QString* exceptions, bool toLocalDate) const;
    /// The last occurrence's date, the end date, or "45001231T235959" for no end.
    QString GetEndDate(const QString& start) const;
    /// The starts of the occurrences of a series starting at `start` that lie in the window
    /// [`windowStart`, `windowEnd`), in order, as local date-times on the start's time of day.
    /// The count and the end date end the series; the exception dates are left out, though they
    /// count towards the count. At most `kMostOccurrences`.
    QStringList Occurrences(const QString& start, const QString& windowStart,
                            const QString& windowEnd) const;
    /// The marks follow a start moved one day earlier or later.
    void ShiftBackOneDay(const QString& reference, bool moveEnd);
    void ShiftForwardOneDay(const QString& reference, bool moveEnd);
    /// The marks follow a start that lies on the day after or before that of `from` at `to`, on
    /// the clock where the days are counted afterwards; nothing for one day or an invalid date.
    void FollowStartDay(const CDateTime& from, const CDateTime& to);

    std::int16_t frequency = kNone;
    std::int32_t interval = 0;
    /// [week slot][weekday, Sunday first]; slots 5–9 count weeks from the month's end.
    std::array<std::array<std::uint8_t, 7>, kWeekSlots> weekdays{};
    std::array<std::uint8_t, 31> monthDays{};
    std::array<std::uint8_t, 31> monthDaysFromEnd{};
    std::array<std::uint8_t, 12> months{};
    /// 0: for ever.
    std::int32_t count = 0;
    QString endDate;
    QStringList exceptionDates;
    /// Not part of the rule's text: a rule read from text leaves the missing days out.
    MissingDay missingDay = MissingDay::Skipped;

private:
    /// Where the occurrences end: after the end date's day, or after its time when it has one.
    struct OccurrenceEnd
    {
        CDateTime last;
        bool wholeDay = false;

        bool passedBy(const CDateTime& day, const CDateTime& at) const;
    };

    OccurrenceEnd occurrenceEnd() const;
    /// The exception dates as local days, "%Y%m%d".
    QStringList excludedDays() const;
    /// The days after the start's weekday that a weekly rule marks.
    std::vector<int> weekOffsets(const CDateTime& first) const;
    /// The days of the month that a monthly rule marks, in order; 0 for a day the month lacks.
    std::vector<int> monthDaysOf(int year, int month, const CDateTime& first) const;
    /// `visit` gets each day that the rule marks from `first` on, in order, until it answers
    /// false or the last usable day is passed. With `skipTo`, and without a count, which needs
    /// every occurrence from the first, the walk begins at the period that holds `skipTo`.
    void forEachDay(const CDateTime& first, const std::function<bool(const CDateTime& day)>& visit,
                    const CDateTime& skipTo = {}) const;
    /// The day of the month that a marked day gives, 0 when it gives none.
    int markedDay(int year, int month, int day) const;
    void readNumberWord(const QString& word, int& slot);
    void setEndDate(const QString& text);
    void shiftOneDay(const CDateTime& reference, bool moveEnd, bool earlier);
    void shiftMonthDays(const CDateTime& date, bool earlier);
    void shiftMonths(const CDateTime& date, bool earlier);
};

/// A rule's text with its marks following a start that lies on another day at `to` than at
/// `from`, as `CvRepeat::FollowStartDay` moves them; written anew in the rule's own form.
KAVREL_EXPORT QString RuleFollowingStartDay(const QString& rule, const CDateTime& from,
                                            const CDateTime& to);

/// The occurrence on the local clock that an exception of a series names, where a phone repeats
/// the series at its `start`'s time of day on that clock: the summer time of the series' own
/// zone, begun or ended on other days than the local clock's, moves an occurrence of that zone
/// by up to two hours, so an exception that close to a day's occurrence on the local clock names
/// that one. Any other exception, and one that is not valid, is given back as it is.
KAVREL_EXPORT CDateTime OccurrenceNamedBy(const CDateTime& exception, const CDateTime& start);

} // namespace syncmodel
