/*
 * Turns Outlook's stored time-zone bytes into a zone and back, and answers from that zone the bias
 * at a date and the vCalendar texts. SetBlob and SetFromTimeZoneInfo both fill the one zone
 * member, which the other methods read. Reading and writing go through the same fields in the same
 * order, so that the bytes survive a round trip. Biases are in minutes and are what local time
 * lacks to UTC: local time plus bias is UTC.
 */
#include "outlooktimezonewrapper.h"

#include "blobcursor.h"

#include "syncmodel/datetime/isodate.h"
#include "syncmodel/vobject/compoundvalue.h"

#include <algorithm>

namespace outlook {

namespace {

constexpr int kDaylightComponents = 6;

/// The hour of a rule is signed: a change may fall on the day before or after the rule's day.
void readSystemTime(BlobReader& reader, platform::SystemTime& time)
{
    std::uint16_t hour = 0;
    // The day of the week is stored before the day of the month; this order must stay the same as
    // in writeSystemTime.
    for (std::uint16_t* field : {&time.year, &time.month, &time.dayOfWeek, &time.day, &hour})
        reader.read16(*field);
    // A stored 0xFFFF becomes -1, an hour before the midnight that begins the rule's day.
    time.hour = std::int16_t(hour);
    for (std::uint16_t* field : {&time.minute, &time.second, &time.milliseconds})
        reader.read16(*field);
}

void writeSystemTime(BlobWriter& writer, const platform::SystemTime& time)
{
    for (std::uint16_t field :
         {time.year, time.month, time.dayOfWeek, time.day, std::uint16_t(time.hour), time.minute,
          time.second, time.milliseconds})
        writer.write16(field);
}

std::int32_t signedOf(std::uint32_t value)
{
    // Stored biases are two's complement: 0xFFFFFFC4 is -60, an hour east of UTC.
    return std::int32_t(value);
}

/// Biases come from stored bytes: their sums are taken wide and held to a range that every
/// later sum and sign change keeps.
constexpr std::int64_t kLargestBias = std::int64_t(1) << 30;

// Callers must widen one operand before they add, or the sum overflows before it gets here.
std::int32_t biasOf(std::int64_t minutes)
{
    return std::int32_t(std::clamp(minutes, -kLargestBias, kLargestBias));
}

} // namespace

void COutlookTimeZoneWrapper::Clear()
{
    // A cleared wrapper counts as valid: it is a zone of bias 0 without daylight saving.
    m_bValid = true;
    m_Zone = {};
}

HRESULT COutlookTimeZoneWrapper::SetFromTimeZoneInfo(const syncmodel::CTimeZoneInfo* zone)
{
    Clear();
    if (!zone)
        return syncmodel::E_FAIL;
    // The two year fields stay 0 from Clear, as they are not taken from the record.
    m_Zone.lBias = zone->tzi.bias;
    m_Zone.lStandardBias = zone->tzi.standardBias;
    m_Zone.lDaylightBias = zone->tzi.daylightBias;
    m_Zone.stStandardDate = zone->tzi.standardDate;
    m_Zone.stDaylightDate = zone->tzi.daylightDate;
    return syncmodel::S_OK;
}

HRESULT COutlookTimeZoneWrapper::SetBlob(const QByteArray& bytes)
{
    // The fields add up to 3 * 4 + 2 * 2 + 2 * 16 = 48 bytes, so after this test no read below
    // runs past the end.
    if (bytes.size() != kTimeZoneBlobSize)
        return syncmodel::E_FAIL;
    BlobReader reader(bytes);
    OutlookTimeZone zone;
    std::uint32_t number = 0;
    reader.read32(number);
    zone.lBias = signedOf(number);
    reader.read32(number);
    zone.lStandardBias = signedOf(number);
    reader.read32(number);
    zone.lDaylightBias = signedOf(number);
    reader.read16(zone.wStandardYear);
    readSystemTime(reader, zone.stStandardDate);
    reader.read16(zone.wDaylightYear);
    readSystemTime(reader, zone.stDaylightDate);
    m_Zone = zone;
    m_bValid = true;
    return syncmodel::S_OK;
}

HRESULT COutlookTimeZoneWrapper::GetBlob(QByteArray& bytes) const
{
    bytes.clear();
    if (!m_bValid)
        return syncmodel::E_FAIL;
    BlobWriter writer;
    writer.write32(std::uint32_t(m_Zone.lBias));
    writer.write32(std::uint32_t(m_Zone.lStandardBias));
    writer.write32(std::uint32_t(m_Zone.lDaylightBias));
    writer.write16(m_Zone.wStandardYear);
    writeSystemTime(writer, m_Zone.stStandardDate);
    writer.write16(m_Zone.wDaylightYear);
    writeSystemTime(writer, m_Zone.stDaylightDate);
    bytes = writer.bytes();
    return syncmodel::S_OK;
}

HRESULT COutlookTimeZoneWrapper::FormatBias(QString& text) const
{
    text.clear();
    if (!m_bValid)
        return syncmodel::E_FAIL;
    // This is the base bias alone, without the standard or daylight part.
    text = syncmodel::FormatUtcOffset(biasOf(m_Zone.lBias));
    return syncmodel::S_OK;
}

bool COutlookTimeZoneWrapper::hasDaylightSaving() const
{
    // Month 0 marks a change that does not take place, as in Windows time-zone records.
    return m_Zone.stDaylightDate.month != 0;
}

std::int32_t COutlookTimeZoneWrapper::GetBiasForDate(const syncmodel::CDateTime& date) const
{
    const std::int32_t standard = biasOf(std::int64_t(m_Zone.lBias) + m_Zone.lStandardBias);
    const std::int32_t daylight = biasOf(std::int64_t(m_Zone.lBias) + m_Zone.lDaylightBias);
    if (m_Zone.lStandardBias == m_Zone.lDaylightBias || !hasDaylightSaving() || !date.IsValid())
        return standard;
    syncmodel::CDateTime daylightStart;
    syncmodel::CDateTime standardStart;
    if (syncmodel::TransitionDate(m_Zone.stDaylightDate, date.GetYear(), daylightStart) < 0
        || syncmodel::TransitionDate(m_Zone.stStandardDate, date.GetYear(), standardStart) < 0)
        return standard;
    // Daylight time lies inside the year, as from March to October. The start belongs to it, the
    // end does not.
    if (daylightStart < standardStart)
        return daylightStart <= date && date < standardStart ? daylight : standard;
    // Daylight time runs over the new year, as in the southern hemisphere, so standard time is the
    // inner span.
    return standardStart <= date && date < daylightStart ? standard : daylight;
}

HRESULT COutlookTimeZoneWrapper::BuildDaylight(QString& text,
                                               const syncmodel::CDateTime& date) const
{
    text.clear();
    if (!m_bValid)
        return syncmodel::E_FAIL;
    if (!hasDaylightSaving()) {
        text = u"FALSE"_qs;
        // S_FALSE is still a success: the text is complete.
        return syncmodel::S_FALSE;
    }
    int year = date.IsValid() ? date.GetYear() : 0;
    if (!year) {
        syncmodel::CDateTime now;
        syncmodel::GetCurrentDateTime(now, false);
        year = now.GetYear();
    }
    syncmodel::CDateTime daylightStart;
    syncmodel::CDateTime daylightEnd;
    syncmodel::TransitionDate(m_Zone.stDaylightDate, year, daylightStart);
    syncmodel::TransitionDate(m_Zone.stStandardDate, year, daylightEnd);
    QString start;
    QString end;
    const std::int32_t standardBias = biasOf(std::int64_t(m_Zone.lBias) + m_Zone.lStandardBias);
    const std::int32_t daylightBias = biasOf(std::int64_t(m_Zone.lBias) + m_Zone.lDaylightBias);
    syncmodel::FormatUtcDateTime(daylightStart.AddMinutes(biasOf(m_Zone.lBias)), start, false);
    // Daylight time ends on the daylight clock, so its bias leads to UTC: 03:00 with -120 is
    // 01:00.
    syncmodel::FormatUtcDateTime(daylightEnd.AddMinutes(daylightBias), end, false);
    const QString daylightOffset = syncmodel::FormatUtcOffset(daylightBias);
    // The last two places are for the names of standard and daylight time. The structure has no
    // names, so the offsets fill them.
    const QString components[kDaylightComponents] = {
        u"TRUE"_qs,    daylightOffset, start, end, syncmodel::FormatUtcOffset(standardBias),
        daylightOffset};
    syncmodel::CvCompoundValue value(kDaylightComponents, false);
    for (int index = 0; index < kDaylightComponents; ++index)
        value.SetComponent(index, components[index]);
    return value.Join(text, false) ? syncmodel::S_OK : syncmodel::E_FAIL;
}

} // namespace outlook
