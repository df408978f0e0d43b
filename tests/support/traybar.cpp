/*
 * Runs a trayer process for as long as a TrayBar lives, and finds and clicks the icons in it from
 * outside the programs that own them. The constructor returns once trayer's window is there or the
 * start has failed. waitForIcon gives the window that click then takes.
 */
#include "support/traybar.h"

#include "support/process.h"
#include "support/wait.h"
#include "support/xwindows.h"

namespace support {

namespace {

/// Wider than any tray icon, narrower than any other window a program shows.
constexpr int kLargestIcon = 48;

QStringList windowsOfClass(const QString& windowClass)
{
    return searchWindows({u"--class"_qs, windowClass});
}

} // namespace

TrayBar::TrayBar()
{
    m_trayer.start(u"trayer"_qs, {u"--edge"_qs, u"bottom"_qs, u"--align"_qs, u"right"_qs,
                                  u"--widthtype"_qs, u"pixel"_qs, u"--width"_qs, u"200"_qs,
                                  u"--height"_qs, u"28"_qs, u"--SetDockType"_qs, u"true"_qs});
    if (!m_trayer.waitForStarted())
        return;
    // A trayer that shows no window in time is of no use, so it is not left running.
    if (!waitUntil([] { return !windowsOfClass(u"trayer"_qs).isEmpty(); }))
        m_trayer.kill();
}

TrayBar::~TrayBar()
{
    m_trayer.terminate();
    // Waited for in both cases, so that the process has ended before its QProcess is destroyed.
    if (!m_trayer.waitForFinished(3000)) {
        m_trayer.kill();
        m_trayer.waitForFinished();
    }
}

QString TrayBar::waitForIcon(const QString& windowClass, std::chrono::milliseconds deadline)
{
    QString found;
    const bool came = waitUntil(
        [&] {
            for (const QString& window : windowsOfClass(windowClass)) {
                // A program's other windows have the same class, so the size tells the icon apart:
                // one of 400 by 300 is passed over.
                const QRect place = windowGeometry(window);
                if (place.isValid() && place.width() <= kLargestIcon
                    && place.height() <= kLargestIcon) {
                    found = window;
                    return true;
                }
            }
            return false;
        },
        deadline);
    return came ? found : QString();
}

bool TrayBar::click(const QString& icon, int button, int count)
{
    // Read anew at each call, since an icon can move when others come or go.
    const QRect place = windowGeometry(icon);
    if (!place.isValid())
        return false;
    return run("xdotool", {"mousemove", QString::number(place.center().x()),
                           QString::number(place.center().y()), "click", "--repeat",
                           QString::number(count), "--delay", "60", QString::number(button)})
               .exitCode
           == 0;
}

} // namespace support
