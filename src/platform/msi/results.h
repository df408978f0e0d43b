#pragma once

#include <cstdint>

namespace platform::msi {

/// Results of the installer layer. They are the numbers that packages' own tools and the programs
/// that start `msiexec` know, so they are kept as they are.
enum Result : std::uint32_t {
    kSuccess = 0,
    kInvalidHandle = 6,
    kNotEnoughMemory = 8,
    kInvalidParameter = 87,
    kMoreData = 234,
    kNoMoreItems = 259,
    kUserExit = 1602,
    kInstallFailure = 1603,
    kUnknownProduct = 1605,
    kUnknownComponent = 1607,
    kUnknownProperty = 1608,
    kBadConfiguration = 1610,
    kSourceAbsent = 1612,
    kAlreadyRunning = 1618,
    kPackageOpenFailed = 1619,
    kPackageInvalid = 1620,
    kTransformFailure = 1624,
    kPatchOpenFailed = 1635,
    kProductVersion = 1638,
    kInvalidCommandLine = 1639,
    kRebootInitiated = 1641,
    kRebootRequired = 3010,
};

/// 0, 1641 and 3010: the work was done, and perhaps a restart is wanted.
constexpr bool succeeded(std::uint32_t result)
{
    return result == kSuccess || result == kRebootInitiated || result == kRebootRequired;
}

} // namespace platform::msi
