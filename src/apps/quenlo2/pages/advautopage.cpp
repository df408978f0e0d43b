#include "quenlo2/pages/advautopage.h"

#include "quenlo2/environment/environment.h"
#include "quenlo2/setup/setupcollection.h"

#include "syncdialogs/base/dialogenvironment.h"
#include "syncmodel/environment/environmentcontrol.h"

#include <QComboBox>
#include <QCoreApplication>

namespace quenlo2 {

namespace {

struct Interval
{
    std::uint32_t stringId;
    std::int16_t minutes;
};
constexpr Interval kIntervals[] = {
    {20069, 15}, {20070, 30}, {20071, 60}, {20158, 120}, {20159, 240}};
/// The first three are always offered; the last two only when both have a text.
constexpr int kAlwaysOffered = 3;

bool startsAtLogin()
{
    return GetEnvironmentControl().IsRunAtStartup();
}

void setStartAtLogin(bool start)
{
    GetEnvironmentControl().SetRunAtStartup(start, QCoreApplication::applicationFilePath());
}

} // namespace

CAdvAutoPage::CAdvAutoPage()
    : CKavrelPropertyPage(kPageId)
    , m_bStartAtLogin(startsAtLogin() ? 1 : 0)
{
    m_refreshTimer.setInterval(kRefreshMs);
    QObject::connect(&m_refreshTimer, &QTimer::timeout, this, [this] { Refresh(); });
}

void CAdvAutoPage::RegisterControls()
{
    AddStaticText(20720, 3);
    AddStaticText(20655, 3);
    AddStaticText(20666, 3);
    AddComboBox(kIntervalBox, m_intervalBox);
    AddCheckButton(kStartAtLoginBox);
    for (const std::uint32_t id : kTriggerButtons)
        AddRadioButton(id);
    AddStaticBitmap(20700, 5006);
}

bool CAdvAutoPage::DoDataExchange(bool save)
{
    ExchangeRadio(save, {kTriggerButtons[0], kTriggerButtons[1], kTriggerButtons[2]}, m_nTrigger);
    ExchangeCheck(save, kStartAtLoginBox, m_bStartAtLogin);
    return true;
}

bool CAdvAutoPage::exchange(bool save)
{
    m_bExchanging = true;
    const bool result = UpdateData(save);
    m_bExchanging = false;
    return result;
}

bool CAdvAutoPage::OnInitDialog()
{
    CKavrelPropertyPage::OnInitDialog();
    FillIntervals();
    if (auto* box = qobject_cast<QComboBox*>(GetDlgItem(kIntervalBox))) {
        QObject::connect(box, &QComboBox::activated, this,
                         [this] { OnTriggerChosen(kPeriodicTrigger); });
    }
    Load();
    return true;
}

void CAdvAutoPage::FillIntervals()
{
    const bool longOnes = !syncdialogs::LoadResourceString(kIntervals[3].stringId).isEmpty()
                          && !syncdialogs::LoadResourceString(kIntervals[4].stringId).isEmpty();
    const int offered = longOnes ? int(std::size(kIntervals)) : kAlwaysOffered;
    for (int i = 0; i < offered; ++i)
        m_intervalBox.AddString(syncdialogs::LoadResourceString(kIntervals[i].stringId));
}

bool CAdvAutoPage::OnSetActive()
{
    m_refreshTimer.start();
    return CKavrelPropertyPage::OnSetActive();
}

bool CAdvAutoPage::OnKillActive()
{
    m_refreshTimer.stop();
    return CKavrelPropertyPage::OnKillActive();
}

bool CAdvAutoPage::OnApply()
{
    Save();
    return CKavrelPropertyPage::OnApply();
}

bool CAdvAutoPage::OnCommand(std::uint32_t id, std::uint16_t code)
{
    for (int trigger = 0; trigger < int(std::size(kTriggerButtons)); ++trigger) {
        if (id == kTriggerButtons[trigger]) {
            OnTriggerChosen(trigger);
            return true;
        }
    }
    if (id == kStartAtLoginBox) {
        OnStartAtLoginClicked();
        return true;
    }
    return CKavrelPropertyPage::OnCommand(id, code);
}

void CAdvAutoPage::Load()
{
    if (!m_pSetupCollection)
        return;
    const syncmodel::CSynchSetup& setup = m_pSetupCollection->m_SynchSetup;
    m_nTrigger = setup.GetAutoHow();
    const std::int16_t minutes = setup.GetAutoEveryInt();
    int interval = 0;
    for (int i = 1; i < m_intervalBox.GetCount() && i < int(std::size(kIntervals)); ++i) {
        if (kIntervals[i].minutes == minutes)
            interval = i;
    }
    m_intervalBox.SetCurSel(interval);
    exchange(false);
}

void CAdvAutoPage::Save()
{
    exchange(true);
    const int interval = m_intervalBox.GetCurSel();
    const bool listed = interval >= 0 && interval < int(std::size(kIntervals));
    const std::int16_t minutes = listed ? kIntervals[interval].minutes : kIntervals[0].minutes;
    if (m_pSetupCollection)
        m_pSetupCollection->m_SynchSetup.SetAutoSchedule(std::int16_t(m_nTrigger), minutes, 0);
    setStartAtLogin(m_bStartAtLogin != 0);
}

void CAdvAutoPage::OnTriggerChosen(int trigger)
{
    if (m_nTrigger == trigger)
        return;
    m_nTrigger = trigger;
    exchange(false);
    exchange(true);
    SetModified(true);
    if (trigger > 0 && !m_bStartAtLogin) {
        m_bStartAtLogin = 1;
        exchange(false);
        OnStartAtLoginClicked();
    }
}

void CAdvAutoPage::OnStartAtLoginClicked()
{
    exchange(true);
    setStartAtLogin(m_bStartAtLogin != 0);
    SetModified(true);
}

void CAdvAutoPage::Refresh()
{
    if (m_bExchanging)
        return;
    const int starts = startsAtLogin() ? 1 : 0;
    if (starts != m_bStartAtLogin) {
        m_bStartAtLogin = starts;
        exchange(false);
    }
}

} // namespace quenlo2
