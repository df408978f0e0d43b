#pragma once

#include <QString>

// Texts that several windows show, so that all show the same wording. Each is translated in the
// loaded language when it is asked for; the launcher's language changes only with a restart.

namespace harvane {

// Supported notifications. The first takes the device's name as %1.
QString textCheckSupportedNotifications();
QString textSupportedNotificationsTitle();
QString textDeviceSupportsNotifications();
QString textDeviceViaConnectionSupportsNotifications();
QString textWithUsbConnection();
QString textWithBluetoothConnection();
QString textWithIrdaConnection();
QString textSeveralDevicesHint();
QString textIncomingCallNotifications();
QString textIncomingMessageNotifications();
QString textBatteryLevelNotification();

// About.
QString textMp3Notice();

// Usage statistics.
QString textStatisticsIntro();
QString textDetailsButton();
QString textStatisticsBenefit();
QString textStatisticsDisableHint();
QString textStatisticsThanks();
/// Links the privacy policy: the configuration server's page for the language, else the setting's.
QString textStatisticsDetails();
QString textImprovementInitiativeTitle();
QString textStatisticsPolicy();
QString textParticipateQuestion();
/// The statistics question's two choices, as the settings show them too.
QString textParticipate();
QString textDoNotParticipate();

// Web update and the successor suite; %1 is its product name.
QString textLearnMore();
QString textNewProductAvailable();
QString textNewProductAvailableLink();
QString textInstallProduct();
QString textInstallNextGeneration();
/// The message of the tray balloons that lead to the update dialog.
QString textClickToProceed();

// Unsupported phones.
QString textUnsupportedDevice();
/// The same, naming the phones (as rich text); `textUnsupportedDevice` without names.
QString textUnsupportedPhones(const QStringList& names);
QString textUseBrollaInstead();
QString textNoLongerAvailable();
QString textDownloadBrollaQuestion();

/// The launcher's title for its balloons, "Kavrel Harvane".
QString productTitle();

// Fixed texts, which are not translated.
extern const QString textCancel;
extern const QString textLyrrinDescription;
extern const QString textBrollaMusicDescription;

/// The link target of the web update's notice in the status pane.
inline constexpr char kUpdateLink[] = "update";

} // namespace harvane
