#include "syncmodel/text/failurekind.h"

#include <algorithm>
#include <array>
#include <iterator>

namespace syncmodel {

namespace {

struct CodeKind
{
    std::uint32_t code;
    FailureKind kind;
};

constexpr auto kCodeKinds = std::to_array<CodeKind>({
    {0x80070005, FailureKind::AccessDenied}, // access denied
    {0x80030005, FailureKind::AccessDenied}, // storage: access denied
    {0x80070002, FailureKind::NotFound},     // file not found
    {0x80070003, FailureKind::NotFound},     // path not found
    {0x80030002, FailureKind::NotFound},     // storage: file not found
    {0x80030003, FailureKind::NotFound},     // storage: path not found
    {0x8004010F, FailureKind::NotFound},     // messaging: not found
    {0x80070070, FailureKind::DiskFull},     // disk full
    {0x80070027, FailureKind::DiskFull},     // handle disk full
    {0x80030070, FailureKind::DiskFull},     // storage: medium full
    {0x8004010D, FailureKind::DiskFull},     // messaging: not enough disk
    {0x80070020, FailureKind::InUse},        // sharing violation
    {0x80070021, FailureKind::InUse},        // lock violation
    {0x80030020, FailureKind::InUse},        // storage: share violation
    {0x80030021, FailureKind::InUse},        // storage: lock violation
    {0x8004010B, FailureKind::InUse},        // messaging: busy
    {0x8007000E, FailureKind::NoMemory},     // out of memory
    {0x80070008, FailureKind::NoMemory},     // not enough memory
    {0x80030008, FailureKind::NoMemory},     // storage: insufficient memory
    {0x8007000D, FailureKind::Damaged},      // invalid data
    {0x80070570, FailureKind::Damaged},      // file corrupt
    {0x80030109, FailureKind::Damaged},      // storage: compound file corrupt
    {0x800300FB, FailureKind::Damaged},      // storage: invalid header
    {0x8004011B, FailureKind::Damaged},      // messaging: corrupt data
    {0x8007001D, FailureKind::DiskFault},    // write fault
    {0x8007001E, FailureKind::DiskFault},    // read fault
    {0x8003001D, FailureKind::DiskFault},    // storage: write fault
    {0x8003001E, FailureKind::DiskFault},    // storage: read fault
    {0x80040154, FailureKind::NotInstalled}, // class not registered: the store is missing
    {0x800401F3, FailureKind::NotInstalled}, // invalid class string
});

} // namespace

FailureKind failureKindOf(std::int32_t code)
{
    const auto found = std::ranges::find(kCodeKinds, std::uint32_t(code), &CodeKind::code);
    return found == std::end(kCodeKinds) ? FailureKind::Other : found->kind;
}

} // namespace syncmodel
