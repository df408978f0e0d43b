#pragma once

#include <QEvent>

#include <cstdint>

namespace harvane {

/// The connectivity layer's 32-bit word and byte, as the launcher's signals name them. Both are
/// registered as meta types of these names by device management.
using DWORD = std::uint32_t;
using BYTE = std::uint8_t;

/// What a device object posts to its phone's worker threads.
enum PhoneThreadEvent {
    EventEndCall = QEvent::User + 0,             // 1000: release the current call
    EventAnswerCall = QEvent::User + 1,          // 1001: answer the current call
    EventStopThread = QEvent::User + 2,          // 1002: close the session, leave the loop
    EventReadMessages = QEvent::User + 3,        // 1003: read the messages again
    EventDeleteMessage = QEvent::User + 4,       // 1004: a CMessageEvent
    EventMarkMessageRead = QEvent::User + 5,     // 1005: a CMessageEvent
    EventConnectionChanged = QEvent::User + 6,   // 1006: reopen the session
    EventSwitchNotifications = QEvent::User + 7, // a NotificationSwitchEvent
};

/// The media of a phone's connections.
enum PhoneMedia : std::uint32_t {
    MediaIrda = 0x02,
    MediaSerialCable = 0x04,
    MediaBluetooth = 0x08,
    MediaUsb = 0x10,
};

/// The device type whose phones announce each new message at once and convert apart.
inline constexpr DWORD kBasicDeviceType = 0x1000001;

/// Asks a phone's thread to open or close its notification session. The thread does it itself,
/// so that no other thread touches its handles.
class NotificationSwitchEvent : public QEvent
{
public:
    explicit NotificationSwitchEvent(bool enable)
        : QEvent(static_cast<QEvent::Type>(EventSwitchNotifications))
        , enable(enable)
    {}

    const bool enable;
};

} // namespace harvane
