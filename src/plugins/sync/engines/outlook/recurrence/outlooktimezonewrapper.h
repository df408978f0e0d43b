#pragma once

// Outlook's 48-byte time-zone structure of a calendar item, kept byte for byte, with the bias
// it gives for a date and the vCalendar TZ and DAYLIGHT values it stands for.

#include "syncmodel/datetime/datetime.h"
#include "syncmodel/datetime/timezoneinfo.h"
#include "syncmodel/results.h"

#include "platform/zones/zonetable.h"

#include <QByteArray>
#include <QString>

#include <cstdint>

namespace outlook {

using syncmodel::HRESULT;

/// The stored structure: little-endian, packed, written field by field.
struct OutlookTimeZone
{
    std::int32_t lBias = 0;
    std::int32_t lStandardBias = 0;
    std::int32_t lDaylightBias = 0;
    std::uint16_t wStandardYear = 0;
    platform::SystemTime stStandardDate;
    std::uint16_t wDaylightYear = 0;
    platform::SystemTime stDaylightDate;
};

inline constexpr int kTimeZoneBlobSize = 48;

class COutlookTimeZoneWrapper
{
public:
    COutlookTimeZoneWrapper() = default;

    void Clear();
    /// E_FAIL, and cleared, without a record.
    HRESULT SetFromTimeZoneInfo(const syncmodel::CTimeZoneInfo* zone);
    /// Exactly 48 bytes, else E_FAIL and unchanged.
    HRESULT SetBlob(const QByteArray& bytes);
    HRESULT GetBlob(QByteArray& bytes) const;
    /// The TZ value.
    HRESULT FormatBias(QString& text) const;
    /// Minutes of bias at a date of the zone's local time.
    std::int32_t GetBiasForDate(const syncmodel::CDateTime& date) const;
    /// The DAYLIGHT value for the date's year (this year for an invalid date); "FALSE" and 1
    /// for a zone without daylight saving.
    HRESULT BuildDaylight(QString& text, const syncmodel::CDateTime& date) const;

    bool IsValid() const { return m_bValid; }
    const OutlookTimeZone& GetZone() const { return m_Zone; }

private:
    bool hasDaylightSaving() const;

    bool m_bValid = true;
    OutlookTimeZone m_Zone;
};

} // namespace outlook
