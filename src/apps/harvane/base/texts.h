#pragma once

#include <QString>

// Texts that several windows show, so that all show the same wording. They hold their English
// sources, or nothing, until `QellUtil::retranslateTexts` has filled them at start-up; afterwards
// they are only read.

namespace harvane {

// Supported notifications.
extern QString textCheckSupportedNotifications;
extern QString textSupportedNotificationsTitle;
extern QString textDeviceSupportsNotifications;
extern QString textDeviceViaConnectionSupportsNotifications;
extern QString textWithUsbConnection;
extern QString textWithBluetoothConnection;
extern QString textWithIrdaConnection;
extern QString textSeveralDevicesHint;
extern QString textIncomingCallNotifications;
extern QString textIncomingMessageNotifications;
extern QString textBatteryLevelNotification;

// About.
extern QString textMp3Notice;

// Usage statistics.
extern QString textStatisticsIntro;
extern QString textDetailsButton;
extern QString textStatisticsBenefit;
extern QString textStatisticsDisableHint;
extern QString textStatisticsThanks;
extern QString textPrivacyPolicyLink;
extern QString textStatisticsDetails;
extern QString textImprovementInitiativeTitle;
extern QString textStatisticsPolicy;
extern QString textParticipateQuestion;
/// The statistics question's two choices, and their copies for the settings.
extern QString textChoiceParticipate;
extern QString textChoiceDoNotParticipate;
extern QString textParticipate;
extern QString textDoNotParticipate;

// Web update and the successor suite; %1 is its product name.
extern QString textLearnMore;
extern QString textNewProductAvailable;
extern QString textNewProductAvailableLink;
extern QString textInstallProduct;
extern QString textInstallNextGeneration;
/// The message of the tray balloons that lead to the update dialog; the update handler fills it.
extern QString textClickToProceed;

// Unsupported phones.
extern QString textUnsupportedDevice;
extern QString textUseBrollaInstead;
extern QString textNoLongerAvailable;
extern QString textDownloadBrollaQuestion;

// The phone pane's, which each new pane fills in the current language: the launcher's title for
// balloons ("Kavrel Harvane") and the cancel buttons' text, which busy dialogs show as a tip.
extern QString productTitle;
extern QString cancelText;

// Fixed texts, which are not translated again.
extern const QString textCancel;
extern const QString textLyrrinDescription;
extern const QString textBrollaMusicDescription;

/// The link target of the web update's notice in the status pane.
inline constexpr char kUpdateLink[] = "update";

} // namespace harvane
