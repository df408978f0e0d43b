#pragma once

// Outlook's recurrence structure of a calendar item or a to-do, read and written byte for byte,
// with the minute dates it counts in, the occurrence count of a rule, and its list of changed
// occurrences.

#include "repeatexception.h"

#include "syncmodel/datetime/datetime.h"
#include "syncmodel/results.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <array>
#include <cstdint>
#include <optional>
#include <vector>

namespace syncmodel {
class CvRepeat;
}

namespace outlook {

using syncmodel::CDateTime;
using syncmodel::HRESULT;

class COutlookTimeZoneWrapper;

/// Dates in ascending order.
class CDateTimeArray : public std::vector<CDateTime>
{
public:
    /// Before the first later date, or at an equal one when `duplicates`; otherwise an equal
    /// date is not added again and its index is answered.
    int InsertSorted(const CDateTime& date, bool duplicates);
};

inline constexpr std::uint16_t kRecurrenceVersion = 0x3004;
inline constexpr std::uint32_t kAppointmentVersion2 = 0x3006;
/// From this version on the structure has its extended part, and from the next the pair that
/// each record carries there.
inline constexpr std::uint32_t kExtendedVersion2 = 0x3008;
inline constexpr std::uint32_t kCarriedPairVersion2 = 0x3009;

enum class PatternKind {
    Daily,
    Weekly,
    MonthlyByDay,
    MonthlyByPosition,
    YearlyByDay,
    YearlyByPosition
};

struct PatternBlock
{
    std::uint32_t FirstDateTime = 0;
    std::uint32_t Period = 0;
    std::uint32_t SlidingFlag = 0;
    /// The day mask (bit 0 Sunday), or the day of the month.
    std::uint32_t DayMaskOrDay = 0;
    /// 1 to 4, 5 for the last.
    std::uint32_t WeekNumber = 0;
};

class COutlookRepeatWrapper
{
public:
    explicit COutlookRepeatWrapper(std::int16_t outlookVersion = -1);
    virtual ~COutlookRepeatWrapper() = default;

    /// The full form also sets data type 2 and the default pattern range.
    void Reset(bool full);
    void SetDataType(std::int16_t type) { m_nDataType = type; }
    std::int16_t GetDataType() const { return m_nDataType; }
    /// An invalid date is ignored.
    void SetStartDate(const CDateTime& date);
    bool IsValid() const { return m_bValid; }
    void SetValid(bool valid) { m_bValid = valid; }
    /// Data types 0 to 2 use the appointment form, the others the to-do form.
    bool IsAppointmentForm() const { return m_nDataType <= 2; }

    HRESULT ReadBlob(const QByteArray& bytes);
    HRESULT WriteBlob(QByteArray& bytes) const;

    static std::uint64_t MinutesToFileTime(std::uint32_t minutes);
    static std::uint32_t FileTimeToMinutes(std::uint64_t fileTime);
    /// Without a zone the minutes are taken as machine local time; with one, as the zone's.
    static HRESULT MinutesToDate(std::uint32_t minutes, CDateTime& date,
                                 const COutlookTimeZoneWrapper* zone = nullptr);
    static HRESULT DateToMinutes(const CDateTime& date, std::uint32_t& minutes,
                                 const COutlookTimeZoneWrapper* zone = nullptr);
    /// Occurrences from start to end (both at midnight) of a vCalendar repeat kind.
    static int CountOccurrences(const CDateTime& start, const CDateTime& end, int kind,
                                int interval);

    void AddException(const CRepeatException& record, bool replace);
    void RemoveException(const QString& date);
    bool GetException(const QString& date, CRepeatException& record) const;
    /// The planned day of each record at midnight, and its data type (the default unless the
    /// record overrides the all-day mark).
    HRESULT ListExceptions(QStringList& dates, std::vector<std::uint8_t>& types,
                           std::uint8_t defaultType) const;
    /// The deleted dates become the days of the rule's exception dates; records on none of them
    /// go.
    void SyncExceptions(const syncmodel::CvRepeat& repeat);

    /// The vCalendar rule of the pattern, into an empty repeat object; 1 when the pattern's end
    /// is of no known kind, E_FAIL when it has no vCalendar form.
    HRESULT LocalToVersitRepeat(syncmodel::CvRepeat& repeat) const;
    /// Whether a pattern has the days of the rule, for a series whose first occurrence is
    /// `first`.
    static bool HoldsRule(const syncmodel::CvRepeat& repeat, const CDateTime& first,
                          std::int16_t dataType);
    /// A pattern from the rule, for an entry from `start` to `end` (local times; the end may be
    /// invalid) of the data type. E_FAIL, and reset, when the rule has no pattern.
    HRESULT VersitToLocalRepeat(const syncmodel::CvRepeat& repeat, const CDateTime& start,
                                const CDateTime& end, std::int16_t dataType);

