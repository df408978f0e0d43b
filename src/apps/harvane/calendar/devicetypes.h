#pragma once

namespace harvane {

// Device types of the connectivity layer that the calendar pane asks about.
inline constexpr int kPhoneWithDescriptionAsSubject = 0x1000001;
inline constexpr int kPhoneWithoutSilentAlarmA = 0x2000010;
inline constexpr int kPhoneWithoutSilentAlarmB = 0x2000020;

inline bool hasNoSilentAlarm(int deviceType)
{
    return deviceType == kPhoneWithoutSilentAlarmA || deviceType == kPhoneWithoutSilentAlarmB;
}

} // namespace harvane
