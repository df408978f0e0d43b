#pragma once

// The ids of the language module's strings and the theme module's pictures and templates that
// the log viewer shows. They live in the sync application's modules.

#include <cstdint>

namespace quenlolv {

enum ViewerString : std::uint32_t {
    kStringLogInformation = 3001,
    kStringSummary = 3002,
    kStringAdded = 3003,
    kStringModified = 3004,
    kStringDeleted = 3005,
    kStringConflicts = 3006,
    kStringMatched = 3007,
    kStringDebug = 3008,
    kStringOverwritten = 3017,
    kStringFileFilter = 3018,
    kStringDefaultFileName = 3019,
    kStringDefaultExtension = 3020,
    kStringCountFormat = 3023,
    kStringTotal = 3024,
    kStringViewerTitle = 3025,
    kStringPhoneSide = 3027,
    kStringComputerSide = 3028,
    kStringAddedEntry = 3029,
    kStringEntryBefore = 3030,
    kStringEntryAfter = 3031,
    kStringOverwrittenBy = 3032,
    kStringWarnings = 3034,
    kStringSavedLogTitle = 3035,
    kStringEmptyValue = 3037,
    kStringDeletedEntry = 3095,
    kStringComputerDeleted = 3096,
    kStringNoTitle = 3097,
    kStringComputerWins = 3098,
    kStringPhoneWins = 3099,
    kStringConflictLabel = 3100,
    kStringConflictValue = 3101,
    kStringConflictWinner = 3102,
    kStringSolution = 3103,
    kStringNotFound = 3109,
    kStringNothingToFind = 3110,
    kStringPhoneDeleted = 3113,
    kStringUnmatched = 3181,
    kStringTimeZone = 3188,
    kStringHiddenSections = 3189,
    kStringNumberedLabel = 3190,
    kStringFilesSide = 20125,
    kStringKilobytes = 20149,
    kStringMegabytes = 20150,
    kStringAddressSeparator = 1058,
};

/// The warning of a Save As that could not write the file ("%s" the path).
inline constexpr std::uint32_t kStringSaveFailedText = 3215;

/// Page templates of the theme or language module.
enum PageTemplate : std::uint32_t {
    kTemplateConflicts = 3505,
    kTemplateWarnings = 3506,
    kTemplateUntitledLine = 3507,
    kTemplateSummary = 3508,
    kTemplateObject = 3511,
    kTemplateAdded = 3512,
    kTemplateModified = 3513,
    kTemplateOverwritten = 3514,
    kTemplateDeleted = 3515,
    kTemplateMatched = 3516,
};

/// Pictures of the theme module.
inline constexpr std::uint32_t kLogoPicture = 5015;
inline constexpr std::uint32_t kBackgroundPicture = 5016;
inline constexpr std::uint32_t kWindowIcon = 2042;

/// The help topic of the viewer and its find dialog.
inline constexpr std::uint32_t kViewerHelpTopic = 1023;

/// The viewer lists its technical sections but never shows them.
inline constexpr std::uint16_t kViewerTestingLevel = 3;

} // namespace quenlolv
