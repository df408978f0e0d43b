#pragma once

// The engine's names and the numbers of its language texts.

#include <QString>

namespace outlookengine {

inline const QString kEngineKey = QStringLiteral("OUTLOOK2");

inline constexpr int kOccurrenceTitleText = 1073;
inline constexpr int kApplicationText = 1997;
inline constexpr int kGeneralErrorText = 9002;
inline constexpr int kReadingMailText = 13000;
inline constexpr int kReadingAppointmentsText = 13001;
inline constexpr int kReadingEventsText = 13002;
inline constexpr int kReadingAnniversariesText = 13003;
inline constexpr int kReadingTodosText = 13004;
inline constexpr int kReadingContactsText = 13005;
inline constexpr int kReadingNotesText = 13006;
inline constexpr int kLogonFailedText = 13007;
inline constexpr int kListingCalendarText = 13008;
inline constexpr int kFolderMissingText = 13009;
inline constexpr int kCheckSettingsText = 13010;
inline constexpr int kCompletionIgnoredText = 13011;
inline constexpr int kStoreMissingText = 13012;
inline constexpr int kStoreAdviceText = 13013;
inline constexpr int kMapiMissingText = 13014;
inline constexpr int kPartlyDeletedText = 13015;
inline constexpr int kDiskFullText = 13016;
inline constexpr int kDamagedItemText = 13017;
inline constexpr int kDamagedItemAdviceText = 13018;
inline constexpr int kProfileHeldText = 13019;
inline constexpr int kProfileHeldAdviceText = 13020;
inline constexpr int kProfileDamagedText = 13021;
inline constexpr int kProfileDamagedAdviceText = 13022;
inline constexpr int kProfileMissingText = 13023;
inline constexpr int kProfileMissingAdviceText = 13024;
inline constexpr int kSeriesNotRepeatedText = 13025;
inline constexpr int kSeriesNotWrittenText = 13026;
inline constexpr int kAlarmAtStartText = 13027;
inline constexpr int kListingFailedText = 13060;
inline constexpr int kListingFailedAdviceText = 13061;

} // namespace outlookengine
