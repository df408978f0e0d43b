#pragma once

// The synchronizer's numbers: the results of its members, message styles, logging bits and the
// counts that its arrays are sized by. Each stands here once.

#include "syncapi/logtypes.h"

#include "syncmodel/setup/synchsetup.h"

#include <cstdint>

namespace synch {

inline constexpr std::int32_t kSucceeded = 0;
inline constexpr std::int32_t kNoSynchronizer = 1;
/// `Term` of a cycle that used a progress sink.
inline constexpr std::int32_t kSinkWasUsed = 1;
inline constexpr std::int32_t kFailure = std::int32_t(0x80004005u);
inline constexpr std::int32_t kCancelled = std::int32_t(0x80004004u);
inline constexpr std::int32_t kNoInterface = std::int32_t(0x80004002u);
inline constexpr std::int32_t kException = std::int32_t(0x80020009u);
inline constexpr std::int32_t kMediumFull = std::int32_t(0x80030070u);

// The check calls' protocol answers.
inline constexpr std::int32_t kAskFullResynch = 1;
inline constexpr std::int32_t kSlowSynch = -2;
inline constexpr std::int32_t kRereadSource = -3;
inline constexpr std::int32_t kLeaveTypeOut = -4;

// Report styles and answers.
inline constexpr std::int16_t kYesNoCancel = 3;
inline constexpr std::int16_t kErrorIcon = 16;
inline constexpr std::int16_t kQuestionYesNoCancel = 0x23;
inline constexpr std::int16_t kExclamationIcon = 48;
inline constexpr int kNoSinkBoxStyle = 0x12030;
inline constexpr std::int16_t kAnswerCancel = 2;
inline constexpr std::int16_t kAnswerYes = 6;
inline constexpr std::int16_t kAnswerNo = 7;

// Logging level bits.
inline constexpr std::uint16_t kTraceCalls = 0x1000;
inline constexpr std::uint16_t kTimingReports = 0x2000;
inline constexpr std::uint16_t kSettingsSnapshots = 0x8000;
inline constexpr std::uint16_t kLogCommitFailures = 0x0FFF;

/// The title of a failure's entry in the log.
inline constexpr int kStringErrorTitle = 4004;

/// The data types of a run, and the one that stands for an application as a whole.
inline constexpr int kDataTypes = syncmodel::kPimDataTypeCount;
inline constexpr int kWholeApplication = 255;
inline constexpr int kApplications = 2;
/// "Progress Reporting" bit: no message box without a sink.
inline constexpr std::uint16_t kQuietWithoutSink = 0x4;

} // namespace synch
