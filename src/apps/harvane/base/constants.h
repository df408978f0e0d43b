#pragma once

// The launcher's fixed names: registry keys and values, Settings.xml's sections and keys, and the
// files it looks for. Every part of the launcher takes them from here.

namespace harvane {

// Registry. The manufacturer word of these keys is the suite's own, not the UI manufacturer.
inline constexpr char kSoftwareKey[] = "Software\\";
inline constexpr char kApplicationName[] = "Harvane";
inline constexpr char kCurrentLanguage[] = "Current Language";
inline constexpr char kBuildNumber[] = "HarvaneBuildNumber";
inline constexpr char kApplicationPath[] = "ApplicationPath";
inline constexpr char kPortmootKey[] = "Software\\Kavrel\\Portmoot";
inline constexpr char kManualUpdateValue[] = "enablemanualupdate";
inline constexpr char kConfServerAppKey[] = "Software\\Kavrel\\ConfServer\\App ";
inline constexpr char kWebUpdateEnabled[] = "WebUpdateEnabled";
inline constexpr char kStatisticsKey[] = "Software\\Kavrel\\Statistics";
inline constexpr char kPermanentSelection[] = "PermanentSelection";
inline constexpr char kStatisticsFile[] = "File";
inline constexpr char kErrorCounter[] = "ErrorCounter";

/// The autostart entry of the launcher, started for the tray only.
inline constexpr char kAutostartName[] = "Harvane Tray";

// The configuration server's sections.
inline constexpr char kServerWebUpdate[] = "WU";
inline constexpr char kServerWebLinks[] = "Tarsk";

// Settings.xml.
inline constexpr char kRootElement[] = "UISettings";
inline constexpr char kVersionAttribute[] = "Version";
inline constexpr char kSettingsVersion[] = "2.0";

inline constexpr char kWindowPosition[] = "WindowPosition";
inline constexpr char kAudioConversion[] = "AudioConversion";
inline constexpr char kVideoConversion[] = "VideoConversion";
inline constexpr char kNotifications[] = "Notifications";
inline constexpr char kWebUpdate[] = "WebUpdate";
inline constexpr char kSmsMessage[] = "SMSMessage";
inline constexpr char kApplicationPositions[] = "ApplicationPositions";
inline constexpr char kExit[] = "Exit";
inline constexpr char kAutomaticStartup[] = "AutomaticStartup";
inline constexpr char kDragdrop[] = "Dragdrop";
inline constexpr char kFirstStart[] = "FirstStart";
inline constexpr char kPormica[] = "Pormica";
inline constexpr char kFakeAddons[] = "Fake_addons";

inline constexpr char kLastCheck[] = "LastCheck";
inline constexpr char kCheckFrequency[] = "CheckFrequency";
inline constexpr char kCheckPhoneSoftware[] = "CheckPhoneSW";
inline constexpr char kEnablePormica[] = "EnablePormica";
inline constexpr char kLastSend[] = "LastSend";
inline constexpr char kAutoStartEnabled[] = "AutoStartEnabled";
inline constexpr char kShowDialog[] = "ShowDialog";
inline constexpr char kFakeAddonsList[] = "FakeAddonsList";

inline constexpr char kMusicLocation[] = "MusicLocation";
inline constexpr char kVideoLocation[] = "VideoLocation";
inline constexpr char kApplicationLocation[] = "ApplicationLocation";
inline constexpr char kFileLocation[] = "FileLocation";
inline constexpr char kShowMessages[] = "ShowMessages";
inline constexpr char kShowCalendar[] = "ShowCalendar";
inline constexpr char kCheckedForMemoryCard[] = "checked_for_mmc";

// Files.
inline constexpr char kLogFileName[] = "QellALog.txt";
inline constexpr char kWizardProgram[] = "Fennick.exe";
inline constexpr char kConnectionManagerProgram[] = "Brennock.exe";
inline constexpr char kConverterProgram[] = "Ferrule.exe";

/// The component name of the successor suite in the web update's component list.
inline constexpr char kBrollaSuiteComponent[] = "Kavrel Brolla Suite 2";
inline constexpr char kComponentNameAttribute[] = "ComponentName";

} // namespace harvane
