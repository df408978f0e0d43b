#include "failurewords.h"

#include <algorithm>
#include <array>
#include <iterator>

namespace synch {

namespace {

constexpr FailureWords kAccessDenied = {1080, 1081};
constexpr FailureWords kNotFound = {1082, 1083};
constexpr FailureWords kDiskFull = {1084, 1085};
constexpr FailureWords kInUse = {1086, 1087};
constexpr FailureWords kNoMemory = {1088, 1089};
constexpr FailureWords kDamaged = {1090, 1091};
constexpr FailureWords kDiskFault = {1092, 1093};
constexpr FailureWords kNotInstalled = {1096, 1097};
constexpr FailureWords kOwnFailure = {1094, 1095};

struct CodeWords
{
    std::uint32_t code;
    FailureWords words;
};

/// The codes that the system, the storage and the messaging layers answer, and those of the
/// suite's own engines, by what they mean to the user.
constexpr auto kCodeWords = std::to_array<CodeWords>({
    {0x80070005, kAccessDenied}, // access denied
    {0x80030005, kAccessDenied}, // storage: access denied
    {0x80070002, kNotFound},     // file not found
    {0x80070003, kNotFound},     // path not found
    {0x80030002, kNotFound},     // storage: file not found
    {0x80030003, kNotFound},     // storage: path not found
    {0x8004010F, kNotFound},     // messaging: not found
    {0x80070070, kDiskFull},     // disk full
    {0x80070027, kDiskFull},     // handle disk full
    {0x80030070, kDiskFull},     // storage: medium full
    {0x8004010D, kDiskFull},     // messaging: not enough disk
    {0x80070020, kInUse},        // sharing violation
    {0x80070021, kInUse},        // lock violation
    {0x80030020, kInUse},        // storage: share violation
    {0x80030021, kInUse},        // storage: lock violation
    {0x8004010B, kInUse},        // messaging: busy
    {0x8007000E, kNoMemory},     // out of memory
    {0x80070008, kNoMemory},     // not enough memory
    {0x80030008, kNoMemory},     // storage: insufficient memory
    {0x8007000D, kDamaged},      // invalid data
    {0x80070570, kDamaged},      // file corrupt
    {0x80030109, kDamaged},      // storage: compound file corrupt
    {0x800300FB, kDamaged},      // storage: invalid header
    {0x8004011B, kDamaged},      // messaging: corrupt data
    {0x8007001D, kDiskFault},    // write fault
    {0x8007001E, kDiskFault},    // read fault
    {0x8003001D, kDiskFault},    // storage: write fault
    {0x8003001E, kDiskFault},    // storage: read fault
    {0x80040154, kNotInstalled}, // class not registered: the application's store is missing
    {0x800401F3, kNotInstalled}, // invalid class string
});

} // namespace

FailureWords failureWordsOf(std::int32_t code)
{
    const auto found = std::ranges::find(kCodeWords, std::uint32_t(code), &CodeWords::code);
    return found == std::end(kCodeWords) ? kOwnFailure : found->words;
}

} // namespace synch
