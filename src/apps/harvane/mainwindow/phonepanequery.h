#pragma once

#include <QString>

#include <cstdint>

namespace harvane {

class QellDeviceManagement;

/// What the launcher's parts ask of the main window's phone pane. For the GUI thread; each
/// answer is neutral (null, empty or 0) without a main window or phone pane.
class QellPhonePaneQuery
{
public:
    static QellDeviceManagement* deviceManagement();
    static QString selectedPhoneSerial();
    /// The device-type word of the phone; 0 for an empty serial.
    static std::uint32_t deviceType(const QString& serial);
    /// The phone operations that the phone pane's operation manager still holds.
    static int operationCount();
};

} // namespace harvane
