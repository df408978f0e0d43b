#pragma once

// The numbers by which callers know the functions of the main library (Sarvel). A shared object
// has no ordinals: a caller that has a number looks its function up by the name given here and
// calls the declaration of that name.

#include <array>
#include <cstdint>
#include <string_view>

namespace phone {

struct SarvelOrdinal
{
    std::uint16_t ordinal;
    std::string_view name;
};

inline constexpr std::array kSarvelOrdinals{
    SarvelOrdinal{10, "SARVInitializeAPI"},
    SarvelOrdinal{11, "SARVTerminateAPI"},
    SarvelOrdinal{200, "SARVOpenDM"},
    SarvelOrdinal{201, "SARVCloseDM"},
    SarvelOrdinal{204, "SARVGetDevice"},
    SarvelOrdinal{205, "SARVFreeDeviceStructure"},
    SarvelOrdinal{206, "SARVRefreshDeviceList"},
    SarvelOrdinal{212, "SARVGetDeviceInfo"},
    SarvelOrdinal{213, "SARVFreeDeviceInfoStructure"},
    SarvelOrdinal{500, "SARVOpenSA"},
    SarvelOrdinal{501, "SARVCloseSA"},
    SarvelOrdinal{502, "SARVRegisterSANotifyCallback"},
    SarvelOrdinal{503, "SARVSAPutPackage"},
    SarvelOrdinal{504, "SARVSAGetPackage"},
    SarvelOrdinal{505, "SARVSACancelPackage"},
    SarvelOrdinal{506, "SARVSAAllocPackage"},
    SarvelOrdinal{507, "SARVSAFreePackage"},
    SarvelOrdinal{550, "SARVOpenServerSession"},
    SarvelOrdinal{551, "SARVCloseServerSession"},
    SarvelOrdinal{552, "SARVRegisterServerCallbacks"},
    SarvelOrdinal{553, "SARVEndServerSession"},
};

/// Empty for a number that names no function.
constexpr std::string_view sarvelFunctionName(std::uint16_t ordinal)
{
    for (const SarvelOrdinal& entry : kSarvelOrdinals) {
        if (entry.ordinal == ordinal)
            return entry.name;
    }
    return {};
}

} // namespace phone
