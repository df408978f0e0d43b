// The main window's tray icon: its picture and tip, clicks and its menu.

#include "quenlo2/main/quenlo2dlg.h"

#include "quenlo2/app/registeredmessages.h"
#include "quenlo2/automation/accesssession.h"
#include "quenlo2/environment/environment.h"
#include "quenlo2/main/traymenu.h"
#include "quenlo2/run/synchhelper.h"

#include "ostrel/skin/skinmessages.h"
#include "platform/resources/formatmessage.h"
#include "syncapi/progress3.h"
#include "syncdialogs/base/dialogenvironment.h"
#include "syncdialogs/base/windowplacement.h"
#include "syncmodel/environment/environmentcontrol.h"

#include <QAction>
#include <QApplication>
#include <QCursor>
#include <QMenu>
#include <QStyleHints>

namespace quenlo2 {

namespace {

constexpr std::uint32_t kApplicationTitle = 20000;
constexpr std::uint32_t kConnectedTip = 20025;
constexpr std::uint32_t kUnnamedPhoneTip = 20018;
constexpr std::uint32_t kConnectedIcon = 6000;
/// The longest tip that the tray shows.
constexpr qsizetype kTipLength = 127;

} // namespace

// Only stores the tip and changes the picture; the icon's tool tip and the window title follow
// when RefreshTray runs, so callers call that afterwards.
void CQuenlo2Dlg::SetTrayState(std::uint32_t tipId, const QString& name, std::uint32_t iconId)
{
    const QString format = syncdialogs::LoadResourceString(tipId);
    // The cut comes after the name is filled in, so a long phone name loses its end, along with
    // any wording that follows it.
    m_trayTip = (name.isEmpty() ? format : platform::formatMessage(format, name)).left(kTipLength);
    m_trayPicture.ShowPicture(iconId);
}

// Without a helper, or with one that gives no name, the tip falls back to a text that needs no
// name.
void CQuenlo2Dlg::ShowConnectedTray()
{
    const QString name = m_pSynchHelper ? m_pSynchHelper->GetDeviceName() : QString();
    SetTrayState(name.isEmpty() ? kUnnamedPhoneTip : kConnectedTip, name, kConnectedIcon);
}

void CQuenlo2Dlg::RefreshTray(bool setTitle)
{
    if (setTitle && window())
        window()->setWindowTitle(syncdialogs::LoadResourceString(kApplicationTitle) + u" - "_qs
                                 + m_trayTip);
    m_nidTray.setToolTip(m_trayTip);
}

// Qt's reasons become mouse messages, so that real clicks and the double click that OnTrayNotify
// posts itself take the same path.
void CQuenlo2Dlg::OnTrayActivated(QSystemTrayIcon::ActivationReason reason)
{
    switch (reason) {
    case QSystemTrayIcon::Trigger:
        OnTrayNotify(WM_LBUTTONDOWN);
        break;
    case QSystemTrayIcon::DoubleClick:
        OnTrayNotify(WM_LBUTTONDBLCLK);
        break;
    case QSystemTrayIcon::Context:
        OnTrayNotify(WM_RBUTTONDOWN);
        break;
    default:
        break;
    }
}

QWidget* CQuenlo2Dlg::ProgressWindowOfRun() const
{
    if (!(m_nState & STATE_SYNCHRONISING) || !m_pSynchHelper)
        return nullptr;
    IProgress3* sink = m_pSynchHelper->CurrentSink();
    const std::int32_t parent = sink ? sink->GetParentWnd() : 0;
    return syncdialogs::FindParentWindow(parent);
}

// A lone click must wait, since it may be the first half of a double click. m_nClickTimer holds
// the pending wait, or -1 when there is none.
void CQuenlo2Dlg::OnTrayNotify(std::int64_t mouse)
{
    if (IsAccessSessionActive())
        return;
    QWidget* progress = ProgressWindowOfRun();
    switch (mouse) {
    case WM_LBUTTONDOWN:
        // During a run with a progress window, a click raises that window at once, with no timer.
        if (progress) {
            progress->showNormal();
            progress->raise();
            progress->activateWindow();
        } else if (m_nClickTimer == -1) {
            // With a double-click interval of 400 ms the timer fires after 401, just too late for
            // a second click to count.
            m_nClickTimer =
                window()->startTimer(QApplication::styleHints()->mouseDoubleClickInterval() + 1);
        } else {
            // The exchange leaves -1 behind, so the posted double click finds no timer to kill.
            window()->killTimer(std::exchange(m_nClickTimer, -1));
            ostrel::postSkinMessage(window(), WM_TRAY_NOTIFY, 0, WM_LBUTTONDBLCLK);
        }
        break;
    case WM_LBUTTONDBLCLK:
        if (!progress && !(m_nState & (STATE_CONFIGURING | STATE_SYNCHRONISING)))
            PostCommand(kCommandSynchronise);
        // Stopped even when no run may start, or OnClickTimer would still open the main window.
        if (m_nClickTimer != -1)
            window()->killTimer(std::exchange(m_nClickTimer, -1));
        break;
    case WM_RBUTTONDOWN:
        ShowTrayMenu();
        break;
    default:
        break;
    }
}

// Qt timers repeat, so without the kill the window would be shown again at each interval.
void CQuenlo2Dlg::OnClickTimer()
{
    window()->killTimer(std::exchange(m_nClickTimer, -1));
    ShowMainWindow();
}

void CQuenlo2Dlg::ShowTrayMenu()
{
    if (!m_pTrayMenu)
        return;
    platform::MenuItem& commands = m_pTrayMenu->items.front();
    // Startup tick and greying are brought up to date before the popup is built from these items.
    SetItemChecked(commands, kCommandRunAtStartup, GetEnvironmentControl().IsRunAtStartup());
    UpdateCommandsFromState();
    if (window()->isVisible())
        BringToForeground();
    const std::unique_ptr<QMenu> popup = BuildPopupMenu(commands, kCommandSynchronise, window());
    // Right-aligned with the cursor, as the tray's menus open.
    const QPoint cursor = QCursor::pos();
    // With the cursor at x 1000 and a menu 200 wide, the menu opens at 800. A menu closed without
    // a choice gives null.
    const QAction* chosen = popup->exec(cursor - QPoint(popup->sizeHint().width(), 0));
    if (chosen)
        PostCommand(chosen->data().toUInt());
}

} // namespace quenlo2
