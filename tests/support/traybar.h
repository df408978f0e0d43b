#pragma once

#include "support/wait.h"

#include <QProcess>
#include <QString>

namespace support {

/// A notification area on the test's X screen: trayer, along the bottom edge, which embeds the
/// programs' tray icons where a click of xdotool reaches them.
class TrayBar
{
public:
    /// Ready when constructed, or `isRunning` is false.
    TrayBar();
    ~TrayBar();
    TrayBar(const TrayBar&) = delete;
    TrayBar& operator=(const TrayBar&) = delete;

    bool isRunning() const { return m_trayer.state() == QProcess::Running; }

    /// The tray icon that a program of that window class has put into the bar, once there is
    /// one; empty when none came.
    static QString waitForIcon(const QString& windowClass,
                               std::chrono::milliseconds deadline = kPatience);
    /// Clicks the icon with a mouse button, `count` times in a row as a double click does.
    [[nodiscard]] static bool click(const QString& icon, int button = 1, int count = 1);

private:
    QProcess m_trayer;
};

} // namespace support
