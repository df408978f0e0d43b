#pragma once

// The numbers of the engine's language texts.

namespace org50 {

inline constexpr int kRuleNotKeptString = 1074;
inline constexpr int kDescriptionString = 1993;
inline constexpr int kCaptionString = 8000;
inline constexpr int kFolderNotLoadedString = 8001;
inline constexpr int kCannotOpenString = 8008;
inline constexpr int kRemindersString = 8009;
inline constexpr int kLibraryUnusableString = 8010;
/// 8011 to 8023: the session errors -1 to -9, 48, 49, 50 and 72.
inline constexpr int kSessionFailureStrings = 8011;
inline constexpr int kSessionErrorString = 8024;
inline constexpr int kLoadErrorString = 8025;
inline constexpr int kFileCloseString = 8026;
inline constexpr int kTermString = 8028;
inline constexpr int kFunctionMissingString = 8035;
inline constexpr int kLibraryMissingString = 8036;
inline constexpr int kDefaultNotepadString = 8037;
inline constexpr int kPasswordAdviceString = 8039;
inline constexpr int kNoSectionString = 8041;
inline constexpr int kDiskFullString = 8042;
inline constexpr int kRecordWithoutIdString = 8043;
inline constexpr int kCannotOpenBecauseString = 8044;
inline constexpr int kDiskFullReasonString = 8046;
inline constexpr int kNotSavedBecauseString = 8047;
inline constexpr int kNotSavedAdviceString = 8048;
inline constexpr int kFileMissingAdviceString = 8049;
inline constexpr int kLettersReplacedString = 8050;
/// The reasons of the session errors that a file's opening or saving also meets.
inline constexpr int kFileNotFoundReasonString = 8011;
inline constexpr int kFileInUseReasonString = 8020;
inline constexpr int kFileDamagedReasonString = 8022;

} // namespace org50
