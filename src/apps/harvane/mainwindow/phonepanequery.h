#pragma once

#include <QStringList>

#include <cstdint>

namespace harvane {

class QellDeviceManagement;

/// What the launcher's parts ask of the main window's phone panes. For the GUI thread; each
/// answer is neutral (null, empty or 0) without a main window or phone pane.
class QellPhonePaneQuery
{
public:
    static QellDeviceManagement* deviceManagement();
    static QString selectedPhoneSerial();
    /// The device-type word of the phone; 0 for an empty serial.
    static std::uint32_t deviceType(const QString& serial);
    /// Whether the phone is of the type 0x01000001, which takes no support package of the
    /// launcher's.
    static bool isDeviceType01000001(const QString& serial);
    /// The phone operations that the phone pane's operation manager still holds.
    static int operationCount();
    /// The names and numbers that the message pane knows of its phone's contacts.
    static QStringList messagePaneContacts();
};

} // namespace harvane
