#pragma once

// The versit converter (VCAPI): records to and from vCard, vCalendar and vMessage text.

#include "phone/api/common.h"

namespace phone {

inline constexpr std::uint32_t kVersitApiVersion = 12;

// The kinds of text, each with its record.
inline constexpr std::uint32_t kVersitCard = 1;     ///< CA_DATA_CONTACT
inline constexpr std::uint32_t kVersitCalendar = 2; ///< CA_CALENDAR_ENTRY
inline constexpr std::uint32_t kVersitMessage = 3;  ///< CA_DATA_MSG

struct VersitRecord
{
    std::uint32_t size = sizeof(VersitRecord);
    std::uint32_t reserved = 0;
    std::uint32_t dataLength = 0;
    const std::uint8_t* data = nullptr;
};

KAVREL_EXPORT Code VCAPI_Initialize(std::uint32_t version, void* reserved = nullptr);
KAVREL_EXPORT Code VCAPI_Terminate(void* reserved = nullptr);
KAVREL_EXPORT Code VCAPI_GetAPIVersion();

KAVREL_EXPORT Code ConvertToVersit(std::uint32_t kind, const void* record, VersitRecord* versit);
KAVREL_EXPORT Code FreeVersitData(VersitRecord* versit);
/// Empties `record` first, also when it then fails.
KAVREL_EXPORT Code ConvertFromVersit(std::uint32_t kind, const VersitRecord* versit, void* record);
KAVREL_EXPORT Code FreeConverterData(std::uint32_t kind, void* record);

// Bound, but used by no program of the suite.
KAVREL_EXPORT Code ValidateVersitData(std::uint32_t kind, const VersitRecord* versit);
KAVREL_EXPORT Code ConvertToVersit2(std::uint32_t kind, std::uint32_t options, const void* record,
                                    std::uint32_t version, void* reserved, VersitRecord* versit);

} // namespace phone
