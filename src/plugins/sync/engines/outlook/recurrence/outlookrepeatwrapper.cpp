#include "outlookrepeatwrapper.h"

#include "outlooktimezonewrapper.h"

#include "syncmodel/datetime/isodate.h"
#include "syncmodel/vobject/repeat.h"

#include <algorithm>
#include <cmath>

namespace outlook {

namespace {

/// Seconds from 1601-01-01 to 1970-01-01.
constexpr std::int64_t kSecondsBeforeUnix = 11644473600;
constexpr std::uint64_t kTicksPerMinute = 60ull * 10000000ull;

CDateTime midnightOf(const CDateTime& date)
{
    return date.IsValid() ? date.GetDate() : date;
}

CDateTime dayOfText(const QString& text)
{
    CDateTime date;
    syncmodel::ParseIsoDateTime(&text, date);
    return midnightOf(date);
}

/// The machine's bias moved to the zone's: minutes to add to zone local time for machine
/// local time.
std::int64_t zoneShift(const CDateTime& date, const COutlookTimeZoneWrapper& zone)
{
    return std::int64_t(zone.GetBiasForDate(date)) - syncmodel::GetBiasAt(date);
}

/// The date `months` months after `start`, its day of month cut to the month's length.
CDateTime addMonths(const CDateTime& start, int months)
{
    const int total = start.GetMonth() - 1 + months;
    CDateTime stepped;
    syncmodel::SetDateTimeClamped(stepped, start.GetYear() + total / 12, total % 12 + 1,
                                  start.GetDay(), 0, 0, 0);
    return stepped;
}

} // namespace

int CDateTimeArray::InsertSorted(const CDateTime& date, bool duplicates)
{
    for (std::size_t index = 0; index < size(); ++index) {
        const CDateTime& present = (*this)[index];
        if (present == date && !duplicates)
            return int(index);
        if (present > date || (present == date && duplicates)) {
            insert(begin() + std::ptrdiff_t(index), date);
            return int(index);
        }
    }
    push_back(date);
    return int(size()) - 1;
}

COutlookRepeatWrapper::COutlookRepeatWrapper(std::int16_t outlookVersion)
    : m_nOutlookVersion(outlookVersion)
{
    Reset(true);
}

void COutlookRepeatWrapper::Reset(bool full)
{
    m_bValid = false;
    ModifiedInstanceCount = 0;
    m_Exceptions = CRepeatExceptionPtrArray();
    DeletedInstanceDates.clear();
    ReaderVersion = WriterVersion = RecurFrequency = PatternType = CalendarType = 0;
    EndType = OccurrenceCount = FirstDOW = DeletedInstanceCount = 0;
    StartDate = EndDate = ReaderVersion2 = WriterVersion2 = StartTimeOffset = EndTimeOffset = 0;
    ExceptionCount = 0;
    m_Patterns = {};
    if (!full)
        return;
    m_nDataType = 2;
    m_PatternStartDate = CDateTime(1601, 1, 1);
    m_PatternStartDate.SetStatus(CDateTime::Status::Null);
    m_PatternEndDate = CDateTime(4500, 12, 31, 23, 59, 0);
    m_PatternEndDate.SetStatus(CDateTime::Status::Null);
}

void COutlookRepeatWrapper::SetStartDate(const CDateTime& date)
{
    if (date.IsValid())
        m_PatternStartDate = date;
}

std::uint64_t COutlookRepeatWrapper::MinutesToFileTime(std::uint32_t minutes)
{
    return std::uint64_t(minutes) * kTicksPerMinute;
}

std::uint32_t COutlookRepeatWrapper::FileTimeToMinutes(std::uint64_t fileTime)
{
    return std::uint32_t(fileTime / 10000000ull / 60ull);
}

HRESULT COutlookRepeatWrapper::MinutesToDate(std::uint32_t minutes, CDateTime& date,
                                             const COutlookTimeZoneWrapper* zone)
{
    date = CDateTime::FromUnixSeconds(std::int64_t(minutes) * 60 - kSecondsBeforeUnix);
    if (date.IsValid() && zone)
        date = date.AddMinutes(zoneShift(date, *zone));
    return date.IsValid() ? syncmodel::S_OK : syncmodel::E_FAIL;
}

HRESULT COutlookRepeatWrapper::DateToMinutes(const CDateTime& date, std::uint32_t& minutes,
                                             const COutlookTimeZoneWrapper* zone)
{
    minutes = 0;
    if (!date.IsValid())
        return syncmodel::E_FAIL;
    const CDateTime local = zone ? date.AddMinutes(-zoneShift(date, *zone)) : date;
    const std::int64_t seconds = local.ToUnixSeconds() + kSecondsBeforeUnix;
    if (!local.IsValid() || seconds < 0)
        return syncmodel::E_FAIL;
    minutes = std::uint32_t(seconds / 60);
    return syncmodel::S_OK;
}

int COutlookRepeatWrapper::CountOccurrences(const CDateTime& startDate, const CDateTime& endDate,
                                            int kind, int interval)
{
    const CDateTime start = midnightOf(startDate);
    const CDateTime end = midnightOf(endDate);
    if (!start.IsValid() || !end.IsValid() || end < start || interval <= 0)
        return 0;
    const double days = double(end.SecondsSince(start) / 86400);
    switch (kind) {
    case syncmodel::CvRepeat::kDaily:
        return int(std::trunc(days / interval + 1));
    case syncmodel::CvRepeat::kWeekly:
        return int(std::trunc(days / 7 / interval + 1));
    case syncmodel::CvRepeat::kMonthlyByPosition:
    case syncmodel::CvRepeat::kMonthlyByDay:
    case syncmodel::CvRepeat::kYearlyByMonth:
    case syncmodel::CvRepeat::kYearlyByDay: {
        const int months = kind >= syncmodel::CvRepeat::kYearlyByMonth ? 12 * interval : interval;
        int count = 0;
        for (CDateTime stepped = start; stepped.IsValid() && stepped < end;)
            stepped = addMonths(start, ++count * months);
        return count;
    }
    }
    return 0;
}

CDateTime COutlookRepeatWrapper::plannedDate(const CRepeatException& record)
{
    CDateTime date;
    MinutesToDate(record.OriginalStartDate, date);
    return midnightOf(date);
}

int COutlookRepeatWrapper::indexOfDay(const CDateTime& day) const
{
    if (!day.IsValid())
        return -1;
    for (int index = 0; index < m_Exceptions.GetSize(); ++index) {
        if (plannedDate(*m_Exceptions.GetAt(index)) == day)
            return index;
    }
    return -1;
}

void COutlookRepeatWrapper::AddException(const CRepeatException& record, bool replace)
{
    if (!m_bValid)
        return;
    const CDateTime planned = plannedDate(record);
    int index = 0;
    while (index < m_Exceptions.GetSize() && plannedDate(*m_Exceptions.GetAt(index)) < planned)
        ++index;
    bool placed = false;
    if (index < m_Exceptions.GetSize() && plannedDate(*m_Exceptions.GetAt(index)) == planned) {
        if (replace) {
            m_Exceptions.GetAt(index)->CopyFrom(record);
            placed = true;
        }
    } else {
        m_Exceptions.InsertAt(index, std::make_unique<CRepeatException>(record));
        placed = true;
    }
    if (placed && planned.IsValid())
        DeletedInstanceDates.InsertSorted(planned, false);
    ModifiedInstanceCount = std::uint32_t(m_Exceptions.GetSize());
    if (IsAppointmentForm())
        ExceptionCount = std::uint16_t(m_Exceptions.GetSize());
}

void COutlookRepeatWrapper::RemoveException(const QString& date)
{
    const int index = indexOfDay(dayOfText(date));
    if (index < 0)
        return;
    m_Exceptions.RemoveAt(index);
    if (ModifiedInstanceCount > 0)
        --ModifiedInstanceCount;
    if (IsAppointmentForm() && ExceptionCount > 0)
        --ExceptionCount;
}

bool COutlookRepeatWrapper::GetException(const QString& date, CRepeatException& record) const
{
    if (!m_bValid || m_Exceptions.IsEmpty())
        return false;
    const int index = indexOfDay(dayOfText(date));
    if (index < 0)
        return false;
    record.CopyFrom(*m_Exceptions.GetAt(index));
    return true;
}

HRESULT COutlookRepeatWrapper::ListExceptions(QStringList& dates, std::vector<std::uint8_t>& types,
                                              std::uint8_t defaultType) const
{
    dates.clear();
    types.clear();
    if (!m_bValid)
        return syncmodel::E_FAIL;
    if (m_Exceptions.IsEmpty())
        return syncmodel::S_FALSE;
    for (int index = 0; index < m_Exceptions.GetSize(); ++index) {
        const CRepeatException& record = *m_Exceptions.GetAt(index);
        dates << plannedDate(record).Format();
        if (record.OverrideFlags & Override::SubType)
            types.push_back(record.SubType ? 1 : 0);
        else
            types.push_back(defaultType);
    }
    return syncmodel::S_OK;
}

void COutlookRepeatWrapper::SyncExceptions(const syncmodel::CvRepeat& repeat)
{
    DeletedInstanceDates.clear();
    std::vector<CDateTime> days;
    for (const QString& text : repeat.exceptionDates) {
        if (text.isEmpty())
            continue;
        CDateTime date;
        syncmodel::ParseIsoDateTime(&text, date);
        if (!date.IsValid())
            continue;
        // The structure counts deleted occurrences by their day: a time of day would name no
        // occurrence.
        DeletedInstanceDates.InsertSorted(date.GetDate(), false);
        days.push_back(date.GetDate());
    }
    if (repeat.exceptionDates.isEmpty()) {
        m_Exceptions = CRepeatExceptionPtrArray();
        ModifiedInstanceCount = 0;
        return;
    }
    for (int index = m_Exceptions.GetSize() - 1; index >= 0; --index) {
        const CDateTime planned = plannedDate(*m_Exceptions.GetAt(index));
        const auto match = std::find(days.begin(), days.end(), planned);
        if (match == days.end())
            m_Exceptions.RemoveAt(index);
        else
            days.erase(match);
    }
}

} // namespace outlook