    /// The pattern as an iCalendar RRULE, on the clock of its minute dates; empty when the
    /// structure holds none.
    QString ICalendarRule() const;
    /// The start of the first occurrence that takes place, of a series that starts at `start`:
    /// its first planned one that is not deleted, or a changed one that comes earlier. `start`
    /// when the pattern gives none.
    CDateTime FirstOccurrence(const CDateTime& start) const;
    /// Whether the pattern ends, on a date or after a count of occurrences.
    bool HasEnd() const;
    /// The start of the last occurrence that takes place, of a series that starts at `start` and
    /// whose pattern ends: its last planned one that is not deleted, or a changed one that comes
    /// later. Invalid where none takes place or the pattern never ends.
    CDateTime LastOccurrence(const CDateTime& start) const;

    /// The pattern block that the header selects; none for a combination the structure lacks.
    std::optional<PatternKind> SelectedPattern() const;
    PatternBlock& Pattern(PatternKind kind) { return m_Patterns[std::size_t(kind)]; }
    const PatternBlock& Pattern(PatternKind kind) const { return m_Patterns[std::size_t(kind)]; }
    const CRepeatExceptionPtrArray& GetExceptions() const { return m_Exceptions; }
    /// The pattern keeps the day of its end and of each deleted instance: each instance is at
    /// the series' time of day.
    CDateTime atStartTime(const CDateTime& day) const;

    std::int16_t m_nOutlookVersion = -1;
    std::uint32_t ModifiedInstanceCount = 0;
    CDateTime m_PatternStartDate;
    CDateTime m_PatternEndDate;
    CDateTimeArray DeletedInstanceDates;

    std::uint16_t ReaderVersion = 0;
    std::uint16_t WriterVersion = 0;
    std::uint16_t RecurFrequency = 0;
    std::uint16_t PatternType = 0;
    std::uint16_t CalendarType = 0;

    std::uint32_t EndType = 0;
    std::uint32_t OccurrenceCount = 0;
    std::uint32_t FirstDOW = 0;
    std::uint32_t DeletedInstanceCount = 0;

    std::uint32_t StartDate = 0;
    std::uint32_t EndDate = 0;
    std::uint32_t ReaderVersion2 = 0;
    std::uint32_t WriterVersion2 = 0;
    std::uint32_t StartTimeOffset = 0;
    std::uint32_t EndTimeOffset = 0;
    std::uint16_t ExceptionCount = 0;

private:
    // The steps of LocalToVersitRepeat: false for a pattern that the rule cannot say.
    bool takeVersitPattern(PatternKind kind, const PatternBlock& block,
                           syncmodel::CvRepeat& repeat) const;
    static bool takeVersitMonthDay(std::uint32_t day, syncmodel::CvRepeat& repeat);
    bool takeVersitYearDay(const PatternBlock& block, syncmodel::CvRepeat& repeat) const;

    // The steps of VersitToLocalRepeat. The pattern is false for a rule that has none.
    bool takePattern(const syncmodel::CvRepeat& repeat, const CDateTime& start,
                     std::int16_t dataType);
    void takeMonthlyByPosition(const syncmodel::CvRepeat& repeat, const CDateTime& start,
                               std::uint32_t interval);
    void takeMonthlyByDay(const syncmodel::CvRepeat& repeat, const CDateTime& start,
                          std::uint32_t interval, std::int16_t dataType);
    void takeRange(const syncmodel::CvRepeat& repeat, const CDateTime& start);
    void takeAppointmentTimes(const syncmodel::CvRepeat& repeat, const CDateTime& start,
                              const CDateTime& end);

    /// Whether the occurrence's day is one that the pattern leaves out.
    bool isDeleted(const CDateTime& occurrence) const;
    /// The changed occurrence that starts first, or last, where it comes before, or after,
    /// `found`; else `found`.
    CDateTime withChangedOccurrences(CDateTime found, bool latest) const;

    /// The day a record was planned for, at midnight.
    static CDateTime plannedDate(const CRepeatException& record);
    int indexOfDay(const CDateTime& day) const;

    bool m_bValid = false;
    std::int16_t m_nDataType = 2;
    std::array<PatternBlock, 6> m_Patterns{};
    CRepeatExceptionPtrArray m_Exceptions;
};

} // namespace outlook
