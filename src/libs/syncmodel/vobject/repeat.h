#pragma once

#include "syncmodel/vobject/object.h"

#include "platform/export.h"

#include <QString>
#include <QStringList>

#include <array>
#include <cstdint>

namespace syncmodel {

class CDateTime;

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
    /// The marks follow a start moved one day earlier or later.
    void ShiftBackOneDay(const QString& reference, bool moveEnd);
    void ShiftForwardOneDay(const QString& reference, bool moveEnd);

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

private:
    void readNumberWord(const QString& word, int& slot);
    void setEndDate(const QString& text);
    void shiftOneDay(const QString& reference, bool moveEnd, bool earlier);
    void shiftMonthDays(const CDateTime& date, bool earlier);
    void shiftMonths(const CDateTime& date, bool earlier);
};

} // namespace syncmodel
