// What the main window offers, and how it follows the phone and the runs that the sync helper
// reports.

#include "quenlo2/main/quenlo2dlg.h"

#include "quenlo2/config/kavrelconfig.h"
#include "quenlo2/dialogs/minimizedlg.h"
#include "quenlo2/environment/environment.h"
#include "quenlo2/main/runend.h"
#include "quenlo2/main/traymenu.h"
#include "quenlo2/run/runmessages.h"
#include "quenlo2/run/synchhelper.h"

#include "logml/mrslist.h"
#include "ostrel/skin/skinmessages.h"
#include "platform/registry.h"
#include "platform/resources/formatmessage.h"
#include "syncdialogs/base/dialogenvironment.h"
#include "syncmodel/datetime/isodate.h"
#include "syncmodel/environment/environmentcontrol.h"

#include <QAccessible>
#include <QDateTime>
#include <QGuiApplication>
#include <QLocale>
#include <QScreen>

namespace quenlo2 {

namespace {

constexpr std::uint32_t kLastSynchronisedText = 20106;
constexpr std::uint32_t kNotSynchronisedText = 20170;
constexpr std::uint32_t kFirstSyncHint = 20171;
constexpr std::uint32_t kNoPhoneTip = 20019;
constexpr std::uint32_t kNoPhoneIcon = 6001;
constexpr std::uint32_t kFinishedImage = 32427;
constexpr std::uint32_t kFinishedText = 12325;
constexpr std::uint32_t kCloseImage = 35008;
constexpr std::uint32_t kCloseText = 20794;
constexpr std::uint32_t kFailedCaption = 2127;
constexpr std::uint32_t kFailedCode = 2128;
constexpr std::uint32_t kStoppedCaption = 2121;
constexpr std::uint32_t kStoppedText = 2126;
/// Where the program parks a window outside every screen.
constexpr int kParkedOffset = 10;
const QString kFinishedEvent = u"%COMPANY%.%PRODUCT%.Synch.Finished.Event"_qs;

/// The commands, their tray menu items and their buttons.
struct CommandControls
{
    int bit;
    std::uint32_t command;
    std::uint32_t button;
};

constexpr CommandControls kCommandControls[] = {
    {CQuenlo2Dlg::kOfferSynchronise, CQuenlo2Dlg::kCommandSynchronise,
     CQuenlo2Dlg::kSynchroniseButton},
    {CQuenlo2Dlg::kOfferConfigure, CQuenlo2Dlg::kCommandConfigure, CQuenlo2Dlg::kConfigureButton},
    {CQuenlo2Dlg::kOfferShowLog, CQuenlo2Dlg::kCommandShowLog, CQuenlo2Dlg::kShowLogButton},
    {CQuenlo2Dlg::kOfferSelectPhone, CQuenlo2Dlg::kCommandSelectPhone,
     CQuenlo2Dlg::kSelectPhoneButton},
    {CQuenlo2Dlg::kOfferAbout, CQuenlo2Dlg::kCommandAbout, 0},
};

bool hasRecentSessions()
{
    const QString key =
        GetEnvironmentControl().ExpandCompanyProduct(u"SOFTWARE\\%COMPANY%\\%PRODUCT%"_qs);
    logml::CMRSList list(key, CQuenlo2Dlg::kRecentSessions);
    list.Load();
    return !list.Files().isEmpty();
}

} // namespace

void CQuenlo2Dlg::SetMenuItemEnabled(std::uint32_t command, bool enabled)
{
    if (!m_pTrayMenu)
        return;
    if (platform::MenuItem* item = FindMenuItem(m_pTrayMenu->items.front(), command))
        item->setGreyed(!enabled);
}

void CQuenlo2Dlg::SetMenuItemChecked(std::uint32_t command, bool checked)
{
    if (m_pTrayMenu)
        SetItemChecked(m_pTrayMenu->items.front(), command, checked);
}

// The window's own focus widget counts, not the program's, so that the focus also moves while
// another program is in front.
void CQuenlo2Dlg::MoveFocus(std::uint32_t from, std::uint32_t to)
{
    QWidget* source = GetDlgItem(from);
    QWidget* target = GetDlgItem(to);
    if (source && target && (FocusedControl() == source || IsFocusParked()))
        target->setFocus();
}

// A control that is disabled hands the focus on to the next one, which a Return would then
// press; a button greyed while it has the focus leaves it on the window itself instead.
void CQuenlo2Dlg::DisableFocusedButton(std::uint32_t id)
{
    QWidget* button = GetDlgItem(id);
    if (button && FocusedControl() == button)
        window()->setFocus();
    EnableDlgItem(id, false);
}

QWidget* CQuenlo2Dlg::FocusedControl() const
{
    const QDialog* dialog = window();
    return dialog ? dialog->focusWidget() : nullptr;
}

bool CQuenlo2Dlg::IsFocusParked() const
{
    const QDialog* dialog = window();
    return dialog && dialog->focusWidget() == dialog;
}

// The focus moves before the button that had it is hidden: hiding it first would hand the
// focus on to the next control, and a second Return would press that one instead.
void CQuenlo2Dlg::ShowSynchroniseButton(bool enabled)
{
    ShowDlgItem(kSynchroniseButton, true);
    EnableDlgItem(kSynchroniseButton, enabled);
    MoveFocus(kStopButton, kSynchroniseButton);
    ShowDlgItem(kStopButton, false);
}

void CQuenlo2Dlg::ShowStopButton()
{
    ShowDlgItem(kStopButton, true);
    EnableDlgItem(kStopButton, true);
    MoveFocus(kSynchroniseButton, kStopButton);
    ShowDlgItem(kSynchroniseButton, false);
}

int CQuenlo2Dlg::UpdateCommands(int enable, int disable)
{
    m_nCommands = (m_nCommands | enable) & ~disable;
    for (const CommandControls& entry : kCommandControls) {
        bool on = (m_nCommands & entry.bit) != 0;
        if (entry.bit == kOfferShowLog && on)
            on = hasRecentSessions();
        if (entry.bit == kOfferSelectPhone && on)
            on = m_pSynchHelper && m_pSynchHelper->SupportsDeviceSelection();
        SetMenuItemEnabled(entry.command, on);
        if (entry.bit == kOfferSynchronise) {
            if (on)
                ShowSynchroniseButton(true);
            else if (!(m_nState & STATE_SYNCHRONISING))
                ShowSynchroniseButton(IsPhoneConnected());
        } else if (entry.button) {
            EnableDlgItem(entry.button, on);
        }
    }
    return m_nCommands;
}

void CQuenlo2Dlg::UpdateCommandsFromState()
{
    if (!m_pSynchHelper)
        return;
    if (!IsPhoneConnected()) {
        if (m_nState & STATE_SYNCHRONISING)
            UpdateCommands(0, kOfferAll);
        else
            UpdateCommands(kOfferWithoutPhone, kOfferPhoneCommands);
    } else if (m_nState & STATE_ABOUT) {
        UpdateCommands(0, kOfferPhoneCommands);
    } else if (m_nState & (STATE_CONFIGURING | STATE_SYNCHRONISING)) {
        UpdateCommands(0, kOfferAll);
    } else {
        UpdateCommands(kOfferAll, 0);
    }
}

void CQuenlo2Dlg::ClearTexts()
{
    SetControlText(kStatusText, {});
    WriteDetailText({});
    SetControlText(kCountText, {});
}

void CQuenlo2Dlg::ClearTextsOfAFinishedRun()
{
    if (!m_bShowsUnfinishedRun)
        ClearTexts();
}

void CQuenlo2Dlg::ShowLastSynchronised()
{
    CKavrelConfig* configuration = m_pSynchHelper->GetConfiguration();
    const QString stamp = configuration ? configuration->GetLastSynchronisedDate() : QString();
    if (stamp.isEmpty()) {
        ShowNotYetSynchronised();
        return;
    }
    syncmodel::CDateTime when;
    syncmodel::ParseIsoDateTime(&stamp, when);
    if (!when.IsValid())
        return;
    const QDateTime local(QDate(when.GetYear(), when.GetMonth(), when.GetDay()),
                          QTime(when.GetHour(), when.GetMinute(), when.GetSecond()));
    SetControlText(kStatusText, syncdialogs::LoadResourceString(kLastSynchronisedText));
    WriteDetailText(QLocale::system().toString(local, QLocale::LongFormat));
    SetControlText(kCountText, {});
    ShowDlgItem(kDetailText, true);
}

// A phone that this partnership has never synchronised would leave the window without a word;
// the user is told the partnership's state and the one step that starts it.
void CQuenlo2Dlg::ShowNotYetSynchronised()
{
    SetControlText(kStatusText, syncdialogs::LoadResourceString(kNotSynchronisedText));
    WriteDetailText(syncdialogs::LoadResourceString(kFirstSyncHint));
    SetControlText(kCountText, {});
    ShowDlgItem(kDetailText, true);
}

void CQuenlo2Dlg::OnDeviceConnected()
{
    m_bShowsUnfinishedRun = false;
    ShowConnectedTray();
    RefreshTray(true);
    if (!m_pSynchHelper)
        return;
    m_pSynchHelper->RecreateSupport();
    if (!(m_nState & (STATE_CONFIGURING | STATE_SYNCHRONISING)))
        ShowLastSynchronised();
    m_pSynchHelper->NotifyConnected(true);
    UpdateCommands(kOfferPhoneCommands, 0);
    if (QWidget* synchronise = GetDlgItem(kSynchroniseButton))
        synchronise->setFocus();
}

void CQuenlo2Dlg::OnDeviceNameChanged()
{
    ShowConnectedTray();
    RefreshTray(true);
}

void CQuenlo2Dlg::OnDeviceDisconnected()
{
    m_iconHandler.Stop();
    SetTrayState(kNoPhoneTip, {}, kNoPhoneIcon);
    UpdateCommands(0, kOfferPhoneCommands);
    RefreshTray(true);
    ClearTextsOfAFinishedRun();
    UpdateCloseButton(false);
}

void CQuenlo2Dlg::OnTrayAnimationDone(std::uint64_t wParam, std::int64_t lParam)
{
    if (m_iconHandler.GetAnimate() && wParam == 1 && lParam == 1)
        return;
    if (IsPhoneConnected())
        ShowConnectedTray();
    else
        SetTrayState(kNoPhoneTip, {}, kNoPhoneIcon);
    RefreshTray(true);
}

void CQuenlo2Dlg::OnRefreshCommands()
{
    if (IsPhoneConnected()) {
        UpdateCommands(kOfferAll, 0);
        return;
    }
    UpdateCommands(kOfferWithoutPhone, kOfferPhoneCommands);
    ClearTextsOfAFinishedRun();
}

void CQuenlo2Dlg::OnSynchStarting()
{
    if (!(m_nState & STATE_CONFIGURING))
        return;
    if (m_pSynchHelper)
        m_pSynchHelper->CloseConfiguration(3);
    m_nState &= ~STATE_CONFIGURING;
}

void CQuenlo2Dlg::OnSynchStarted(std::uint64_t wParam)
{
    if (wParam != 1 || (m_nState & STATE_SYNCHRONISING))
        return;
    m_nState |= STATE_SYNCHRONISING;
    m_bStopChosen = false;
    m_bShowsUnfinishedRun = false;
    UpdateCommands(0, kOfferAll);
    if (m_nStartFlags & kStartedByImeiFlag) {
        m_iconHandler.SetAnimate(false);
    } else {
        m_iconHandler.SetAnimate(true);
        m_iconHandler.Start();
    }
    ShowStopButton();
}

void CQuenlo2Dlg::OnSynchFinished(std::int64_t result)
{
    if (m_pSynchHelper) {
        m_iconHandler.Finish(IsPhoneConnected());
        // The progress sink heads every run it ends as complete, since it does not learn the
        // run's result. A run that failed or was cancelled is headed so here; one that the user
        // stopped with Stop keeps the sink's own heading.
        const bool ranAndFailed = (m_nState & STATE_SYNCHRONISING) && result < 0;
        if (ranAndFailed && !m_bStopChosen)
            showFailure(result);
        m_bShowsUnfinishedRun = ranAndFailed;
        if (QWidget* status = GetDlgItem(kStatusText)) {
            QAccessibleEvent event(status, QAccessible::NameChanged);
            QAccessible::updateAccessibility(&event);
        }
        m_nState &= ~STATE_SYNCHRONISING;
        OnRefreshCommands();
    }
    m_bAbortRequested = false;
    m_bStopChosen = false;
    // The sink tells it as each run ends, which may come before the run's start is heard.
    m_firstFailure.clear();
    GetEnvironmentControl().SetNamedEvent(kFinishedEvent, true);
    // A run that failed or was stopped did not synchronise the partnership, whatever an earlier
    // run left as its date.
    UpdateCloseButton(result >= 0);
}

/// A failed run says what failed: the first failure that its log names, or else its code. A run
/// that the user cancelled, as by the choice to cancel at the question about many deletions, was
/// stopped, as a run that the user stops with Stop is.
void CQuenlo2Dlg::showFailure(std::int64_t result)
{
    const auto code = std::int32_t(result);
    const bool stopped = StoppedByTheUser(code, !m_firstFailure.isEmpty());
    SetStatusText(syncdialogs::LoadResourceString(stopped ? kStoppedCaption : kFailedCaption));
    if (!m_firstFailure.isEmpty()) {
        SetDetailText(m_firstFailure);
    } else if (stopped) {
        SetDetailText(syncdialogs::LoadResourceString(kStoppedText));
    } else {
        const QString hex = u"0x"_qs + QString::number(std::uint32_t(code), 16).toUpper();
        SetDetailText(platform::formatMessage(syncdialogs::LoadResourceString(kFailedCode), hex));
    }
}

void CQuenlo2Dlg::UpdateCloseButton(bool afterSync)
{
    CKavrelConfig* configuration = m_pSynchHelper ? m_pSynchHelper->GetConfiguration() : nullptr;
    if (afterSync && configuration && !configuration->GetLastSynchronisedDate().isEmpty()) {
        SetButtonBitmaps(kCloseButton, kFinishedImage, kFinishedImage + 1);
        SetButtonText(kCloseButton, kFinishedText);
        return;
    }
    m_iconHandler.Stop();
    SetButtonBitmaps(kCloseButton, kCloseImage, kCloseImage + 1);
    SetButtonText(kCloseButton, kCloseText);
}

bool CQuenlo2Dlg::OnSysCommand(std::uint64_t command)
{
    QDialog* dialog = window();
    if ((command & 0xFFF0) != ostrel::SC_MINIMIZE || !dialog || !dialog->isVisible())
        return false;
    const QScreen* screen = dialog->screen() ? dialog->screen() : QGuiApplication::primaryScreen();
    const QRect desktop = screen ? screen->virtualGeometry() : QRect();
    const QPoint parked(desktop.x() + desktop.width() + kParkedOffset,
                        desktop.y() + desktop.height() + kParkedOffset);
    if (dialog->pos() != parked)
        return false;
    const QRect area = screen->availableGeometry();
    dialog->move(area.center() - QPoint(dialog->width() / 2, dialog->height() / 2));
    dialog->showNormal();
    return true;
}

void CQuenlo2Dlg::OnCancel()
{
    QDialog* dialog = window();
    if (!dialog || !dialog->isVisible())
        return;
    HideWindow();
    if (!HasTray())
        return; // the notice tells of the tray
    const QString key = GetEnvironmentControl().GetSettingsKey();
    const platform::Registry user = platform::Registry::user();
    if (user.number(key, QString::fromUtf16(kWarnMinimize)).value_or(0) == 0) {
        CMinimizeDlg notice(dialog);
        if (RunChildDialog(&notice) == syncdialogs::IDOK && notice.m_bDoNotShowAgain)
            user.setNumber(key, QString::fromUtf16(kWarnMinimize),
                           std::uint32_t(notice.m_bDoNotShowAgain));
    }
    if (QWidget* close = GetDlgItem(kCloseButton))
        close->setFocus();
}

} // namespace quenlo2
