/*
 * Maps a failing result code to the numbers of two language texts: `failureKindOf` reduces the
 * code to a kind, and the kind's table row gives the words for an application or for the settings
 * file.
 */
#include "failurewords.h"

#include "syncmodel/text/failurekind.h"

#include <algorithm>
#include <array>

namespace synch {

namespace {

using syncmodel::FailureKind;

struct KindWords
{
    FailureKind kind;
    FailureWords application;
    FailureWords file;
};

constexpr FailureWords kDiskFull = {1084, 1085};
constexpr FailureWords kNoMemory = {1088, 1089};
constexpr FailureWords kDiskFault = {1092, 1093};
constexpr FailureWords kFileNotWritten = {1108, 1109};

// Needs a row for each kind that `failureKindOf` can return, since `wordsOfKind` dereferences the
// search result. `AccessDenied` gives 1080 and 1081 for an application but 1100 and 1101 for the
// file; a full disk reads the same for both.
constexpr auto kKindWords = std::to_array<KindWords>({
    {FailureKind::AccessDenied, {1080, 1081}, {1100, 1101}},
    {FailureKind::NotFound, {1082, 1083}, {1102, 1103}},
    {FailureKind::DiskFull, kDiskFull, kDiskFull},
    {FailureKind::InUse, {1086, 1087}, {1104, 1105}},
    {FailureKind::NoMemory, kNoMemory, kNoMemory},
    {FailureKind::Damaged, {1090, 1091}, {1106, 1107}},
    {FailureKind::DiskFault, kDiskFault, kDiskFault},
    {FailureKind::NotInstalled, {1096, 1097}, kFileNotWritten},
    {FailureKind::Other, {1094, 1095}, kFileNotWritten},
});

const KindWords& wordsOfKind(std::int32_t code)
{
    const FailureKind kind = syncmodel::failureKindOf(code);
    return *std::ranges::find(kKindWords, kind, &KindWords::kind);
}

} // namespace

FailureWords failureWordsOf(std::int32_t code)
{
    return wordsOfKind(code).application;
}

FailureWords fileFailureWordsOf(std::int32_t code)
{
    return wordsOfKind(code).file;
}

} // namespace synch
